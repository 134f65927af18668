// Every window of Parlino opened in turn under Wine and walked as a screen reader and a keyboard
// meet it: its controls read through the platform, the accessibility rules run over them, and
// its keys compared with the manual's key chapter; its read-out keys pressed and heard. Message
// boxes and the system's own dialogs (Save As) are not walked.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/live_window.h"
#include "driver/sim_control.h"
#include "driver/wait.h"
#include "driver/wide_text.h"
#include "driver/window_walk.h"
#include "driver/windows.h"
#include "key_list.h"
#include "window_catalogue.h"
#include "window_rules.h"

namespace parlino::e2e {
namespace {

constexpr char kManual[] = PARLINO_E2E_MANUAL;

std::string Listed(const std::vector<a11y::Violation>& violations) {
  std::string text;
  for (const a11y::Violation& violation : violations)
    text += a11y::Describe(violation) + "\n";
  return text;
}

class AccessibilityWalkTest : public WindowWalkTest {
 protected:
  // The keys of one letter or digit that the catalogue gives a window read something out:
  // each, pressed in the window, is heard.
  void ExpectReadOutKeysSpeak(const a11y::CatalogueEntry& entry, HWND window) {
    for (const a11y::SpecialKey& key : entry.specialKeys) {
      if (key.keys.size() != 1 || !std::isalnum(static_cast<unsigned char>(key.keys[0])))
        continue;
      const size_t heardBefore = ReadTranscript(TranscriptPath()).size();
      HWND focused = FocusedControl(window);
      PressKey(focused != nullptr ? focused : window, static_cast<UINT>(key.keys[0]));
      EXPECT_TRUE(WaitUntil([&] {
        const std::vector<std::string> heard = ReadTranscript(TranscriptPath());
        for (size_t i = heardBefore; i < heard.size(); ++i)
          if (heard[i].rfind("SPEAK ", 0) == 0)
            return true;
        return false;
      })) << "the key "
          << key.keys << " (" << key.action << ") is not heard";
    }
  }

  void SetUp() override {
    E2eTest::SetUp();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  }
  void TearDown() override {
    CoUninitialize();
    E2eTest::TearDown();
  }
};

TEST_F(AccessibilityWalkTest, EveryWindowIsNamedAndReachedByTheKeyboardAsTheManualSays) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  for (const a11y::CatalogueEntry& entry : a11y::WindowCatalogue())
    EXPECT_TRUE(Walks(entry.templateId))
        << "dialog " << entry.templateId << " (" << entry.title
        << ") is not walked: add a line to kWindows in driver/window_walk.cpp";

  const std::optional<std::string> manual = ReadFileBytes(WindowsPath(kManual));
  ASSERT_TRUE(manual.has_value()) << "no manual at " << kManual;
  const std::optional<std::string> keyChapter = a11y::KeyChapterBody(*manual);
  ASSERT_TRUE(keyChapter.has_value()) << "the manual has no chapter " << a11y::kKeyChapterHeading;

  StartedProcess parlino;
  HWND main = StartForWalk(parlino);
  ASSERT_NE(main, nullptr);
  WalkEveryWindow(parlino, main, [&](const a11y::CatalogueEntry& entry, int number, HWND window) {
    std::vector<std::string> problems;
    const a11y::WindowDescription live =
        ReadLiveWindow(window, entry.templateId, ParlinoExe(), problems);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    EXPECT_EQ(Listed(a11y::CheckWindow(live)), "");
    EXPECT_EQ(a11y::RenderWindowKeys(number, entry, live), a11y::WindowSection(*keyChapter, number))
        << "the manual's keys of this window differ from the window's own";
    ExpectReadOutKeysSpeak(entry, window);
  });
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty()) << "a message box came up during the walk";
}

}  // namespace
}  // namespace parlino::e2e
