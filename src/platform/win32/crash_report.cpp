#include "platform/win32/crash_report.h"

#include "platform/win32/windows_api.h"

#include "platform/win32/call_site.h"

#include <cxxabi.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <typeinfo>

namespace parlino::win32 {
namespace {

// Everything the handlers use is set up at installation: a crash may come from a broken heap.
wchar_t reportPath[MAX_PATH * 2] = {};
DWORD uiThreadId = 0;
ULONGLONG startTick = 0;
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
// One report per crash: std::terminate's report ends in abort(), whose SIGABRT would write again.
std::atomic<bool> reported{false};

// Bounds the frame array, which lives on the crashing thread's own stack; deeper stacks are cut
// off after this many frames.
constexpr USHORT kMaxFrames = 48;
// The codes of GCC's own C++ exceptions ("GCC" in the low bytes). An uncaught one reaches the
// runtime's filter, which continues it so that the C++ runtime calls std::terminate, reported
// there with its what().
constexpr DWORD kGccExceptionMask = 0x00FFFFFF;
constexpr DWORD kGccException = 0x00474343;

HMODULE HoldingModule(const void* address) {
  HMODULE module = nullptr;
  if (!::GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &module))
    return nullptr;
  return module;
}

#ifndef _WIN64
// Whether address lies in a module's code just after a call instruction: a return address.
bool FollowsCall(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::array<unsigned char, 8> before{};
  MEMORY_BASIC_INFORMATION region{};
  if (at < before.size() || HoldingModule(address) == nullptr ||
      ::VirtualQuery(reinterpret_cast<const void*>(at - before.size()), &region, sizeof region) ==
          0)
    return false;
  const DWORD code =
      PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  const auto regionEnd = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
  if (region.State != MEM_COMMIT || (region.Protect & code) == 0 || regionEnd < at)
    return false;
  std::memcpy(before.data(), reinterpret_cast<const void*>(at - before.size()), before.size());
  return EndsWithCall(before);
}
#endif

class ReportFile {
 public:
  // With append access alone, every write lands at the end of the file, so earlier reports are
  // kept; the file is created when it is missing. If opening fails, Line drops its text and the
  // handlers go on.
  ReportFile()
      : file_(::CreateFileW(reportPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~ReportFile() {
    if (file_ != INVALID_HANDLE_VALUE) {
      ::FlushFileBuffers(file_);
      ::CloseHandle(file_);
    }
  }
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  // The format attribute counts the hidden this as argument 1, so the format is 2 and the values
  // start at 3.
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    // Two bytes are held back for the line ending: at most 1021 characters plus CR and LF fit the
    // 1024.
    const int length = std::vsnprintf(text, sizeof text - 2, format, arguments);
    va_end(arguments);
    if (length < 0 || file_ == INVALID_HANDLE_VALUE)
      return;
    // For a line that was cut, vsnprintf returns the length it would have had, so the real length
    // is measured here.
    DWORD size = static_cast<DWORD>(std::strlen(text));
    text[size++] = '\r';
    text[size++] = '\n';
    DWORD written = 0;
    ::WriteFile(file_, text, size, &written, nullptr);
  }

  // The heading every report starts with.
  void Heading(const char* reason) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const DWORD thread = ::GetCurrentThreadId();
    Line("%s", "");
    Line("Parlino crash report, %04u-%02u-%02u %02u:%02u:%02u, %llu s after start", now.wYear,
         now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond,
         static_cast<unsigned long long>((::GetTickCount64() - startTick) / 1000));
    Line("reason: %s", reason);
    Line("thread: %lu (%s)", static_cast<unsigned long>(thread),
         thread == uiThreadId ? "the user-interface thread" : "not the user-interface thread");
  }

  // "Parlino.exe+0x1a2b" for an address; "?" for the module when no module holds it.
  void Frame(const char* label, const void* address) {
    const HMODULE module = HoldingModule(address);
    wchar_t path[MAX_PATH] = L"?";
    if (module != nullptr)
      ::GetModuleFileNameW(module, path, MAX_PATH);
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    char name[MAX_PATH * 3] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, slash != nullptr ? slash + 1 : path, -1, name,
                          sizeof name - 1, nullptr, nullptr);
    // A code address of 0x140001a2b in a module loaded at 0x140000000 gives 0x1a2b. Without a
    // module the base is null and the whole address is printed.
    const auto offset = reinterpret_cast<ULONG_PTR>(address) - reinterpret_cast<ULONG_PTR>(module);
    Line("%s%s+0x%llx", label, name, static_cast<unsigned long long>(offset));
  }

