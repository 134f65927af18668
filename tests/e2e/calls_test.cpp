// Calls as the user makes them, against the Skype simulator: choosing the partner in the
// picker, calling, hold and resume, hanging up (also before Skype has given the call an id),
// switching between two calls in the call status list, the picker while presence is unknown, and
// the picker asked for again while it runs. Calls Parlino did not start (from Skype's own window,
// answered by Skype at once) are found in the call status list and ended from the main window, and
// one placed in Skype's window while the user's call waits is not taken for it; a call that fails
// before it is placed and one the callee refuses are told as such.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

constexpr int kChoosePartner = 1117;
constexpr int kCallButton = 1053;
constexpr int kHoldButton = 1001;
constexpr int kPartnerName = 1135;
constexpr int kCallStatus = 1137;
constexpr int kList = 1003;
constexpr int kSelect = 1044;
constexpr int kCallStatusListCommand = 32841;
constexpr int kUseDisplayNamesCommand = 32803;

// A Skype without video, so that a call in progress reads "通話中" alone, and which answers the
// CALL inside its send.
constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "video-default VIDEO_NONE\n"
    "habit late-call-answers off\n"
    "status ONLINE\n"
    "remove-contact echo123\n"
    "contact hanako.sato ONLINE 佐藤 花子\n"
    "contact ichiro.suzuki ONLINE 鈴木 一郎\n"
    "contact keiko.ito UNKNOWN 伊藤 恵子\n"
    "on-call hanako.sato ring 1 answer 3\n"
    "on-call ichiro.suzuki ring 0.5 answer 1\n";

using Rows = std::vector<std::vector<std::string>>;

class CallsTest : public E2eTest {
 protected:
  // Parlino attached to the simulator and ready to call; its main window.
  HWND Start() { return StartAttachedToWorld(kWorld, parlino_); }

  // The picker opened from the main window, once it lists the three contacts.
  HWND OpenPicker(HWND main) {
    PressButton(main, kChoosePartner);
    HWND picker = WaitForWindow(parlino_, "通話先の選択");
    if (picker == nullptr)
      return nullptr;
    EXPECT_TRUE(WaitUntil([&] { return ListViewRows(Control(picker, kList)).size() == 3; }))
        << ::testing::PrintToString(ListViewRows(Control(picker, kList)));
    return picker;
  }

