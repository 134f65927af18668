#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/process_group.h"

namespace parlino::e2e {

// The base of every end-to-end test. Each test gets a fresh folder holding copies of
// Parlino.exe with LumivoxExt.dll beside it, lumivox-companion.exe and skype-sim.exe; the speech
// transcript and the simulator's log are written there too. Every process a test starts is
// ended in TearDown, also when the test fails.
//
// The folder lies under PARLINO_E2E_WORK (set by tests/e2e/run-e2e) or else the temp folder.
// Registry: HKLM "SOFTWARE\Skype\Phone" "SkypePath" names this test's simulator copy, so that
// Parlino finds Skype installed; a test may delete it.
class E2eTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Paths inside the test's folder (Windows paths).
  const std::wstring& Folder() const { return folder_; }
  std::wstring InFolder(const std::wstring& name) const { return folder_ + L"\\" + name; }
  std::wstring ParlinoExe() const { return InFolder(L"Parlino.exe"); }
  std::wstring SpeechDll() const { return InFolder(L"LumivoxExt.dll"); }
  std::wstring TranscriptPath() const { return InFolder(L"transcript.txt"); }
  std::wstring SimLogPath() const { return InFolder(L"skype-sim.log"); }

  static bool ParlinoBuilt();
  static bool SimulatorBuilt();

  // Starts the companion and waits until its mutex "Mutex:Lumivox" exists.
  StartedProcess StartCompanion();
  // Asks the companion to end (WM_CLOSE to its window) and waits; its exit code or -1.
  std::int64_t StopCompanion(const StartedProcess& companion);
  // Starts the simulator with "--log" SimLogPath() and the given options, and waits for its
  // control window.
  StartedProcess StartSimulator(const std::vector<std::wstring>& options = {});
  // Starts Parlino.exe with the test's folder as its current directory.
  StartedProcess StartParlino();
  // Waits for a visible top-level window of the process whose caption begins with captionPrefix
  // (the debug window exists hidden and begins with "Parlino" too).
  HWND WaitForWindow(const StartedProcess& process, const std::string& captionPrefix);
  // The companion, the simulator playing world (a scenario text, its user taro.yamada online)
  // and Parlino started: Parlino's main window once it has attached and can call (its choose
  // partner button enabled), else nullptr after a test failure.
  HWND StartAttachedToWorld(const std::string& world, StartedProcess& parlino);

  ProcessGroup processes_;

 private:
  std::wstring folder_;
};

// Marks the test skipped (and says why) while Parlino.exe or the simulator is not built yet.
#define PARLINO_E2E_REQUIRE_PARLINO()                                  \
  do {                                                                 \
    if (!::parlino::e2e::E2eTest::ParlinoBuilt())                      \
      GTEST_SKIP() << "Parlino.exe is not built in this build folder"; \
  } while (false)
#define PARLINO_E2E_REQUIRE_SIMULATOR()                                  \
  do {                                                                   \
    if (!::parlino::e2e::E2eTest::SimulatorBuilt())                      \
      GTEST_SKIP() << "skype-sim.exe is not built in this build folder"; \
  } while (false)

}  // namespace parlino::e2e
