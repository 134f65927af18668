// Every window of Parlino opened in turn under Wine at 96 and at 192 dots per inch, as a
// low-vision user runs Windows at 200 %: every caption, column title and list cell of the walk's
// data is shown whole by its control (driver/text_fit.h says how each is measured).
#include <chrono>
#include <map>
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

// What a walk at one DPI saw of every window, by template.
using WalkSizes = std::map<int, DrawnSizes>;

class TextFitTest : public WindowWalkTest {
 protected:
  void TearDown() override {
    WindowWalkTest::TearDown();
    SetEnvironmentVariableW(L"PARLINO_TEST_HOOKS", nullptr);
  }

  // Walks every window with Parlino started at dpi, checks that its texts fit and returns what
  // it drew; Parlino and its companions are ended again.
  WalkSizes WalkAt(int dpi) {
    WalkSizes sizes;
    const DpiSetting setting(static_cast<DWORD>(dpi));
    EXPECT_TRUE(setting.Set());
    SetEnvironmentVariableW(L"PARLINO_TEST_HOOKS", L"1");
    EXPECT_TRUE(WriteFileBytes(InFolder(L"HistoryOut.log"), kHistoryLine));
    EXPECT_TRUE(WriteFileBytes(InFolder(L"HistoryIn.log"), kHistoryLine));
    DeleteFileW(InFolder(L"transcript.txt").c_str());

    StartedProcess parlino;
    HWND main = StartForWalk(parlino, kMoreWorld);
    if (main == nullptr)
      return sizes;
    // The main window's template is 330 dialog units wide, about 495 pixels at 96 DPI.
    RECT client{};
    GetClientRect(main, &client);
    EXPECT_GT(client.right, MulDiv(400, dpi, 96)) << "Parlino is not shown at " << dpi << " DPI";
    WalkEveryWindow(parlino, main, [&](const a11y::CatalogueEntry& entry, int, HWND window) {
      WaitForListRows(window);
      EXPECT_EQ(Lines(TextsThatDoNotFit(window, dpi)), "") << "at " << dpi << " DPI";
      sizes[entry.templateId] = MeasureDrawnSizes(window);
    });
    processes_.EndAll();
    return sizes;
  }
};

// At 200 % every caption is drawn twice as tall as at 100 %, so that the texts of a window keep
// their sizes beside each other, and every picture twice as wide.
void ExpectDrawnTwiceAsLarge(const WalkSizes& at96, const WalkSizes& at192) {
  for (const auto& [templateId, small] : at96) {
    SCOPED_TRACE("dialog " + std::to_string(templateId));
    const auto large = at192.find(templateId);
    ASSERT_NE(large, at192.end()) << "not walked at 192 DPI";
    const auto expectTwice = [](const std::map<int, int>& before, const std::map<int, int>& after,
                                const char* what) {
      for (const auto& [place, size] : before) {
        const auto grown = after.find(place);
        if (grown == after.end())
          continue;  // not shown at the other DPI (a caption set while the window runs)
        EXPECT_GE(grown->second * 10, size * 18)
            << what << " of child " << place << ": " << size << " pixels at 96 DPI, "
            << grown->second << " at 192 DPI";
      }
    };
    expectTwice(small.captionHeights, large->second.captionHeights, "the caption's height");
    expectTwice(small.pictureWidths, large->second.pictureWidths, "the picture's width");
  }
}

TEST_F(TextFitTest, EveryTextFitsItsControlAndGrowsWithTheDpi) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  const WalkSizes at96 = WalkAt(96);
  const WalkSizes at192 = WalkAt(192);
  ASSERT_FALSE(at96.empty());
  ExpectDrawnTwiceAsLarge(at96, at192);
}

}  // namespace
}  // namespace parlino::e2e