  // Chooses the contact shown as `shown` and waits for the picker to close.
  void Choose(HWND main, const std::string& shown) {
    HWND picker = OpenPicker(main);
    ASSERT_NE(picker, nullptr) << "no picker";
    const Rows rows = ListViewRows(Control(picker, kList));
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const auto& cells) { return cells[0] == shown; });
    ASSERT_NE(row, rows.end()) << ::testing::PrintToString(rows);
    ASSERT_TRUE(SelectListViewRow(Control(picker, kList), static_cast<int>(row - rows.begin())));
    PressButton(picker, kSelect);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(picker); })) << "the picker stayed open";
    EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kPartnerName) == shown; }));
  }

  // Parlino started, shown in a call with the contact shown as `shown`; its main window, or
  // nullptr (the failure is reported).
  HWND StartInCallWith(const std::string& shown) {
    HWND main = Start();
    if (main == nullptr) {
      ADD_FAILURE() << "Parlino did not attach";
      return nullptr;
    }
    Choose(main, shown);
    PressButton(main, kCallButton);
    if (!StatusBecomes(main, "通話中")) {
      ADD_FAILURE() << "no call: " << ::testing::PrintToString(seen_);
      return nullptr;
    }
    return main;
  }

  // Waits until the call status field reads status, collecting what it read on the way.
  bool StatusBecomes(HWND main, const std::string& status) {
    return WaitUntil([&] {
      const std::string now = ControlText(main, kCallStatus);
      if (seen_.empty() || seen_.back() != now)
        seen_.push_back(now);
      return now == status;
    });
  }

  bool Heard(const std::string& text) {
    return WaitUntil([&] {
      const std::vector<std::string> lines = ReadTranscript(TranscriptPath());
      return std::find(lines.begin(), lines.end(), "SPEAK " + text) != lines.end();
    });
  }

  std::vector<std::string> SimCommands(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : ReadSimLog(SimLogPath())) {
      if (line.rfind(prefix, 0) == 0)
        found.push_back(line);
    }
    return found;
  }

  // The call status list once it shows rows, the row of shown chosen; waits for the list to
  // close and the main window to show that call.
  void ChooseInCallStatusList(HWND main, const Rows& rows, const std::string& shown) {
    SendMenuCommand(main, kCallStatusListCommand);
    HWND list = WaitForWindow(parlino_, "Parlino - 通話状態一覧");
    ASSERT_NE(list, nullptr) << "no call status list";
    ASSERT_TRUE(WaitUntil([&] { return ListViewRows(Control(list, kList)) == rows; }))
        << ::testing::PrintToString(ListViewRows(Control(list, kList)));
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const auto& cells) { return cells[0] == shown; });
    ASSERT_TRUE(SelectListViewRow(Control(list, kList), static_cast<int>(row - rows.begin())));
    PressButton(list, kSelect);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(list); }));
    EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kPartnerName) == shown; }));
  }

  // The call shown is ended with the call button: one FINISHED for its call id, and the end is
  // shown and told.
  void EndTheShownCall(HWND main, const std::string& callId) {
    EXPECT_EQ(ControlText(main, kCallButton), "通話終了(&E)");
    PressButton(main, kCallButton);
    EXPECT_TRUE(StatusBecomes(main, "通話終了")) << ::testing::PrintToString(seen_);
    EXPECT_TRUE(Heard("通話が終了しました"));
    EXPECT_EQ(SimCommands("SET CALL "),
              std::vector<std::string>{"SET CALL " + callId + " STATUS FINISHED"});
    EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kCallButton) == "通話開始(&G)"; }));
  }

  // The id of the one call Parlino asked Skype about.
  std::string AskedCallId() {
    std::string id;
    EXPECT_TRUE(WaitUntil([&] {
      const std::vector<std::string> asked = SimCommands("GET CALL ");
      if (asked.empty())
        return false;
      id = asked.front().substr(9, asked.front().find(' ', 9) - 9);
      return true;
    }));
    return id;
  }

  StartedProcess parlino_;
  std::vector<std::string> seen_;
};

TEST_F(CallsTest, ChooseCallHoldResumeAndHangUp) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);

  Choose(main, "佐藤 花子");
  EXPECT_EQ(ControlText(main, kCallStatus), "停止");
  EXPECT_EQ(ControlText(main, kCallButton), "通話開始(&G)");

  PressButton(main, kCallButton);
  ASSERT_TRUE(StatusBecomes(main, "通話中")) << ::testing::PrintToString(seen_);
  EXPECT_EQ(seen_, (std::vector<std::string>{"停止", "接続中", "呼出中", "通話中"}));
  EXPECT_EQ(SimCommands("CALL "), std::vector<std::string>{"CALL hanako.sato"});
  EXPECT_EQ(ControlText(main, kCallButton), "通話終了(&E)");
  EXPECT_EQ(ControlText(main, kHoldButton), "保留(&O)");
  EXPECT_TRUE(IsControlEnabled(main, kHoldButton));
  EXPECT_FALSE(IsControlEnabled(main, kChoosePartner));

  PressButton(main, kHoldButton);
  EXPECT_TRUE(StatusBecomes(main, "保留"));
  EXPECT_TRUE(Heard("保留状態になりました"));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kHoldButton) == "保留解除(&I)"; }));
  EXPECT_TRUE(IsControlEnabled(main, kChoosePartner));

  PressButton(main, kHoldButton);
  EXPECT_TRUE(StatusBecomes(main, "通話中"));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kHoldButton) == "保留(&O)"; }));

  PressButton(main, kCallButton);
  EXPECT_TRUE(StatusBecomes(main, "通話終了"));
  EXPECT_TRUE(Heard("通話が終了しました"));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kCallButton) == "通話開始(&G)"; }));
  const std::vector<std::string> sets = SimCommands("SET CALL ");
  ASSERT_EQ(sets.size(), 3u) << ::testing::PrintToString(sets);
  EXPECT_TRUE(sets[0].ends_with(" STATUS ONHOLD"));
  EXPECT_TRUE(sets[1].ends_with(" STATUS INPROGRESS"));
  EXPECT_TRUE(sets[2].ends_with(" STATUS FINISHED"));
  EXPECT_TRUE(FindMessageBoxes(parlino_.id).empty());
}

