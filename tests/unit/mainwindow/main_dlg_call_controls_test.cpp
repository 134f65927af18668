// The call controls of the main window with the real partner picker and call status list: each
// command's checks and error boxes, what it sends, and the entries it prepares.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;

constexpr const char* kCa001 = "電話を掛ける相手を選択してください。(Error:CA001)";
constexpr const char* kCa003 =
    "通話中、着信中は他の人に電話を掛けることはできません。(Error:CA003)";
constexpr const char* kCa006 = "通話中、着信中は保留解除することはできません。(Error:CA006)";
constexpr const char* kCo002 = "通話中、着信中は会議を開始することはできません。(Error:CO002)";
constexpr const char* kCo003 = "会議時以外は開く事ができません。(Error:CO003)";

class CallControlsTest : public MainDlgTest {
 protected:
  void SetUp() override {
    StartAttached();
    fake.dialogs.ownerSurfaces[kMainWindow] = &surface;
    SkypeLink& link = *dlg.Link();
    link.friendList = {"alice", "bob", "echo123", "hanako"};
    link.friends["alice"] = Contact("Alice Liddell", "AWAY");
    link.friends["bob"] = Contact("Bob", "ONLINE");
    link.friends["echo123"] = Contact("Echo / Sound Test Service", "ONLINE");
    link.friends["hanako"] = Contact("佐藤 花子", "ONLINE");
    link.friendStatusesKnown = 1;
  }

  // Presses a button or menu command of the main window.
  void Press(int command) { dlg.OnCommand(command, command > 32000); }

  // Chooses name in the picker as the user does (its row, then select); returns whether the
  // picker was shown.
  bool Pick(const std::string& name) {
    const std::size_t before = fake.dialogs.modalRuns.size();
    fake.dialogs.onModal = [&](Dialog& dialog, FakeDialogSurface& window) {
      EXPECT_EQ(window.caption, "通話先の選択");
      if (duringPicker)
        std::exchange(duringPicker, {})();
      const Texts& names = dlg.Link()->friendList;
      const auto at = std::find(names.begin(), names.end(), name);
      window.ListSelect(1003, static_cast<int>(at - names.begin()));
      dialog.OnCommand(1044, false);
      return mb::kIdCancel;
    };
    Press(1117);
    return fake.dialogs.modalRuns.size() > before;
  }

  // The current partner called, and Skype has given the call id: ROUTING, then status.
  void CallUntil(const std::string& name, const std::string& callId,
                 const std::vector<std::string>& statuses) {
    ASSERT_TRUE(Pick(name));
    Press(1053);
    SkypeRoutes(callId, name);
    for (const std::string& status : statuses) {
      if (status == "ONHOLD")
        Press(32818);  // held by us
      Skype("CALL " + callId + " STATUS " + status);
    }
  }

  std::function<void()> duringPicker;
};

TEST_F(CallControlsTest, ChoosingAPartnerPreparesANewEntryAndGroup) {
  ASSERT_TRUE(Pick("hanako"));
  EXPECT_EQ(dlg.currentPartner, "hanako");
  const CallEntry& entry = dlg.BookForTests().Open("hanako");
  EXPECT_EQ(entry.participants[0], "hanako");
  EXPECT_EQ(entry.participantCount, 1);
  EXPECT_EQ(entry.displayName, "佐藤 花子");
  EXPECT_EQ(entry.groupKey, "1");
  EXPECT_EQ(entry.state, 0);
  const CallGroup& group = dlg.BookForTests().OpenGroup("1");
  EXPECT_EQ(group.members[0], "hanako");
  EXPECT_EQ(group.memberCount, 1);
  EXPECT_EQ(group.holdTogether, 1);
  EXPECT_EQ(Fields(), "taro | オンライン | 佐藤 花子 | オンライン | 停止 | 00:00:00");
  EXPECT_EQ(Buttons(), "1117:on 1053:通話開始(&G):on 1001::off 1002::off");
  EXPECT_TRUE(Sent().empty());

  ASSERT_TRUE(Pick("bob"));
  EXPECT_EQ(dlg.Book().Call("bob").groupKey, "2");
  EXPECT_EQ(dlg.Book().NextGroupKey(), "3");
}