  // The stack of the calling thread, without the report's own frames.
  void Stack() {
    Line("stack:");
#ifdef _WIN64
    void* frames[kMaxFrames] = {};
    const USHORT count = ::RtlCaptureStackBackTrace(1, kMaxFrames, frames, nullptr);
    // The walk ends at the first address no module holds: beyond the thread's first frame.
    for (USHORT i = 0; i < count && frames[i] != nullptr && HoldingModule(frames[i]) != nullptr;
         ++i)
      Frame("  ", frames[i]);
#else
    // The i686 build keeps no frame pointers, which the system's walk follows (it finds no frame
    // at all): the return addresses are read off the stack instead, as the words that point just
    // after a call instruction of a module, newest first (a stale one may be among them).
    const auto* word = static_cast<void* const*>(__builtin_frame_address(0));
    const auto* end =
        static_cast<void* const*>(reinterpret_cast<NT_TIB*>(::NtCurrentTeb())->StackBase);
    for (USHORT found = 0; word < end && found < kMaxFrames; ++word) {
      if (FollowsCall(*word)) {
        Frame("  ", *word);
        ++found;
      }
    }
#endif
  }

 private:
  HANDLE file_;
};

// Takes the flag before calling abort(), so OnAbortSignal finds it set and returns without a
// second block.
void OnTerminate() {
  if (!reported.exchange(true)) {
    char what[512] = "(none)";
    char type[256] = "(none)";
    // Null when std::terminate was called with no exception in flight; both texts then stay
    // "(none)".
    if (std::exception_ptr current = std::current_exception()) {
      if (const std::type_info* thrown = abi::__cxa_current_exception_type()) {
        int status = -1;
        char* readable = abi::__cxa_demangle(thrown->name(), nullptr, nullptr, &status);
        // When demangling fails, readable is null: the raw name is printed instead, and freeing
        // null does nothing.
        std::snprintf(type, sizeof type, "%s", status == 0 ? readable : thrown->name());
        std::free(readable);
      }
      try {
        // Rethrowing is the way to reach what() from an exception_ptr. A thrown type not derived
        // from std::exception, such as an int, leaves "(none)".
        std::rethrow_exception(current);
      } catch (const std::exception& error) {
        std::snprintf(what, sizeof what, "%s", error.what());
      } catch (...) {
      }
    }
    ReportFile report;
    report.Heading("std::terminate");
    report.Line("exception type: %s", type);
    report.Line("what(): %s", what);
    report.Stack();
  }
  std::abort();
}

// Covers abort() calls that did not come through OnTerminate. Returning lets abort() finish ending
// the process.
void OnAbortSignal(int) {
  if (reported.exchange(true))
    return;
  ReportFile report;
  report.Heading("abort()");
  report.Stack();
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
  // The mask drops the top byte: 0x20474343 becomes 0x00474343 and is left to std::terminate,
  // while an access violation, 0xC0000005, becomes 0x00000005 and is reported. The code is tested
  // first, so that a C++ exception does not use up the flag OnTerminate needs.
  if ((record.ExceptionCode & kGccExceptionMask) != kGccException && !reported.exchange(true)) {
    ReportFile report;
    char reason[64];
    std::snprintf(reason, sizeof reason, "Windows exception 0x%08lX",
                  static_cast<unsigned long>(record.ExceptionCode));
    report.Heading(reason);
    report.Frame("at: ", record.ExceptionAddress);
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2)
      report.Line("access: %s 0x%llx", record.ExceptionInformation[0] == 0 ? "read of" : "write to",
                  static_cast<unsigned long long>(record.ExceptionInformation[1]));
    report.Stack();
  }
  // The earlier filter runs whether or not a report was written; the C++ runtime's handling
  // depends on it.
  return previousFilter != nullptr ? previousFilter(pointers) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void InstallCrashReport(const wchar_t* path) {
  // Copies at most one character less than the array holds; the array starts zeroed, so even a cut
  // path stays terminated.
  std::wcsncpy(reportPath, path, sizeof reportPath / sizeof reportPath[0] - 1);
  uiThreadId = ::GetCurrentThreadId();
  startTick = ::GetTickCount64();
  std::set_terminate(OnTerminate);
  std::signal(SIGABRT, OnAbortSignal);
  previousFilter = ::SetUnhandledExceptionFilter(OnUnhandledException);
}

}  // namespace parlino::win32