// During a call, Alt+F opens the File menu as in every Windows program; it never presses the
// call button, whose end form has a key of its own.
TEST_F(CallsTest, AltFDuringACallOpensTheFileMenuAndTheCallGoesOn) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = StartInCallWith("佐藤 花子");
  ASSERT_NE(main, nullptr);

  HWND focused = FocusedControl(main);
  PressAltKey(focused != nullptr ? focused : main, 'f');
  const WindowQuery menus{parlino_.id, "#32768", "", true};
  EXPECT_TRUE(WaitUntil([&] { return !FindTopLevelWindows(menus).empty(); }))
      << "no menu opened; the buttons: " << ControlText(main, kCallButton);
  for (int level = 0; level < 2 && !FindTopLevelWindows(menus).empty(); ++level) {
    PressKey(main, VK_ESCAPE);
    WaitUntil([&] { return FindTopLevelWindows(menus).empty(); }, std::chrono::milliseconds(2000));
  }
  EXPECT_TRUE(SimCommands("SET CALL ").empty())
      << ::testing::PrintToString(SimCommands("SET CALL "));
  EXPECT_EQ(ControlText(main, kCallStatus), "通話中");
  EXPECT_EQ(ControlText(main, kCallButton), "通話終了(&E)");
}

// The second press comes before Skype reports the call ROUTING: the call is ended as soon as
// its id is known, and the callee's phone stops ringing.
TEST_F(CallsTest, EndPressedBeforeRoutingEndsTheCall) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  Choose(main, "佐藤 花子");

  PressButton(main, kCallButton);
  PressButton(main, kCallButton);
  ASSERT_TRUE(StatusBecomes(main, "通話終了")) << ::testing::PrintToString(seen_);
  const std::vector<std::string> sets = SimCommands("SET CALL ");
  ASSERT_EQ(sets.size(), 1u) << ::testing::PrintToString(sets);
  EXPECT_TRUE(sets[0].ends_with(" STATUS FINISHED"));
  EXPECT_NE(sets[0], "SET CALL 0 STATUS FINISHED");
  // Past the moment hanako would have answered, the call stays ended.
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  EXPECT_EQ(ControlText(main, kCallStatus), "通話終了");
  EXPECT_EQ(ControlText(main, kCallButton), "通話開始(&G)");
  EXPECT_EQ(std::count(seen_.begin(), seen_.end(), "通話中"), 0);
}

// hanako held, ichiro in progress: the call status list makes hanako's call the one shown; her
// resume is refused while ichiro's call runs.
TEST_F(CallsTest, TwoCallsSwitchedInTheCallStatusList) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = StartInCallWith("佐藤 花子");
  ASSERT_NE(main, nullptr);
  PressButton(main, kHoldButton);
  ASSERT_TRUE(StatusBecomes(main, "保留"));

  Choose(main, "鈴木 一郎");
  PressButton(main, kCallButton);
  ASSERT_TRUE(StatusBecomes(main, "通話中")) << ::testing::PrintToString(seen_);

  SendMenuCommand(main, kCallStatusListCommand);
  HWND list = WaitForWindow(parlino_, "Parlino - 通話状態一覧");
  ASSERT_NE(list, nullptr) << "no call status list";
  const Rows expected = {{"佐藤 花子", "保留"}, {"鈴木 一郎", "通話中"}};
  ASSERT_TRUE(WaitUntil([&] { return ListViewRows(Control(list, kList)) == expected; }))
      << ::testing::PrintToString(ListViewRows(Control(list, kList)));
  ASSERT_TRUE(SelectListViewRow(Control(list, kList), 0));
  PressButton(list, kSelect);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(list); }));

  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kPartnerName) == "佐藤 花子"; }));
  EXPECT_EQ(ControlText(main, kCallStatus), "保留");
  EXPECT_EQ(ControlText(main, kHoldButton), "保留解除(&I)");

  PressButton(main, kHoldButton);
  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox(parlino_.id, "エラー")).has_value(); }));
  EXPECT_EQ(box->text, "通話中、着信中は保留解除することはできません。(Error:CA006)");
  PressMessageBoxButton(box->window, IDOK);
  EXPECT_EQ(SimCommands("SET CALL ").size(), 1u) << "only hanako's hold went out";
}

