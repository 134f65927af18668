// The speech stand-in as Parlino uses it: LumivoxExt.dll loaded, called and freed by this test
// program, and the companion process.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "text/encoding.h"

namespace parlino::e2e {
namespace {

using OutputVoiceText = void(__stdcall*)(const char*, int);
using StopSound = void(__stdcall*)();

// The library loaded for one call and freed again, as Parlino does it.
class SpeechDllTest : public E2eTest {
 protected:
  void Speak(const std::string& cp932Text) {
    HMODULE dll = LoadLibraryW(SpeechDll().c_str());
    ASSERT_NE(dll, nullptr) << "LumivoxExt.dll did not load";
    auto speak = reinterpret_cast<OutputVoiceText>(
        reinterpret_cast<void*>(GetProcAddress(dll, "LV_OutputVoiceText")));
    ASSERT_NE(speak, nullptr);
    speak(cp932Text.c_str(), 0);
    FreeLibrary(dll);
  }
  void Stop() {
    HMODULE dll = LoadLibraryW(SpeechDll().c_str());
    ASSERT_NE(dll, nullptr) << "LumivoxExt.dll did not load";
    auto stop =
        reinterpret_cast<StopSound>(reinterpret_cast<void*>(GetProcAddress(dll, "LV_StopSound")));
    ASSERT_NE(stop, nullptr);
    stop();
    FreeLibrary(dll);
  }
};

TEST_F(SpeechDllTest, WritesEachCallAsOneUtf8Line) {
  // "ソ" and "表" end in the byte 0x5C (a backslash in ASCII); the empty text is still spoken.
  Speak(text::Utf8ToCp932("こんにちは"));
  Speak(text::Utf8ToCp932("ソフト表示 Skype"));
  Speak("");
  Speak(text::Utf8ToCp932("一行目\r\n二行目"));
  Stop();

  EXPECT_EQ(ReadTranscript(TranscriptPath()),
            (std::vector<std::string>{"SPEAK こんにちは", "SPEAK ソフト表示 Skype", "SPEAK ",
                                      "SPEAK 一行目\\r\\n二行目", "STOP"}));
}

TEST_F(SpeechDllTest, WithoutTranscriptVariableWritesBesideTheLibrary) {
  SetEnvironmentVariableW(L"LUMIVOX_TRANSCRIPT", nullptr);
  Speak(text::Utf8ToCp932("通話中"));
  EXPECT_EQ(ReadTranscript(InFolder(L"lumivox-transcript.txt")),
            std::vector<std::string>{"SPEAK 通話中"});
}

TEST_F(SpeechDllTest, UnwritableTranscriptSkipsTheLineAndKeepsWorking) {
  const std::wstring missingFolder = InFolder(L"missing\\transcript.txt");
  SetEnvironmentVariableW(L"LUMIVOX_TRANSCRIPT", missingFolder.c_str());
  Speak(text::Utf8ToCp932("聞こえない"));
  Stop();
  SetEnvironmentVariableW(L"LUMIVOX_TRANSCRIPT", Folder().c_str());  // a folder, not a file
  Speak(text::Utf8ToCp932("聞こえない"));
  EXPECT_FALSE(ReadFileBytes(missingFolder).has_value());

  // Nothing is latched: the next writable path gets its line.
  SetEnvironmentVariableW(L"LUMIVOX_TRANSCRIPT", TranscriptPath().c_str());
  Speak(text::Utf8ToCp932("聞こえる"));
  EXPECT_EQ(ReadTranscript(TranscriptPath()), std::vector<std::string>{"SPEAK 聞こえる"});
}

TEST_F(SpeechDllTest, LinesOfConcurrentSpeakersNeverInterleave) {
  // Each writer opens, appends and closes the file per call, as separate processes do.
  const std::string a(3000, 'a');
  const std::string b(3000, 'b');
  constexpr int kCalls = 100;
  HMODULE dll = LoadLibraryW(SpeechDll().c_str());
  ASSERT_NE(dll, nullptr);
  auto speak = reinterpret_cast<OutputVoiceText>(
      reinterpret_cast<void*>(GetProcAddress(dll, "LV_OutputVoiceText")));
  ASSERT_NE(speak, nullptr);
  std::thread first([&] {
    for (int i = 0; i < kCalls; ++i)
      speak(a.c_str(), 0);
  });
  std::thread second([&] {
    for (int i = 0; i < kCalls; ++i)
      speak(b.c_str(), 0);
  });
  first.join();
  second.join();
  FreeLibrary(dll);

  auto lines = ReadTranscript(TranscriptPath());
  ASSERT_EQ(lines.size(), 2u * kCalls);
  int linesOfA = 0;
  for (const auto& line : lines) {
    ASSERT_TRUE(line == "SPEAK " + a || line == "SPEAK " + b) << "a mixed line";
    linesOfA += line == "SPEAK " + a;
  }
  EXPECT_EQ(linesOfA, kCalls);
}

// Bytes in use in every heap of this process.
std::size_t HeapBytesInUse() {
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  std::size_t inUse = 0;
  for (HANDLE heap : heaps) {
    if (!HeapLock(heap))
      continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry)) {
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
        inUse += entry.cbData;
    }
    HeapUnlock(heap);
  }
  return inUse;
}

TEST_F(SpeechDllTest, ADaysLoadsAndFreesLeaveNothingBehind) {
  // Parlino loads and frees the library around every call, thousands of times a day. More
  // loads than the process has thread-local slots (1,088), each with its heap measured.
  constexpr int kWarmUp = 10;
  constexpr int kCalls = 1200;
  for (int i = 0; i < kWarmUp; ++i)
    Speak("a");
  const std::size_t before = HeapBytesInUse();
  for (int i = kWarmUp; i < kCalls; ++i) {
    Speak("a");
    if (HasFatalFailure())
      return;
  }
  const std::size_t after = HeapBytesInUse();

  EXPECT_EQ(ReadTranscript(TranscriptPath()).size(), static_cast<std::size_t>(kCalls));
  const DWORD slot = TlsAlloc();
  EXPECT_NE(slot, TLS_OUT_OF_INDEXES) << "the loads used up the thread-local slots";
  if (slot != TLS_OUT_OF_INDEXES)
    TlsFree(slot);
  // A few bytes per load at most: a library that left its runtime behind would be megabytes.
  EXPECT_LT(after, before + 64 * 1024) << "heap in use grew from " << before << " to " << after;
}

TEST_F(E2eTest, CompanionHoldsItsMutexUntilAskedToClose) {
  StartedProcess companion = StartCompanion();
  ASSERT_TRUE(ProcessGroup::IsRunning(companion));

  EXPECT_EQ(StopCompanion(companion), 0);
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"Mutex:Lumivox");
  EXPECT_EQ(mutex, nullptr) << "the mutex outlived the companion";
  if (mutex != nullptr) {
    CloseHandle(mutex);
  }
}

TEST_F(E2eTest, SecondCompanionRefusesToRun) {
  StartCompanion();
  StartedProcess second = processes_.Start(InFolder(L"lumivox-companion.exe"), {}, Folder());
  EXPECT_EQ(ProcessGroup::WaitForExit(second, 10000), 1);
}

}  // namespace
}  // namespace parlino::e2e
