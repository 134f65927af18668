// The main window's own name and presence display against the Skype simulator: attaching, a
// presence change made in Skype, Skype's user logging out and in again.
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/sim_control.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr int kLoginName = 1133;
constexpr int kLoginState = 1134;
constexpr int kChoosePartner = 1117;

constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "status AWAY\n"
    "contact hanako.sato ONLINE 佐藤 花子\n";

class MainWindowStatusTest : public E2eTest {
 protected:
  // Parlino attached to a simulator holding kWorld; its main window.
  HWND StartAttached(StartedProcess& parlino) {
    StartCompanion();
    EXPECT_TRUE(WriteFileBytes(InFolder(L"world.txt"), kWorld));
    StartSimulator({L"--scenario", InFolder(L"world.txt")});
    parlino = StartParlino();
    HWND main = WaitForWindow(parlino, "Parlino");
    EXPECT_NE(main, nullptr) << "no main window";
    return main;
  }

  // Waits until the caption and the two own fields read name and label.
  static bool Shows(HWND main, const std::string& name, const std::string& label) {
    return WaitUntil([&] {
      return WindowText(main) == "Parlino: " + name + " (" + label + ")" &&
             ControlText(main, kLoginName) == name && ControlText(main, kLoginState) == label;
    });
  }
  static std::string Display(HWND main) {
    return WindowText(main) + " | " + ControlText(main, kLoginName) + " | " +
           ControlText(main, kLoginState);
  }
};

TEST_F(MainWindowStatusTest, AttachShowsTheOwnNameAndPresenceAndFollowsItsChanges) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttached(parlino);
  ASSERT_NE(main, nullptr);

  EXPECT_TRUE(Shows(main, "taro.yamada", "一時退席中")) << Display(main);
  EXPECT_TRUE(IsControlEnabled(main, kChoosePartner));

  ASSERT_TRUE(SendSimControl("user-status DND"));  // changed in Skype itself
  EXPECT_TRUE(Shows(main, "taro.yamada", "取込中")) << Display(main);

  // Offline, the Skype functions wait; back online, they return.
  ASSERT_TRUE(SendSimControl("user-status OFFLINE"));
  EXPECT_TRUE(Shows(main, "taro.yamada", "オフライン")) << Display(main);
  EXPECT_TRUE(WaitUntil([&] { return !IsControlEnabled(main, kChoosePartner); }));
  ASSERT_TRUE(SendSimControl("user-status ONLINE"));
  EXPECT_TRUE(Shows(main, "taro.yamada", "オンライン")) << Display(main);
  EXPECT_TRUE(WaitUntil([&] { return IsControlEnabled(main, kChoosePartner); }));
  EXPECT_TRUE(ProcessGroup::IsRunning(parlino));
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());
}

TEST_F(MainWindowStatusTest, LogoutIsToldAndDisablesSkypeFunctionsUntilANewAttach) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttached(parlino);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(Shows(main, "taro.yamada", "一時退席中")) << Display(main);

  ASSERT_TRUE(SendSimControl("logout"));
  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(WaitUntil([&] {
    return (box = FindMessageBox(parlino.id, "Skype終了")).has_value();
  })) << "no message about the logout";
  EXPECT_EQ(box->text, "Skypeが終了したかユーザがログアウトしました。");
  PressMessageBoxButton(box->window, IDOK);

  EXPECT_TRUE(WaitUntil([&] { return !IsControlEnabled(main, kChoosePartner); }))
      << "the Skype functions stayed enabled";
  EXPECT_TRUE(WaitUntil([&] { return WindowText(main) == "Parlino: taro.yamada (確認中)"; }))
      << Display(main);
  EXPECT_EQ(ControlText(main, kLoginState), "");

  // Skype's user logs in again; Parlino's rediscovery finds Skype and attaches anew.
  ASSERT_TRUE(SendSimControl("login"));
  EXPECT_TRUE(WaitUntil([&] { return IsControlEnabled(main, kChoosePartner); }))
      << "the Skype functions were not restored";
  EXPECT_TRUE(Shows(main, "taro.yamada", "一時退席中")) << Display(main);
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());
}

}  // namespace
}  // namespace parlino::e2e