// Opened while a presence is still unknown, the picker shows it as being checked, follows the
// answers that arrive while it is open, and its display-name option is saved.
TEST_F(CallsTest, PickerWhilePresenceIsUnknown) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  HWND picker = OpenPicker(main);
  ASSERT_NE(picker, nullptr);
  HWND listView = Control(picker, kList);
  const Rows checking = {
      {"佐藤 花子", "オンライン"}, {"鈴木 一郎", "オンライン"}, {"伊藤 恵子", "確認中"}};
  EXPECT_TRUE(WaitUntil([&] { return ListViewRows(listView) == checking; }))
      << ::testing::PrintToString(ListViewRows(listView));

  ASSERT_TRUE(SelectListViewRow(listView, 2));
  ASSERT_TRUE(SendSimControl("presence keiko.ito AWAY"));
  const Rows answered = {
      {"佐藤 花子", "オンライン"}, {"鈴木 一郎", "オンライン"}, {"伊藤 恵子", "一時退席中"}};
  EXPECT_TRUE(WaitUntil([&] { return ListViewRows(listView) == answered; }))
      << ::testing::PrintToString(ListViewRows(listView));
  EXPECT_EQ(ListViewSelection(listView), 2) << "the refill keeps the selection";

  SendMenuCommand(picker, kUseDisplayNamesCommand);
  EXPECT_TRUE(WaitUntil([&] { return ListViewRows(listView).at(0).at(0) == "hanako.sato"; }));
  PressButton(picker, IDCANCEL);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(picker); }));
  EXPECT_EQ(ControlText(main, kPartnerName), "") << "closing the picker chooses nobody";

  SendSysCommand(main, SC_CLOSE);
  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(
      WaitUntil([&] { return (box = FindMessageBox(parlino_.id, "Parlino終了")).has_value(); }));
  PressMessageBoxButton(box->window, IDYES);
  ASSERT_EQ(ProcessGroup::WaitForExit(parlino_, 10000), 0);
  const std::optional<std::string> ini = ReadFileBytes(InFolder(L"Parlino.ini"));
  ASSERT_TRUE(ini.has_value());
  EXPECT_NE(ini->find("ViewMode=0\r\n"), std::string::npos) << *ini;
}

// A click that reaches the main window's button while the picker runs above it (posted, as a
// screen reader's default action on the disabled window's button can) opens no second picker:
// the one open keeps working.
TEST_F(CallsTest, ThePickerAskedForAgainWhileItRunsStaysOne) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  HWND picker = OpenPicker(main);
  ASSERT_NE(picker, nullptr);
  ASSERT_FALSE(IsWindowEnabled(main));

  PressButton(main, kChoosePartner);
  PressButton(main, kChoosePartner);
  WindowQuery pickers;
  pickers.processId = parlino_.id;
  pickers.captionPrefix = "通話先の選択";
  // Both requests have been handled once a message sent after them is answered.
  DWORD_PTR answer = 0;
  ASSERT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer), 0);
  EXPECT_EQ(FindTopLevelWindows(pickers).size(), 1u);

  ASSERT_TRUE(SelectListViewRow(Control(picker, kList), 0));
  PressButton(picker, kSelect);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(picker); })) << "the picker stayed open";
  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kPartnerName) == "佐藤 花子"; }));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main) != FALSE; }));
  EXPECT_TRUE(FindTopLevelWindows(pickers).empty());
}