TEST_F(CallControlsTest, EchoTestAccountIsShownByItsFixedNameAndCalledByItsSkypeName) {
  ASSERT_TRUE(Pick("echo123"));
  EXPECT_EQ(surface.Text(1135), "Skype通話音声テスト");
  Press(1053);
  EXPECT_EQ(Sent(), Texts{"CALL echo123"});
  EXPECT_EQ(Buttons(), "1117:on 1053:通話終了(&E):on 1001::off 1002::off");
}

TEST_F(CallControlsTest, ChoosingIsRefusedDuringACallOrWhileOneRingsIn) {
  for (int state : {1, 2, 3, 10}) {
    dlg.BookForTests().Open("alice").state = state;
    surface.messageBoxes.clear();
    EXPECT_FALSE(Pick("bob")) << state;
    EXPECT_EQ(BoxTexts(), Texts{kCa003}) << state;
    EXPECT_EQ(surface.messageBoxes[0].caption, "エラー");
    EXPECT_EQ(surface.messageBoxes[0].flags, mb::kIconError);
  }
  dlg.BookForTests().Open("alice").state = 4;  // a held call leaves the line free
  EXPECT_TRUE(Pick("bob"));
}

// Choosing the partner of a held call shows that call; its entry and group stay as they are.
TEST_F(CallControlsTest, ChoosingThePartnerOfAHeldCallShowsItUntouched) {
  CallUntil("bob", "12", {"INPROGRESS"});
  dlg.OnTimer(1);
  Press(32818);
  Skype("CALL 12 STATUS ONHOLD");
  ASSERT_TRUE(Pick("hanako"));
  const std::string next = dlg.Book().NextGroupKey();
  ASSERT_TRUE(Pick("bob"));
  EXPECT_EQ(dlg.currentPartner, "bob");
  EXPECT_EQ(dlg.Book().Call("bob").callId, "12");
  EXPECT_EQ(dlg.Book().Call("bob").groupKey, "1");
  EXPECT_EQ(dlg.Book().NextGroupKey(), next);
  EXPECT_EQ(Fields(), "taro | オンライン | Bob | オンライン | 保留 | 00:00:01");
  EXPECT_EQ(Buttons(), "1117:on 1053:通話終了(&E):on 1001:保留解除(&I):on 1002::off");
}

// A call that rings in while the picker is open is not prepared over once it returns.
TEST_F(CallControlsTest, ACallRingingInWhileThePickerIsOpenIsNotOverwritten) {
  duringPicker = [&] {
    dlg.BookForTests().Open("bob").callId = "31";
    dlg.SetCallState("bob", 10);
  };
  ASSERT_TRUE(Pick("bob"));
  EXPECT_EQ(BoxTexts(), Texts{kCa003});
  EXPECT_EQ(dlg.Book().Call("bob").state, 10);
  EXPECT_EQ(dlg.Book().Call("bob").callId, "31");
  EXPECT_EQ(dlg.currentPartner, "-");
  EXPECT_EQ(dlg.Book().NextGroupKey(), "1");
}

