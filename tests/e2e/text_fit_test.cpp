// Every window of Parlino opened in turn under Wine at 96 and at 192 dots per inch, as a
// low-vision user runs Windows at 200 %: every caption, column title and list cell of the walk's
// data is shown whole by its control (driver/text_fit.h says how each is measured).
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/files.h"
#include "driver/text_fit.h"
#include "driver/wait.h"
#include "driver/window_walk.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

// Contacts in every presence a contact shows, and both call histories with a line each.
constexpr char kMoreWorld[] =
    "contact kenji.takahashi AWAY 高橋 健二\n"
    "contact mariko.yamamoto NA 山本 真理子\n"
    "contact daisuke.nakamura DND 中村 大輔\n"
    "contact ayumi.kobayashi SKYPEME 小林 あゆみ\n";
constexpr char kHistoryLine[] = "2027/01/04 21:05:33,hanako.sato\r\n";

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kDpiValue[] = L"LogPixels";

// The dots per inch Wine shows the programs started from now on at: Wine reads the user's
// "LogPixels" when a program starts (measured: a program started after the value changed is
// shown at the new one, those running keep theirs). The value before is put back at the end.
class DpiSetting {
 public:
  explicit DpiSetting(DWORD dpi) {
    RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                    nullptr, &key_, nullptr);
    DWORD size = sizeof before_;
    DWORD type = 0;
    hadValue_ = RegQueryValueExW(key_, kDpiValue, nullptr, &type, reinterpret_cast<BYTE*>(&before_),
                                 &size) == ERROR_SUCCESS &&
                type == REG_DWORD;
    set_ = RegSetValueExW(key_, kDpiValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                          sizeof dpi) == ERROR_SUCCESS;
  }
  ~DpiSetting() {
    if (hadValue_)
      RegSetValueExW(key_, kDpiValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&before_),
                     sizeof before_);
    else
      RegDeleteValueW(key_, kDpiValue);
    RegCloseKey(key_);
  }
  DpiSetting(const DpiSetting&) = delete;
  DpiSetting& operator=(const DpiSetting&) = delete;
  bool Set() const { return set_; }

 private:
  HKEY key_ = nullptr;
  DWORD before_ = 0;
  bool hadValue_ = false;
  bool set_ = false;
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

// The list views of a window that are filled from Skype's answers: given a moment to fill, as a
// user waits for them (a list that stays empty, as the call lists do, is checked empty).
void WaitForListRows(HWND window) {
  for (HWND control = GetWindow(window, GW_CHILD); control != nullptr;
       control = GetWindow(control, GW_HWNDNEXT))
    if (ClassName(control) == "SysListView32" && IsWindowVisible(control))
      WaitUntil([&] { return !ListViewRows(control).empty(); }, std::chrono::milliseconds(1500));
}

class TextFitTest : public WindowWalkTest {
 protected:
  void TearDown() override {
    WindowWalkTest::TearDown();
    SetEnvironmentVariableW(L"PARLINO_TEST_HOOKS", nullptr);
  }

  void ExpectEveryTextFitsAt(int dpi) {
    const DpiSetting setting(static_cast<DWORD>(dpi));
    ASSERT_TRUE(setting.Set());
    SetEnvironmentVariableW(L"PARLINO_TEST_HOOKS", L"1");
    ASSERT_TRUE(WriteFileBytes(InFolder(L"HistoryOut.log"), kHistoryLine));
    ASSERT_TRUE(WriteFileBytes(InFolder(L"HistoryIn.log"), kHistoryLine));

    StartedProcess parlino;
    HWND main = StartForWalk(parlino, kMoreWorld);
    ASSERT_NE(main, nullptr);
    // The main window's template is 330 dialog units wide, about 495 pixels at 96 dots per inch.
    RECT client{};
    GetClientRect(main, &client);
    EXPECT_GT(client.right, MulDiv(400, dpi, 96))
        << "Parlino is not shown at the dots per inch set";
    WalkEveryWindow(parlino, main, [&](const a11y::CatalogueEntry&, int, HWND window) {
      WaitForListRows(window);
      EXPECT_EQ(Lines(TextsThatDoNotFit(window, dpi)), "");
    });
  }
};

TEST_F(TextFitTest, EveryTextOfEveryWindowFitsItsControlAt96Dpi) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  ExpectEveryTextFitsAt(96);
}

TEST_F(TextFitTest, EveryTextOfEveryWindowFitsItsControlAt192Dpi) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  ExpectEveryTextFitsAt(192);
}

}  // namespace
}  // namespace parlino::e2e
