// Parlino against a Skype that speaks as the recorded one does (the simulator's defaults): an
// answer or a refusal that comes inside a later command's send is matched to its own command; a
// logout told as USERSTATUS LOGGEDOUT detaches and the login's API_AVAILABLE attaches again at
// once; a PING typed in the debug window does not detach; the attach and Skype's wait for its
// user are spoken.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/sim_control.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr int kChoosePartner = 1117;
constexpr int kProfileSettings = 32771;
constexpr int kProfileSet = 1041;
constexpr int kStatusDnd = 32800;
constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "contact hanako.sato ONLINE 佐藤 花子\n";

class SkypeAnswersTest : public E2eTest {
 protected:
  bool SimAsked(const std::string& command) { return SimLogHolds(SimLogPath(), command); }
  long Heard(const std::string& text) { return TimesSpoken(TranscriptPath(), text); }
};

// SEX is refused while BIRTHDAY is being asked: the refusal is SEX's, and the editor fills.
TEST_F(SkypeAnswersTest, AProfileRefusalInsideTheNextQuestionsSendLetsTheEditorFill) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttachedToWorld(kWorld, parlino);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(SendSimControl("refuse GET PROFILE SEX"));
  PostMessageW(main, WM_COMMAND, kProfileSettings, 0);
  HWND profile = WaitForWindow(parlino, "Parlino - プロフィール設定");
  ASSERT_NE(profile, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return IsControlEnabled(profile, kProfileSet); }))
      << "the editor stays greyed";
  PostMessageW(profile, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(SkypeAnswersTest, ALogoutDetachesAndTheLoginAttachesAgainAtOnce) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttachedToWorld(kWorld, parlino);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return Heard("Skypeに接続しました") == 1; }));
  ASSERT_TRUE(SendSimControl("logout"));  // told as USERSTATUS LOGGEDOUT
  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(WaitUntil([&] {
    return (box = FindMessageBox(parlino.id, "Skype終了")).has_value();
  })) << "the logout was not heard";
  EXPECT_FALSE(IsControlEnabled(main, kChoosePartner));
  PressMessageBoxButton(box->window, IDOK);
  ASSERT_TRUE(SendSimControl("login"));  // API_AVAILABLE: Parlino looks for Skype at once
  EXPECT_TRUE(WaitUntil([&] { return IsControlEnabled(main, kChoosePartner); },
                        std::chrono::milliseconds(2500)))
      << "not attached again within the rediscovery's own period";
  EXPECT_TRUE(WaitUntil([&] { return Heard("Skypeに接続しました") == 2; }));
}

TEST_F(SkypeAnswersTest, APingTypedInTheDebugWindowLeavesParlinoAttached) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  ASSERT_TRUE(WriteFileBytes(InFolder(L"Parlino.ini"), "[General]\r\ndebugMode=1\r\n"));
  StartedProcess parlino;
  HWND main = StartAttachedToWorld(kWorld, parlino);
  ASSERT_NE(main, nullptr);
  HWND debug = FindTopLevelWindow({parlino.id, "", "Parlino - デバッグウィンドウ", true});
  ASSERT_NE(debug, nullptr);
  constexpr int kCommand = 1009, kSendButton = 1010;
  ASSERT_TRUE(SetControlText(Control(debug, kCommand), "PING"));
  PressButton(debug, kSendButton);
  ASSERT_TRUE(WaitUntil([&] { return SimAsked("PING"); }));
  Sleep(500);  // the PONG comes back
  SendMenuCommand(main, kStatusDnd);
  EXPECT_TRUE(WaitUntil([&] { return SimAsked("SET USERSTATUS DND"); }))
      << "nothing reaches Skype any more";
  EXPECT_TRUE(IsControlEnabled(main, kChoosePartner));
}

// Skype asks its user first (attach status 1): Parlino says where to allow it, then the attach.
TEST_F(SkypeAnswersTest, TheWaitForPermissionAndTheAttachAreSpoken) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartCompanion();
  ASSERT_TRUE(WriteFileBytes(InFolder(L"world.txt"), kWorld));
  StartSimulator({L"--ask-permission", L"1500", L"--scenario", InFolder(L"world.txt")});
  StartedProcess parlino = StartParlino();
  HWND main = WaitForWindow(parlino, "Parlino");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(
      WaitUntil([&] { return Heard("Skypeの画面でParlinoの接続を許可してください") == 1; }));
  EXPECT_TRUE(WaitUntil([&] { return IsControlEnabled(main, kChoosePartner); }));
  EXPECT_TRUE(WaitUntil([&] { return Heard("Skypeに接続しました") == 1; }));
}

}  // namespace
}  // namespace parlino::e2e