// The Skype user calls hanako from Skype's own window: the call is in the call status list;
// chosen there, it is shown, and the call button ends it.
TEST_F(CallsTest, ACallStartedInSkypesWindowIsListedShownAndEnded) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(SendSimControl("call-in-skype hanako.sato"));
  const std::string id = AskedCallId();
  ChooseInCallStatusList(main, {{"佐藤 花子", "通話中"}}, "佐藤 花子");
  EXPECT_EQ(ControlText(main, kCallStatus), "通話中");
  EndTheShownCall(main, id);
  EXPECT_TRUE(SimCommands("CALL ").empty());
  EXPECT_TRUE(FindMessageBoxes(parlino_.id).empty());
}

// While the user's call to hanako waits for Skype's late answer, the Skype user calls ichiro from
// Skype's own window, and that call routes first: the user's call is hanako's, shown and ended by
// the call button, and ichiro's call is listed as his and goes on.
TEST_F(CallsTest, ACallFromSkypesWindowWhileTheUsersCallWaitsIsNotTakenForIt) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(SendSimControl("habit late-call-answers on"));
  ASSERT_TRUE(SendSimControl("before-answer CALL call-in-skype ichiro.suzuki"));
  Choose(main, "佐藤 花子");
  PressButton(main, kCallButton);
  ASSERT_TRUE(StatusBecomes(main, "通話中")) << ::testing::PrintToString(seen_);
  EXPECT_EQ(ControlText(main, kPartnerName), "佐藤 花子");
  PressButton(main, kCallButton);
  EXPECT_TRUE(StatusBecomes(main, "通話終了")) << ::testing::PrintToString(seen_);
  EXPECT_EQ(SimCommands("SET CALL ").size(), 1u) << ::testing::PrintToString(SimCommands(""));
  ChooseInCallStatusList(main, {{"鈴木 一郎", "通話中"}}, "鈴木 一郎");
  EXPECT_EQ(ControlText(main, kCallStatus), "通話中");
  EXPECT_EQ(SimCommands("CALL "), std::vector<std::string>{"CALL hanako.sato"});
  EXPECT_TRUE(FindMessageBoxes(parlino_.id).empty());
}

// Skype answers hanako's call at once, before Parlino's first question about it is answered:
// the call in progress is listed, shown when chosen and ended by the call button.
TEST_F(CallsTest, ACallSkypeAnsweredAtOnceIsListedShownAndEnded) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(SendSimControl("auto-answer on"));
  ASSERT_TRUE(SendSimControl("incoming-call hanako.sato 60"));
  const std::string id = AskedCallId();
  ChooseInCallStatusList(main, {{"佐藤 花子", "通話中"}}, "佐藤 花子");
  EXPECT_EQ(ControlText(main, kCallStatus), "通話中");
  EndTheShownCall(main, id);
  EXPECT_TRUE(FindTopLevelWindows({parlino_.id, "", "Parlino - 着信一覧", true}).empty());
}

// keiko cannot be reached: Skype answers the CALL with UNPLACED, then FAILUREREASON and FAILED
// with no ROUTING. The failure is shown and told, and the next call goes out.
TEST_F(CallsTest, ACallThatFailsBeforeItIsPlacedEndsAndTheNextGoesOut) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(SendSimControl("habit unplaced-failures on"));
  Choose(main, "伊藤 恵子");
  PressButton(main, kCallButton);
  EXPECT_TRUE(StatusBecomes(main, "呼び出し失敗")) << ::testing::PrintToString(seen_);
  EXPECT_TRUE(Heard("呼び出しに失敗しました"));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kCallButton) == "通話開始(&G)"; }));

  Choose(main, "佐藤 花子");
  PressButton(main, kCallButton);
  ASSERT_TRUE(StatusBecomes(main, "通話中")) << ::testing::PrintToString(seen_);
  EXPECT_EQ(SimCommands("CALL "), (std::vector<std::string>{"CALL keiko.ito", "CALL hanako.sato"}));
  EXPECT_TRUE(FindMessageBoxes(parlino_.id).empty()) << "no CA003";
}