TEST_F(CallControlsTest, StartPressRightAfterStartUpShowsCa001) {
  dlg.callButtonStarts = 1;
  Press(1053);
  Press(32822);
  EXPECT_EQ(BoxTexts(), (Texts{kCa001, kCa001}));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(CallControlsTest, StartPressDuringAnotherCallShowsCa003) {
  ASSERT_TRUE(Pick("bob"));
  dlg.BookForTests().Open("alice").state = 1;
  Press(1053);
  EXPECT_EQ(BoxTexts(), Texts{kCa003});
  EXPECT_TRUE(Sent().empty());
}

// The whole call as the user makes it: each step's fields, buttons and speech.
TEST_F(CallControlsTest, CallHoldResumeAndHangUp) {
  ASSERT_TRUE(Pick("hanako"));
  Press(1053);
  EXPECT_EQ(Sent(), Texts{"CALL hanako"});
  SkypeRoutes("101", "hanako");
  EXPECT_EQ(Sent(), Texts{"GET CALL 101 PARTNER_HANDLE"});
  EXPECT_EQ(Fields(), "taro | オンライン | 佐藤 花子 | オンライン | 接続中 | 00:00:00");
  Skype("CALL 101 STATUS RINGING");
  EXPECT_EQ(surface.Text(1137), "呼出中");
  Skype("CALL 101 STATUS INPROGRESS");
  EXPECT_EQ(Buttons(), "1117:off 1053:通話終了(&E):on 1001:保留(&O):on 1002::off");
  EXPECT_EQ(Spoken(), (Texts{"呼び出しています", "佐藤 花子さんと通話中です"}));

  Press(1001);
  EXPECT_EQ(Sent(), Texts{"SET CALL 101 STATUS ONHOLD"});
  Skype("CALL 101 STATUS ONHOLD");
  EXPECT_EQ(surface.Text(1137), "保留");
  EXPECT_EQ(Spoken(), Texts{"保留状態になりました"});  // once, by the state shown
  EXPECT_EQ(Buttons(), "1117:on 1053:通話終了(&E):on 1001:保留解除(&I):on 1002::off");

  Press(1001);
  EXPECT_EQ(Sent(), Texts{"SET CALL 101 STATUS INPROGRESS"});
  Skype("CALL 101 STATUS INPROGRESS");
  Press(32818);
  Press(32819);  // refused: the call is in progress
  EXPECT_EQ(Sent(), Texts{"SET CALL 101 STATUS ONHOLD"});
  EXPECT_EQ(BoxTexts(), Texts{kCa006});

  Press(1053);
  EXPECT_EQ(Sent(), Texts{"SET CALL 101 STATUS FINISHED"});
  Skype("CALL 101 STATUS FINISHED");
  EXPECT_EQ(Spoken(), (Texts{"保留を解除しました", "通話が終了しました"}));
  EXPECT_EQ(Buttons(), "1117:on 1053:通話開始(&G):on 1001:保留(&O):off 1002::off");

  Press(1053);  // the same partner again
  EXPECT_EQ(Sent(), Texts{"CALL hanako"});
}

// A start press while the entry is held by us resumes that call instead of calling again.
TEST_F(CallControlsTest, StartPressOnAHeldEntryResumesIt) {
  CallUntil("bob", "12", {"INPROGRESS", "ONHOLD"});
  Sent();
  dlg.UpdateCallButton(1);
  Press(1053);
  EXPECT_EQ(Sent(), Texts{"SET CALL 12 STATUS INPROGRESS"});
  EXPECT_EQ(dlg.callButtonStarts, 0);
}

// Ended before Skype gave the call an id: the call is ended as soon as its ROUTING arrives.
TEST_F(CallControlsTest, EndPressedBeforeRoutingEndsTheCallWhenItsIdArrives) {
  ASSERT_TRUE(Pick("bob"));
  Press(1053);
  Press(1053);
  EXPECT_EQ(Sent(), Texts{"CALL bob"}) << "no command for a call without an id";
  SkypeRoutes("55", "bob");
  EXPECT_EQ(Sent(), (Texts{"GET CALL 55 PARTNER_HANDLE", "SET CALL 55 STATUS FINISHED"}));
  Skype("CALL 55 STATUS FINISHED");
  EXPECT_EQ(dlg.Book().Call("bob").callId, "0");
  EXPECT_EQ(Buttons(), "1117:on 1053:通話開始(&G):on 1001:保留(&O):off 1002::off");

  // The next call with bob is not ended by the one before.
  Press(1053);
  SkypeRoutes("56", "bob");
  EXPECT_EQ(Sent(), (Texts{"CALL bob", "GET CALL 56 PARTNER_HANDLE"}));
}

// Ended before Skype gave the call an id, and the call fails before it is placed: the link has
// read its FAILED (inside the question about its partner) before the handler that binds the call
// runs, and the end is not sent to a call that is over.
TEST_F(CallControlsTest, AnEarlyEndIsNotSentToACallAlreadyOver) {
  ASSERT_TRUE(Pick("bob"));
  Press(1053);
  Press(1053);
  Answer("GET CALL 55 PARTNER_HANDLE",
         {"CALL 55 PARTNER_HANDLE bob", "CALL 55 FAILUREREASON 3", "CALL 55 STATUS FAILED"});
  Skype("CALL 55 STATUS UNPLACED");
  EXPECT_EQ(Sent(), (Texts{"CALL bob", "GET CALL 55 PARTNER_HANDLE"}));
  EXPECT_EQ(surface.Text(1137), "呼び出し失敗");
  EXPECT_EQ(dlg.callButtonStarts, 1);
}

// Skype answers the finish from inside the send, before the routing handler has returned.
TEST_F(CallControlsTest, EarlyEndSurvivesSkypeAnsweringInsideTheSend) {
  ASSERT_TRUE(Pick("bob"));
  Answer("SET CALL 55 STATUS FINISHED", {"CALL 55 STATUS FINISHED"});
  Press(1053);
  Press(1053);
  SkypeRoutes("55", "bob");
  EXPECT_EQ(dlg.Book().Call("bob").state, 0);
  EXPECT_EQ(dlg.Book().Call("bob").callId, "0");
  EXPECT_EQ(surface.Text(1137), "通話終了");
}

// An end press with no call at all (the call command was refused) puts the start form back.
TEST_F(CallControlsTest, EndPressWithoutAnyCallRestoresTheStartForm) {
  ASSERT_TRUE(Pick("bob"));
  Press(1053);
  dlg.Link()->pendingCall.active = 0;  // Skype refused the call
  Press(1053);
  EXPECT_EQ(Sent(), Texts{"CALL bob"});
  EXPECT_EQ(Buttons(), "1117:on 1053:通話開始(&G):on 1001::off 1002::off");
}

TEST_F(CallControlsTest, VideoCommandsSendForTheCurrentCall) {
  CallUntil("bob", "12", {"INPROGRESS"});
  Sent();
  Press(32889);
  Press(32890);
  Press(1002);
  dlg.BookForTests().Open("bob").videoSending = 1;
  Press(1002);
  EXPECT_EQ(Sent(), (Texts{"ALTER CALL 12 START_VIDEO_SEND", "ALTER CALL 12 STOP_VIDEO_SEND",
                           "ALTER CALL 12 START_VIDEO_SEND", "ALTER CALL 12 STOP_VIDEO_SEND"}));
}

// Two calls, one held: resuming it is refused while the other runs, allowed once it is held.
TEST_F(CallControlsTest, ResumeIsRefusedWhileAnotherCallIsActive) {
  CallUntil("bob", "12", {"INPROGRESS", "ONHOLD"});
  CallUntil("alice", "13", {"INPROGRESS"});
  Sent();
  dlg.currentPartner = "bob";
  Press(32819);
  EXPECT_EQ(BoxTexts(), Texts{kCa006});
  EXPECT_TRUE(Sent().empty());
  dlg.BookForTests().Open("alice").state = 4;
  Press(32819);
  EXPECT_EQ(Sent(), Texts{"SET CALL 12 STATUS INPROGRESS"});
}

// A conference of three as the participant dialog returns it: the entries, the group, the
// status window's inputs.
class ConferenceControlsTest : public CallControlsTest {
 protected:
  // The names are chosen once the dialog is open: each showing starts with none.
  void ChooseConference(const Texts& names) {
    fake.dialogs.onModal = [&](Dialog& dialog, FakeDialogSurface&) {
      shownDialogs.push_back(&dialog);
      if (&dialog != factory.conference)
        return mb::kIdCancel;
      factory.conference->Choose(names);
      return mb::kIdOk;
    };
    Press(32817);
  }
  // The conference placed, every leg with its call id, running.
  void Running(const Texts& names, const Texts& callIds) {
    ChooseConference(names);
    CallGroup& group = dlg.BookForTests().OpenGroup(dlg.BookForTests().Open(names[0]).groupKey);
    for (std::size_t i = 0; i < names.size(); ++i) {
      dlg.BookForTests().Open(names[i]).callId = callIds[i];
      dlg.BookForTests().Open(names[i]).state = 1;
      group.memberCallIds[i] = callIds[i];
    }
    group.active = 1;
    Clear();
  }
  std::vector<Dialog*> shownDialogs;
};

TEST_F(ConferenceControlsTest, SetUpPreparesEveryMemberAndOpensTheStatusWindow) {
  ChooseConference({"hanako", "alice", "bob"});
  EXPECT_EQ(dlg.currentPartner, "hanako");
  const CallEntry& first = dlg.BookForTests().Open("hanako");
  EXPECT_EQ(first.participantCount, 3);
  EXPECT_EQ(first.participants[1], "alice");
  EXPECT_EQ(first.participants[2], "bob");
  for (const std::string name : {"hanako", "alice", "bob"}) {
    EXPECT_EQ(dlg.Book().Call(name).isConference, 1) << name;
    EXPECT_EQ(dlg.Book().Call(name).groupKey, "1") << name;
  }
  EXPECT_EQ(dlg.Book().Call("alice").displayName, "Alice Liddell");
  const CallGroup& group = dlg.BookForTests().OpenGroup("1");
  EXPECT_EQ(group.memberCount, 3);
  EXPECT_EQ((Texts{group.members[0], group.members[1], group.members[2], group.members[3]}),
            (Texts{"hanako", "alice", "bob", ""}));
  EXPECT_EQ(dlg.Book().NextGroupKey(), "2");
  EXPECT_EQ(surface.Text(1135), "佐藤 花子(その他 2人)");
  EXPECT_EQ(Buttons(), "1117:on 1053:会議開始(&G):on 1001::off 1002::off");

  ASSERT_EQ(shownDialogs.size(), 2u);
  EXPECT_EQ(shownDialogs[1], factory.conferenceStatus);
  const ConferenceStatusInputs& in = factory.conferenceStatus->Inputs();
  EXPECT_EQ(in.partnerKey, "hanako");
  EXPECT_EQ(in.confGroupKey, "1");
  EXPECT_EQ(in.togetherFlag, 1);
  EXPECT_EQ(in.memberCount, 3);

  // The start press calls them all at once.
  Sent();
  Press(1053);
  EXPECT_EQ(Sent(), Texts{"CALL hanako, alice, bob"});
}

TEST_F(ConferenceControlsTest, SetUpIsRefusedDuringACallAndWhenOneStartedMeanwhile) {
  dlg.BookForTests().Open("dave").state = 10;
  ChooseConference({"hanako", "alice"});
  EXPECT_EQ(BoxTexts(), Texts{kCo002});
  EXPECT_TRUE(shownDialogs.empty());

  dlg.BookForTests().Open("dave").state = 0;
  surface.messageBoxes.clear();
  dlg.BookForTests().Open("alice").state =
      4;  // alice's call is held: she is not free for a conference
  ChooseConference({"hanako", "alice"});
  EXPECT_EQ(BoxTexts(), Texts{kCo002});
  EXPECT_EQ(dlg.Book().Call("alice").isConference, 0);
  EXPECT_EQ(dlg.Book().NextGroupKey(), "1");
}

TEST_F(ConferenceControlsTest, ConferenceStatusOutsideAConferenceShowsCo003) {
  Press(32848);
  ASSERT_TRUE(Pick("bob"));
  Press(32848);
  EXPECT_EQ(BoxTexts(), (Texts{kCo003, kCo003}));
}

// One finish per leg that has a call id, in the order of the partners' names; none after No.
TEST_F(ConferenceControlsTest, EndingAConferenceAsksThenEndsEveryLegWithAnId) {
  Running({"hanako", "alice", "bob"}, {"21", "22", "0"});
  dlg.callButtonStarts = 0;
  surface.messageBoxAnswers = {mb::kIdNo};
  Press(1053);
  ASSERT_EQ(surface.messageBoxes.size(), 1u);
  EXPECT_EQ(surface.messageBoxes[0].text, "会議を終了してよろしいですか？");
  EXPECT_EQ(surface.messageBoxes[0].caption, "会議終了");
  EXPECT_EQ(surface.messageBoxes[0].flags, mb::kYesNo | mb::kIconQuestion);
  EXPECT_TRUE(Sent().empty());

  surface.messageBoxAnswers = {mb::kIdYes};
  // The legs are reset while the finishes go out (Skype answering inside the send); each leg
  // is still ended.
  fake.transport.onSend = [&](const FakeSkypeTransport::Sent&) {
    for (const std::string name : {"hanako", "alice", "bob"})
      dlg.ResetCallEntry(name);
  };
  Press(32874);
  EXPECT_EQ(Sent(), (Texts{"SET CALL 22 STATUS FINISHED", "SET CALL 21 STATUS FINISHED"}));
}

TEST_F(ConferenceControlsTest, HoldAndResumeTogetherActOnEveryMemberCall) {
  Running({"hanako", "alice", "bob"}, {"21", "22", "23"});
  Press(32818);
  EXPECT_EQ(Sent(), (Texts{"SET CALL 21 STATUS ONHOLD", "SET CALL 22 STATUS ONHOLD",
                           "SET CALL 23 STATUS ONHOLD"}));
  Press(32819);
  EXPECT_EQ(BoxTexts(), Texts{kCa006}) << "the legs still run";
  for (const std::string name : {"hanako", "alice", "bob"})
    dlg.BookForTests().Open(name).state = 4;
  Press(32819);
  EXPECT_EQ(Sent(), (Texts{"SET CALL 21 STATUS INPROGRESS", "SET CALL 22 STATUS INPROGRESS",
                           "SET CALL 23 STATUS INPROGRESS"}));
}

// Without holding together, only this leg is resumed, and only while no call of another
// group is active (after a box naming that call's partner).
TEST_F(ConferenceControlsTest, ResumeOfOneLegChecksTheOtherGroups) {
  Running({"hanako", "alice"}, {"21", "22"});
  dlg.BookForTests().OpenGroup("1").holdTogether = 0;
  dlg.BookForTests().Open("hanako").state = 4;
  dlg.BookForTests().Open("dave").state = 1;
  dlg.BookForTests().Open("dave").groupKey = "7";
  Press(32819);
  EXPECT_EQ(BoxTexts(), (Texts{"dave", kCa006}));
  EXPECT_EQ(surface.messageBoxes[0].caption, "Parlino");
  EXPECT_TRUE(Sent().empty());
  dlg.BookForTests().Open("dave").state = 4;
  Press(32819);
  EXPECT_EQ(Sent(), Texts{"SET CALL 21 STATUS INPROGRESS"});
}

// Two calls, one held: the list switches the main window to the chosen one.
TEST_F(CallControlsTest, CallStatusListSwitchesTheShownCall) {
  CallUntil("bob", "12", {"INPROGRESS"});
  dlg.OnTimer(1);
  Press(32818);
  Skype("CALL 12 STATUS ONHOLD");
  CallUntil("alice", "13", {"INPROGRESS"});
  EXPECT_EQ(dlg.currentPartner, "alice");
  fake.dialogs.onModal = [&](Dialog& dialog, FakeDialogSurface& window) {
    EXPECT_EQ(window.ListCell(1003, 0, 0) + "," + window.ListCell(1003, 1, 0), "Alice Liddell,Bob");
    EXPECT_EQ(window.ListCell(1003, 1, 1), "保留");
    window.ListSelect(1003, 1);
    dialog.OnCommand(1044, false);
    return mb::kIdCancel;
  };
  Press(32841);
  EXPECT_EQ(dlg.currentPartner, "bob");
  EXPECT_EQ(Fields(), "taro | オンライン | Bob | オンライン | 保留 | 00:00:01");
  EXPECT_EQ(Buttons(), "1117:on 1053:通話終了(&E):on 1001:保留解除(&I):on 1002::off");
  Press(32819);
  EXPECT_EQ(BoxTexts(), Texts{kCa006}) << "alice's call still runs";
}

// The picker's display-name option is the main window's too.
TEST_F(CallControlsTest, PickerOptionMarksAreMirroredInTheMainMenu) {
  surface.CheckMenuItem(32803, dlg.Settings()->ViewMode == 1);
  const bool before = surface.IsMenuItemChecked(32803);
  fake.dialogs.onModal = [&](Dialog& dialog, FakeDialogSurface&) {
    dialog.OnCommand(32803, true);
    return mb::kIdCancel;
  };
  Press(1117);
  EXPECT_NE(surface.IsMenuItemChecked(32803), before);
  EXPECT_EQ(dlg.Settings()->ViewMode, before ? 0 : 1);
}

// A contact name that Skype would read as more than one name is never called.
TEST_F(CallControlsTest, NamesThatAreNotOneSkypeNameAreNotCalled) {
  const std::string oddNames[] = {"evil, echo123", "two words", std::string("cut\0off", 7)};
  for (const std::string& name : oddNames) {
    dlg.Link()->friendList = {name};
    ASSERT_TRUE(Pick(name));
    EXPECT_EQ(dlg.currentPartner, name);
    surface.messageBoxes.clear();
    Press(1053);
    EXPECT_EQ(BoxTexts(), Texts{kCa001}) << name;
    EXPECT_TRUE(Sent().empty()) << name;
  }
  const std::string longName(3000, 'k');
  dlg.Link()->friendList = {longName};
  ASSERT_TRUE(Pick(longName));
  EXPECT_EQ(surface.Text(1135), longName);
}

// The picker's other two modes, from the main window's menu: a chat opened with the chosen
// partner, and Skype's file transfer opened for the chosen recipient and brought to the front.
TEST_F(CallControlsTest, ChatPartnerAndFileTransferRecipientAreChosenInThePicker) {
  const auto choose = [&](int command, const std::string& caption, const std::string& name) {
    std::vector<std::string> captions;
    fake.dialogs.onModal = [&](Dialog& dialog, FakeDialogSurface& window) {
      captions.push_back(window.caption);
      if (window.caption != caption)
        return mb::kIdCancel;  // the chat window that follows
      const Texts& names = dlg.Link()->friendList;
      const auto at = std::find(names.begin(), names.end(), name);
      window.ListSelect(1003, static_cast<int>(at - names.begin()));
      dialog.OnCommand(1044, false);
      return mb::kIdCancel;
    };
    Press(command);
    return captions;
  };

  EXPECT_EQ(choose(32919, "チャット相手の選択", "bob").front(), "チャット相手の選択");
  ASSERT_EQ(fake.dialogs.modalRuns.size(), 2u);
  EXPECT_EQ(fake.dialogs.modalRuns[1].dialog, factory.chat);
  EXPECT_EQ(factory.chat->pendingPartner, "bob");

  const WindowHandle skypeMain = 0x5151;
  fake.system.windowsByClass["tSkMainForm.UnicodeClass"] = skypeMain;
  Sent();
  EXPECT_EQ(choose(32911, "ファイル転送相手の選択", "hanako"), Texts{"ファイル転送相手の選択"});
  EXPECT_EQ(Sent(), Texts{"OPEN FILETRANSFER hanako"});
  EXPECT_EQ(fake.system.forcedForeground, std::vector<WindowHandle>{skypeMain});

  // Closed without a choice: nothing is sent.
  fake.dialogs.onModal = [](Dialog&, FakeDialogSurface&) { return mb::kIdCancel; };
  Press(32911);
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace parlino::testing

namespace parlino::testing {
namespace {

// Ctrl+M asks Skype to switch the microphone; what is said and shown follows Skype's answer or
// notice (also one made in Skype's own window), and a refusal is told with Skype's reason.
TEST_F(CallControlsTest, CtrlMSwitchesTheMicrophoneAsSkypeAnswers) {
  constexpr int kM = 'M', kControl = 0x11;
  surface.heldKeys = {};
  EXPECT_FALSE(dlg.OnKeyDown(kM)) << "M alone is no command";
  surface.heldKeys = {kControl};
  EXPECT_TRUE(dlg.OnKeyDown(kM));
  EXPECT_EQ(Sent(), Texts{"SET MUTE ON"});
  Skype("MUTE ON");
  EXPECT_EQ(Spoken(), Texts{"マイクをオフにしました"});
  EXPECT_EQ(surface.Text(1137), "停止（マイクオフ）");

  ASSERT_TRUE(Pick("hanako"));
  Press(1053);
  SkypeRoutes("101", "hanako");
  Skype("CALL 101 STATUS INPROGRESS");
  EXPECT_EQ(surface.Text(1137), "通話中（マイクオフ）") << "the mark stays with every state";
  Spoken();
  Sent();

  EXPECT_TRUE(dlg.OnKeyDown(kM));
  EXPECT_EQ(Sent(), Texts{"SET MUTE OFF"});
  Skype("ERROR 18 SET: invalid WHAT");
  EXPECT_EQ(Spoken(), Texts{"マイクを切り替えられませんでした（SET: invalid WHAT）。"});
  EXPECT_EQ(surface.Text(1137), "通話中（マイクオフ）");

  Skype("MUTE OFF");  // switched in Skype's window, and told again
  Skype("MUTE OFF");
  EXPECT_EQ(Spoken(), Texts{"マイクをオンにしました"});
  EXPECT_EQ(surface.Text(1137), "通話中");
  dlg.OnHotKey(6);  // the key from any program
  EXPECT_EQ(Sent(), Texts{"SET MUTE ON"});
}

// During a call in progress the digits, "*" and "#" send tones for the call on show, each said as
// it goes; before the call is answered and after it ended they are left to the window.
TEST_F(CallControlsTest, KeypadTonesGoToTheCallInProgressOnShow) {
  EXPECT_FALSE(dlg.OnChar('1')) << "no call";
  ASSERT_TRUE(Pick("hanako"));
  Press(1053);
  SkypeRoutes("101", "hanako");
  Sent();
  EXPECT_FALSE(dlg.OnChar('1')) << "not answered yet";
  Skype("CALL 101 STATUS INPROGRESS");
  Spoken();
  for (const char key : std::string("0123456789*#"))
    EXPECT_TRUE(dlg.OnChar(key)) << key;
  EXPECT_FALSE(dlg.OnChar('a'));
  EXPECT_EQ(Sent(), (Texts{"SET CALL 101 DTMF 0", "SET CALL 101 DTMF 1", "SET CALL 101 DTMF 2",
                           "SET CALL 101 DTMF 3", "SET CALL 101 DTMF 4", "SET CALL 101 DTMF 5",
                           "SET CALL 101 DTMF 6", "SET CALL 101 DTMF 7", "SET CALL 101 DTMF 8",
                           "SET CALL 101 DTMF 9", "SET CALL 101 DTMF *", "SET CALL 101 DTMF #"}));
  EXPECT_EQ(Spoken(),
            (Texts{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "アスタリスク", "シャープ"}));
  // Echoes (transcript G) say nothing more; a refusal names the tone.
  Skype("SET CALL 101 DTMF 0");
  Skype("SET CALL 101 DTMF 1");
  Skype("ERROR 11 Invalid call id");
  // Told as a call's news, it cuts the tones' read-out short.
  EXPECT_EQ(Spoken(), (Texts{"<stop>", "2のトーンを送れませんでした（Invalid call id）。"}));

  // The call ends while the user types: the next digit is the window's again.
  Skype("CALL 101 STATUS FINISHED");
  Spoken();
  EXPECT_FALSE(dlg.OnChar('5'));
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace parlino::testing
