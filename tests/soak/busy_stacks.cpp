/*
 * Samples the stack of a thread in another process while a probe of it stays unanswered. The
 * probing thread publishes the thread's id and the start time through atomics, and a watcher
 * thread polls them and decides when a line is due. Each sample copies registers and stack while
 * the thread is suspended, and looks up names only after it runs again. The process handle and the
 * output file belong to the caller and must stay open until the destructor has joined the watcher.
 */
#include "busy_stacks.h"

// psapi.h needs the types of windows.h first.
#include <psapi.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace parlino::soak {

namespace {

constexpr std::size_t kStackBytes = 256 * 1024;  // more than any frame chain of the program
constexpr std::size_t kPageBytes = 4096;
constexpr int kMaxFrames = 48;

struct Module {
  std::uintptr_t base = 0;
  std::uintptr_t end = 0;
  std::string name;
};

std::vector<Module> ModulesOf(HANDLE process) {
  std::array<HMODULE, 512> handles{};
  DWORD needed = 0;
  if (!EnumProcessModulesEx(process, handles.data(), sizeof handles, &needed, LIST_MODULES_ALL))
    return {};
  std::vector<Module> modules;
  // needed is the size of the whole list in bytes and can exceed the array: with 600 modules it
  // stands for 600 handles, of which 512 were filled in.
  const std::size_t count = std::min<std::size_t>(needed / sizeof(HMODULE), handles.size());
  for (std::size_t i = 0; i < count; ++i) {
    MODULEINFO info{};
    char name[MAX_PATH] = {};
    if (!GetModuleInformation(process, handles[i], &info, sizeof info))
      continue;
    GetModuleBaseNameA(process, handles[i], name, MAX_PATH);
    const auto base = reinterpret_cast<std::uintptr_t>(info.lpBaseOfDll);
    modules.push_back({base, base + info.SizeOfImage, name});
  }
  return modules;
}

// The end address is exclusive. The result points into the vector and lasts only as long as that
// is left unchanged.
const Module* ModuleAt(const std::vector<Module>& modules, std::uintptr_t address) {
  for (const Module& module : modules) {
    if (address >= module.base && address < module.end)
      return &module;
  }
  return nullptr;
}

// With a module based at 0x140000000, address 0x140001234 gives the module's name and "+0x1234";
// an address outside the modules is written whole.
std::string Named(const std::vector<Module>& modules, std::uintptr_t address) {
  char text[64];
  const Module* module = ModuleAt(modules, address);
  if (module == nullptr) {
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(address));
    return text;
  }
  std::snprintf(text, sizeof text, "+0x%llx",
                static_cast<unsigned long long>(address - module->base));
  return module->name + text;
}

// Whether the bytes before address end with a call instruction: E8 rel32, or FF /2 with any
// operand form (register, [reg], disp8, disp32, with or without SIB).
bool FollowsCall(HANDLE process, std::uintptr_t address) {
  std::array<unsigned char, 8> before{};
  SIZE_T read = 0;
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(address - before.size()),
                         before.data(), before.size(), &read) ||
      read != before.size())
    return false;
  // Counts back from the address: at(1) is the byte just before it, at(5) the opcode of a
  // five-byte call.
  const auto at = [&](int back) { return before[before.size() - back]; };
  if (at(5) == 0xE8)
    return true;
  // The middle three bits of the byte after FF select the operation, and 2 is a near call. FF D0
  // (call rax) passes, as 0xD0 & 0x38 is 0x10; FF E0 (jmp rax) gives 0x20 and does not. No operand
  // form makes this call five bytes long. Other bytes can match by chance.
  for (int length : {2, 3, 4, 6, 7}) {
    if (at(length) == 0xFF && (at(length - 1) & 0x38) == 0x10)
      return true;
  }
  return false;
}

}  // namespace