// ichiro refuses the user's call: Parlino tells that the other side refused it, not that an
// incoming call was refused here.
TEST_F(CallsTest, AnOutgoingCallTheCalleeRefusesIsToldAsRefusedByTheOtherSide) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(SendSimControl("on-call ichiro.suzuki ring 0.5 refuse 1.5"));
  Choose(main, "鈴木 一郎");
  PressButton(main, kCallButton);
  EXPECT_TRUE(Heard("鈴木 一郎さんが通話を拒否しました"));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(main, kCallButton) == "通話開始(&G)"; }));
  for (const std::string& line : ReadTranscript(TranscriptPath()))
    EXPECT_EQ(line.find("からの着信を応答拒否しました"), std::string::npos) << line;
}

}  // namespace
}  // namespace parlino::e2e

namespace parlino::e2e {
namespace {

// During a call the digit keys send keypad tones that Skype echoes, each said as sent; Ctrl+M
// switches the microphone and the state is said and shown, also when it is switched in Skype's
// own window.
TEST_F(CallsTest, KeypadTonesAndTheMicrophoneDuringACall) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  HWND main = StartInCallWith("佐藤 花子");
  ASSERT_NE(main, nullptr);
  const std::vector<std::string> calls = SimCommands("CALL ");
  ASSERT_EQ(calls.size(), 1u);

  SetForegroundWindow(main);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main; }));
  // The call status field takes the focus (its access key), as a user's Tab or Alt+U gives it.
  PressAltKey(main, 'u');
  ASSERT_TRUE(WaitUntil([&] { return FocusedControl(main) == Control(main, kCallStatus); }));
  HWND focused = FocusedControl(main);
  // A digit key as typed (the keyboard layout makes the character), then "#" and "*".
  PressKey(focused, '5');
  ASSERT_TRUE(WaitUntil([&] { return SimCommands("SET CALL ").size() == 1; }));
  PostMessageW(focused, WM_CHAR, '#', 0);
  PostMessageW(focused, WM_CHAR, '*', 0);
  ASSERT_TRUE(WaitUntil([&] { return SimCommands("SET CALL ").size() >= 3; }))
      << ::testing::PrintToString(SimCommands("SET CALL "));
  const std::vector<std::string> tones = SimCommands("SET CALL ");
  ASSERT_EQ(tones.size(), 3u);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    EXPECT_TRUE(tones[i].starts_with("SET CALL ")) << tones[i];
    EXPECT_TRUE(tones[i].ends_with(std::string(" DTMF ") + "5#*"[i])) << tones[i];
  }
  EXPECT_TRUE(Heard("5"));
  EXPECT_TRUE(Heard("シャープ"));
  EXPECT_TRUE(Heard("アスタリスク"));

  PressKeysTogether({VK_CONTROL, 'M'});  // Ctrl+M, to the window in front
  ASSERT_TRUE(WaitUntil([&] { return !SimCommands("SET MUTE").empty(); }));
  EXPECT_EQ(SimCommands("SET MUTE"), std::vector<std::string>{"SET MUTE ON"});
  EXPECT_TRUE(Heard("マイクをオフにしました"));
  EXPECT_TRUE(StatusBecomes(main, "通話中（マイクオフ）")) << ::testing::PrintToString(seen_);

  ASSERT_TRUE(SendSimControl("mute-in-skype off"));
  EXPECT_TRUE(Heard("マイクをオンにしました"));
  EXPECT_TRUE(StatusBecomes(main, "通話中")) << ::testing::PrintToString(seen_);

  ASSERT_TRUE(SendSimControl("refuse SET MUTE"));
  PressKeysTogether({VK_CONTROL, 'M'});  // Ctrl+M, to the window in front
  EXPECT_TRUE(Heard("マイクを切り替えられませんでした（SET: invalid WHAT）。"));
  EXPECT_EQ(ControlText(main, kCallStatus), "通話中");
}

}  // namespace
}  // namespace parlino::e2e
