/*
 * A watcher thread looks for a probe that has stayed open too long and samples the stack of the
 * thread that keeps it waiting. The probing thread publishes each probe through two atomics, the
 * start time and the thread id, and a nonzero id marks a probe as open. The stack is copied while
 * the sampled thread is suspended; addresses are matched to modules and the line is written only
 * after it runs again. Without an output file no watcher starts. The destructor joins the watcher
 * but closes neither the process handle nor the file, so both must stay open until it returns.
 */
#include "busy_stacks.h"

// psapi.h needs the types of windows.h first.
#include <psapi.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/call_site.h"

namespace parlino::soak {

namespace {

constexpr std::size_t kStackBytes = 256 * 1024;  // more than any frame chain of the program
// kStackBytes is 64 of these, so the page loop in WriteStack fills its buffer exactly and never
// writes past it.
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
  // The size reported covers all modules, even those that did not fit: 4800 bytes of 8-byte
  // handles mean 600 modules, and the loop must stop at the 512 stored.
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

// The end is exclusive, so adjoining modules never both match. The result points into the vector
// and lasts only as long as that is unchanged.
const Module* ModuleAt(const std::vector<Module>& modules, std::uintptr_t address) {
  for (const Module& module : modules) {
    if (address >= module.base && address < module.end)
      return &module;
  }
  return nullptr;
}

// With a module app.exe at 0x400000, address 0x401234 becomes app.exe+0x1234; an address outside
// the listed modules is printed bare.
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

// A return address lies just past its call, so the eight bytes before it are tested. A failed or
// short read counts as no call.
bool FollowsCall(HANDLE process, std::uintptr_t address) {
  std::array<unsigned char, 8> before{};
  SIZE_T read = 0;
  return ReadProcessMemory(process, reinterpret_cast<const void*>(address - before.size()),
                           before.data(), before.size(), &read) &&
         read == before.size() && parlino::win32::EndsWithCall(before);
}

// The stack and instruction pointers of a thread's context, in either build.
struct Pointers {
  std::uintptr_t stack = 0;
  std::uintptr_t instruction = 0;
};
Pointers PointersOf(const CONTEXT& context) {
#ifdef _WIN64
  return {context.Rsp, context.Rip};
#else
  return {context.Esp, context.Eip};
#endif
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
  // The start time goes first because Watch reads the id first. In the other order Watch could
  // pair the new thread with the previous probe's start and see a wait far too long.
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
    // With thresholds of 150 and 100 ms, a blocked probe gets its first line after about 150 ms
    // and further ones about every 100 ms.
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
  // Allocated before the suspension, so that the thread stands still only while its registers and
  // stack are copied.
  std::vector<std::uintptr_t> words(kStackBytes / sizeof(std::uintptr_t));
  std::size_t wordsRead = 0;
  CONTEXT context{};
  context.ContextFlags = CONTEXT_CONTROL;
  Pointers pointers;
  // The call returns the previous suspend count, or -1 on failure. Only a suspension that
  // succeeded may be undone below, or the thread's count would be lowered for someone else's.
  bool suspended = SuspendThread(thread) != static_cast<DWORD>(-1);
  if (suspended && GetThreadContext(thread, &context)) {
    pointers = PointersOf(context);
    // Page by page: the stack ends somewhere above the stack pointer, and a read across its end
    // fails whole.
    auto* bytes = reinterpret_cast<char*>(words.data());
    for (std::size_t offset = 0; offset < kStackBytes; offset += kPageBytes) {
      SIZE_T read = 0;
      if (!ReadProcessMemory(process_, reinterpret_cast<const void*>(pointers.stack + offset),
                             bytes + offset, kPageBytes, &read) ||
          read != kPageBytes)
        break;
      // Counts whole chunks only: three of them in a 64-bit build give 12288 / 8 = 1536 words, and
      // the scan below never looks at the unfilled rest.
      wordsRead = (offset + kPageBytes) / sizeof(std::uintptr_t);
    }
  }
  if (suspended)
    ResumeThread(thread);
  CloseHandle(thread);
  // Still zero when the suspension or the context call failed, so there is nothing to write.
  if (pointers.instruction == 0)
    return;

  const std::vector<Module> modules = ModulesOf(process_);
  std::string line = std::to_string((NowMs() - zeroMs_) / 1000.0) + " waited " +
                     std::to_string(static_cast<int>(waitedMs)) +
                     " ms: " + Named(modules, pointers.instruction);
  int frames = 0;
  // Runs upward from the stack pointer, so the innermost calls come first and the frame limit cuts
  // off the outermost. The module lookup goes before FollowsCall because that costs a read from
  // the other process for each word.
  for (std::size_t i = 0; i < wordsRead && frames < kMaxFrames; ++i) {
    const std::uintptr_t word = words[i];
    if (ModuleAt(modules, word) == nullptr || !FollowsCall(process_, word))
      continue;
    line += ' ' + Named(modules, word);
    ++frames;
  }
  std::fprintf(out_, "%s\n", line.c_str());
  // Flushed per sample, so that lines already written survive if this process is ended abruptly.
  std::fflush(out_);
}

}  // namespace parlino::soak