double NowMs() {
  static const LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Without an output file no watcher starts, and the probe calls merely store their values.
BusyStacks::BusyStacks(HANDLE process, std::FILE* out, DWORD afterMs, DWORD everyMs, double zeroMs)
    : process_(process), out_(out), afterMs_(afterMs), everyMs_(everyMs), zeroMs_(zeroMs) {
  if (out_ != nullptr)
    watcher_ = std::thread([this] { Watch(); });
}

BusyStacks::~BusyStacks() {
  stopping_ = true;
  if (watcher_.joinable())
    watcher_.join();
}

void BusyStacks::ProbeStarted(DWORD threadId, double startedMs) {
  // The start time is stored before the id because the watcher reads them the other way round.
  // Otherwise it could pair a new id with the previous probe's start and report far too long a
  // wait.
  startedMs_ = startedMs;
  threadId_ = threadId;
}

void BusyStacks::ProbeEnded() {
  threadId_ = 0;
}

void BusyStacks::Watch() {
  double lastLine = 0;
  while (!stopping_) {
    Sleep(10);
    const DWORD threadId = threadId_;
    if (threadId == 0)
      continue;
    const double now = NowMs();
    const double waited = now - startedMs_;
    // With afterMs 150 and everyMs 100, a probe that hangs gets lines at about 150, 250 and 350
    // ms, each late by up to the 10 ms poll or a little more.
    if (waited < afterMs_ || now - lastLine < everyMs_)
      continue;
    WriteStack(threadId, waited);
    lastLine = now;
  }
}

void BusyStacks::WriteStack(DWORD threadId, double waitedMs) {
  HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, threadId);
  if (thread == nullptr)
    return;
  // Allocated before the suspension, to keep the time the thread stands still short.
  std::vector<std::uintptr_t> words(kStackBytes / sizeof(std::uintptr_t));
  std::size_t wordsRead = 0;
  CONTEXT context{};
  context.ContextFlags = CONTEXT_CONTROL;
  // Only a suspension that succeeded may be undone below, as each one raises a count that
  // ResumeThread lowers by one.
  bool suspended = SuspendThread(thread) != static_cast<DWORD>(-1);
  if (suspended && GetThreadContext(thread, &context)) {
    // Page by page: the stack ends somewhere above the stack pointer, and a read across its end
    // fails whole.
    auto* bytes = reinterpret_cast<char*>(words.data());
    for (std::size_t offset = 0; offset < kStackBytes; offset += kPageBytes) {
      SIZE_T read = 0;
      if (!ReadProcessMemory(process_, reinterpret_cast<const void*>(context.Rsp + offset),
                             bytes + offset, kPageBytes, &read) ||
          read != kPageBytes)
        break;
      // Counts only blocks read whole: after three of them, 12288 / 8 = 1536 words are valid.
      wordsRead = (offset + kPageBytes) / sizeof(std::uintptr_t);
    }
  } else {
    // Marks the sample as failed, so that the thread is still resumed and its handle closed before
    // the return.
    context.Rip = 0;
  }
  if (suspended)
    ResumeThread(thread);
  CloseHandle(thread);
  if (context.Rip == 0)
    return;

  // Listed anew for each sample, since the process may load or unload modules in between.
  const std::vector<Module> modules = ModulesOf(process_);
  std::string line = std::to_string((NowMs() - zeroMs_) / 1000.0) + " waited " +
                     std::to_string(static_cast<int>(waitedMs)) +
                     " ms: " + Named(modules, context.Rip);
  int frames = 0;
  // Goes from the stack pointer upwards, so the innermost callers come first and the frame limit
  // cuts off the outermost. The module test comes first because it needs no read from the other
  // process, and there can be 32768 words.
  for (std::size_t i = 0; i < wordsRead && frames < kMaxFrames; ++i) {
    const std::uintptr_t word = words[i];
    if (ModuleAt(modules, word) == nullptr || !FollowsCall(process_, word))
      continue;
    line += ' ' + Named(modules, word);
    ++frames;
  }
  std::fprintf(out_, "%s\n", line.c_str());
  // Flushed line by line, so that the samples so far reach the file even if this process is ended
  // abruptly.
  std::fflush(out_);
}

}  // namespace parlino::soak
