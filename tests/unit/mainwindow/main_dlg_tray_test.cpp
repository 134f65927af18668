// Minimising into the notification area and coming back.
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

constexpr unsigned kTrayMessage = FakeSystemServices::kTrayMessage;
constexpr std::uintptr_t kIconId = 128;
constexpr std::intptr_t kLeftButtonDown = 0x0201;
constexpr std::intptr_t kLeftButtonUp = 0x0202;
constexpr std::intptr_t kRightButtonDown = 0x0204;

class TrayTest : public MainDlgTest {
 protected:
  void SetUp() override { StartAttached(); }

  void TrayOption(bool on) {
    if (surface.IsMenuItemChecked(32925) != on)
      dlg.OnCommand(32925, true);
  }
  // The user minimises the window (the system then reports the new size).
  void Minimise() {
    surface.ShowWindow(ShowMode::kMinimize);
    dlg.OnSize(true);
  }
  bool TrayMessage(std::uintptr_t iconId, std::intptr_t mouse) {
    std::intptr_t result = -1;
    const bool handled = dlg.OnAppMessage(kTrayMessage, iconId, mouse, result);
    EXPECT_EQ(result, handled ? 0 : -1);
    return handled;
  }
  bool Hidden() const { return !surface.shows.empty() && surface.shows.back() == ShowMode::kHide; }
};

TEST_F(TrayTest, MinimisingWithTheOptionHidesBehindOneIconHoweverOften) {
  TrayOption(true);
  Minimise();
  EXPECT_TRUE(Hidden());
  EXPECT_TRUE(fake.system.trayIconShown);
  EXPECT_EQ(dlg.trayIconShown, 1);

  EXPECT_TRUE(TrayMessage(kIconId, kLeftButtonDown));
  EXPECT_EQ(fake.system.restored, std::vector<WindowHandle>{kMainWindow});
  EXPECT_EQ(dlg.trayIconShown, 1);  // restoring leaves the icon in place

  Minimise();
  EXPECT_TRUE(Hidden());
  EXPECT_EQ(fake.system.trayIconsAdded, 1);
}

TEST_F(TrayTest, MinimisingWithTheOptionOffRemovesTheIcon) {
  TrayOption(true);
  Minimise();
  dlg.OnCommand(32929, true);  // "開く(&O)" of the tray menu
  EXPECT_EQ(fake.system.restored, std::vector<WindowHandle>{kMainWindow});
  TrayOption(false);
  surface.shows.clear();
  Minimise();
  EXPECT_FALSE(Hidden());
  EXPECT_FALSE(fake.system.trayIconShown);
  EXPECT_EQ(dlg.trayIconShown, 0);
  dlg.OnSize(false);  // restoring without the option changes nothing either
  EXPECT_EQ(fake.system.trayIconsAdded, 1);
}

TEST_F(TrayTest, RefusedIconLeavesTheWindowMinimisedAndIsTriedAgain) {
  TrayOption(true);
  fake.system.trayWorks = false;
  Minimise();
  EXPECT_FALSE(Hidden());
  EXPECT_TRUE(surface.IsMinimized());
  EXPECT_EQ(dlg.trayIconShown, 0);
  fake.system.trayWorks = true;
  Minimise();
  EXPECT_TRUE(Hidden());
  EXPECT_EQ(fake.system.trayIconsAdded, 2);
}

TEST_F(TrayTest, IconMessagesRestoreOrShowTheMenu) {
  TrayOption(true);
  Minimise();
  EXPECT_TRUE(TrayMessage(kIconId, kRightButtonDown));
  EXPECT_EQ(fake.system.trayMenusShown, std::vector<WindowHandle>{kMainWindow});
  EXPECT_TRUE(TrayMessage(kIconId, kLeftButtonUp));        // other mouse messages are ignored
  EXPECT_TRUE(TrayMessage(kIconId + 1, kLeftButtonDown));  // another icon's
  EXPECT_TRUE(fake.system.restored.empty());
  EXPECT_TRUE(Hidden());

  surface.messageBoxAnswers = {mb::kIdNo};
  dlg.OnCommand(32772, true);  // "終了(&Q)" of the tray menu asks first
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kExitQuestion});
}

TEST_F(TrayTest, NewTaskbarGetsTheIconAgainOrTheWindowComesBack) {
  std::intptr_t result = -1;
  // No icon shown: nothing to do.
  EXPECT_TRUE(dlg.OnAppMessage(FakeSystemServices::kTaskbarCreatedMessage, 0, 0, result));
  EXPECT_EQ(fake.system.trayIconsAdded, 0);

  TrayOption(true);
  Minimise();
  fake.system.trayIconShown = false;  // the new shell knows no icon
  dlg.OnAppMessage(FakeSystemServices::kTaskbarCreatedMessage, 0, 0, result);
  EXPECT_TRUE(fake.system.trayIconShown);
  EXPECT_EQ(dlg.trayIconShown, 1);
  EXPECT_TRUE(Hidden());

  // The new shell refuses it: the window must not stay hidden without a way back.
  fake.system.trayIconShown = false;
  fake.system.trayWorks = false;
  dlg.OnAppMessage(FakeSystemServices::kTaskbarCreatedMessage, 0, 0, result);
  EXPECT_EQ(dlg.trayIconShown, 0);
  EXPECT_EQ(surface.shows.back(), ShowMode::kRestore);
}

TEST_F(TrayTest, IconIsRemovedWhenTheWindowEnds) {
  TrayOption(true);
  Minimise();
  surface.messageBoxAnswers = {mb::kIdYes};
  dlg.OnCommand(32772, true);
  ASSERT_TRUE(surface.closed);
  dlg.OnDestroy();  // the window goes
  EXPECT_FALSE(fake.system.trayIconShown);
}

}  // namespace
}  // namespace parlino::testing
