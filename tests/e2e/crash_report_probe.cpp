// crash-report-probe.exe: installs Parlino's crash report (crash.log in the current folder) and
// then ends the way its argument names, for crash_report_test.cpp:
//   terminate         a C++ exception nobody catches, on the thread that installed the report
//   worker-terminate  the same on a second thread
//   abort             abort()
//   access            a read of address 0x10
//   none              a normal end (exit code 0)
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/win32/crash_report.h"

namespace {

void Throw(const char* what) {
  throw std::runtime_error(what);
}

DWORD WINAPI WorkerThrows(void*) {
  Throw("probe failure on a worker");
  return 0;
}

int ReadAddress16() {
  volatile int* volatile address = reinterpret_cast<int*>(0x10);
  return *address;
}

}  // namespace

int main(int argc, char** argv) {
  parlino::win32::InstallCrashReport(L"crash.log");
  const char* how = argc > 1 ? argv[1] : "none";
  if (std::strcmp(how, "terminate") == 0)
    Throw("probe failure");
  if (std::strcmp(how, "worker-terminate") == 0) {
    HANDLE worker = CreateThread(nullptr, 0, WorkerThrows, nullptr, 0, nullptr);
    WaitForSingleObject(worker, INFINITE);
  }
  if (std::strcmp(how, "abort") == 0)
    std::abort();
  if (std::strcmp(how, "access") == 0)
    return ReadAddress16();
  return 0;
}
