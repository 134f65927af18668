#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_settings.h"
#include "calls/ringing_dlg.h"
#include "fakes/fake_platform.h"
#include "skype/skype_link.h"

namespace parlino::testing {
namespace {

constexpr WindowHandle kMain = 0x4000;
constexpr int kList = 1003;
constexpr const char* kHoldQuestion = "現在の通話を保留にして着信しますか？";

// The incoming call list on fake seams. Its thread runs when the test says so; what the user
// does in the open list runs as that thread (fake.threads.onUiThread is false there), and every
// command sent while the list's thread, not the user-interface thread, was running is counted.
class RingingDlgTest : public ::testing::Test {
 protected:
  RingingDlgTest() {
    link.skypeWindow = 0x7777;
    fake.transport.onSend = [this](const FakeSkypeTransport::Sent&) {
      if (!fake.threads.onUiThread)
        ++sentOffUiThread;
    };
    fake.dialogs.onModal = [this](Dialog&, FakeDialogSurface& surface) {
      ++showings;
      if (user)
        user(surface);
      return mb::kIdCancel;
    };
  }
  ~RingingDlgTest() override { EXPECT_EQ(sentOffUiThread, 0); }

  CallEntry& Call(const std::string& name, const std::string& callId, int state,
                  const std::string& groupKey) {
    CallEntry& entry = calls[name];
    entry.callId = callId;
    entry.state = state;
    entry.participants[0] = name;
    entry.groupKey = groupKey;
    entry.participantCount = 1;
    return entry;
  }
  void Ring(const std::string& name, const std::string& callId, const std::string& groupKey) {
    Call(name, callId, call_state::kIncoming, groupKey);
  }

  // The call rings in: the list is presented and its thread runs with user acting in it.
  void ShowWith(std::function<void(FakeDialogSurface&)> acts) {
    user = std::move(acts);
    dlg.Present(kMain);
    fake.threads.RunThreads();
  }
  // Selects a row and presses a button of the open list, as its thread delivers them.
  void Press(FakeDialogSurface& surface, int row, int id) {
    surface.ListSelect(kList, row);
    dlg.OnCommand(id, false);
  }
  std::vector<std::string> TakeCommands() {
    std::vector<std::string> out = fake.transport.Commands();
    fake.transport.sent.clear();
    return out;
  }
  std::vector<std::string> Rows(const FakeDialogSurface& surface) const {
    std::vector<std::string> rows;
    for (const auto& cells : surface.lists.at(kList).rows)
      rows.push_back(cells.at(0) + "|" + cells.at(1));
    return rows;
  }

  FakePlatform fake;
  SkypeLink link{fake.transport, fake.system, [](std::string_view, std::string_view, unsigned) {},
                 kMain, 0};
  AppSettings settings;
  CallTable calls;
  GroupTable groups;
  CRingingDlg dlg{fake.platform, link, settings, calls, groups};
  std::function<void(FakeDialogSurface&)> user;
  int showings = 0;
  int sentOffUiThread = 0;
};

TEST_F(RingingDlgTest, OpensOnItsOwnThreadWithOneRowPerRingingCall) {
  Ring("bob", "31", "2");
  Ring("alice", "30", "1");
  Call("carol", "32", call_state::kInProgress, "3");
  Call("dave", "0", call_state::kIncoming, "4");  // no call id yet
  calls["-"];
  link.friends["alice"].fullName = "Alice Liddell";
  settings.ViewMode = 1;
  std::vector<std::string> rows;
  ShowWith([&](FakeDialogSurface& surface) {
    rows = Rows(surface);
    EXPECT_EQ(surface.lists[kList].columns, (std::vector<std::string>{"名前", "状態"}));
    EXPECT_EQ(surface.ListSelection(kList), 0);
    EXPECT_TRUE(surface.IsMenuItemChecked(32803));
    EXPECT_EQ(surface.timers[1], 3000u);
    EXPECT_EQ(surface.controls[kList].font, 1);
    EXPECT_EQ(surface.controls[1044].font, 3);
  });
  EXPECT_EQ(rows, (std::vector<std::string>{"Alice Liddell|着信中", "bob|着信中"}));
  ASSERT_EQ(fake.threads.threads.size(), 1u);
  EXPECT_EQ(fake.dialogs.modalRuns.at(0).owner, kMain);
  EXPECT_EQ(fake.threads.Unfinished(), 0);
}

TEST_F(RingingDlgTest, AConferenceRingingInSaysSoAndOfHowMany) {
  CallEntry& host = Call("alice", "30", call_state::kIncoming, "1");
  host.isConference = 1;
  host.participantCount = 3;
  std::vector<std::string> rows;
  ShowWith([&](FakeDialogSurface& surface) { rows = Rows(surface); });
  EXPECT_EQ(rows, (std::vector<std::string>{"alice|会議の着信（3人）"}));
}

TEST_F(RingingDlgTest, AFullNameOf51BytesIsListedByTheSkypeName) {
  Ring("kanji", "30", "1");
  Ring("short", "31", "2");
  settings.ViewMode = 1;
  link.friends["kanji"].fullName = std::string(16, 'x') + "漢字漢字漢字漢字漢字漢字漢字漢字漢字";
  link.friends["short"].fullName = std::string(14, 'y') + "漢字漢字漢字漢字漢字漢字漢字漢字漢字";
  std::vector<std::string> rows;
  ShowWith([&](FakeDialogSurface& surface) { rows = Rows(surface); });
  // 16 + 18 * 2 = 52 bytes in code page 932; 14 + 36 = 50 bytes is shown.
  EXPECT_EQ(rows,
            (std::vector<std::string>{"kanji|着信中", link.friends["short"].fullName + "|着信中"}));
}

TEST_F(RingingDlgTest, AnswerWithoutAnotherCallTakesTheChosenCallAndClosesWithOk) {
  Ring("alice", "30", "1");
  Ring("bob", "31", "2");
  Call("held", "20", call_state::kHeldByUs, "5");  // a held call is not active: no question
  int result = 0;
  fake.dialogs.onModal = [&](Dialog&, FakeDialogSurface& surface) {
    Press(surface, 1, 1044);
    result = surface.closed ? surface.closeResult : -1;
    EXPECT_TRUE(surface.messageBoxes.empty());
    return 0;
  };
  dlg.Present(kMain);
  fake.threads.RunThreads();
  EXPECT_EQ(TakeCommands(), std::vector<std::string>{"SET CALL 31 STATUS INPROGRESS"});
  EXPECT_EQ(result, mb::kIdOk);
}

TEST_F(RingingDlgTest, AnswerDuringAnotherCallAsksAndHoldsItFirst) {
  Ring("bob", "31", "2");
  Call("alice", "30", call_state::kInProgress, "1");
  for (const int answer : {mb::kIdNo, mb::kIdYes}) {
    bool closed = true;
    ShowWith([&](FakeDialogSurface& surface) {
      surface.messageBoxAnswers = {answer};
      Press(surface, 0, 1044);
      ASSERT_EQ(surface.messageBoxes.size(), 1u);
      EXPECT_EQ(surface.messageBoxes[0].text, kHoldQuestion);
      EXPECT_EQ(surface.messageBoxes[0].caption, "着信確認");
      EXPECT_EQ(surface.messageBoxes[0].flags, mb::kIconQuestion | mb::kYesNo);
      closed = surface.closed;
    });
    if (answer == mb::kIdNo) {
      EXPECT_TRUE(TakeCommands().empty());
      EXPECT_FALSE(closed);
    } else {
      EXPECT_EQ(TakeCommands(), (std::vector<std::string>{"SET CALL 30 STATUS ONHOLD",
                                                          "SET CALL 31 STATUS INPROGRESS"}));
      EXPECT_TRUE(closed);
    }
  }
}

// Inside the hold's send Skype reports the chosen call answered in its own window: it is not
// answered a second time.
TEST_F(RingingDlgTest, TheChosenCallMovedOnInsideTheHoldIsNotAnswered) {
  Ring("bob", "31", "2");
  Call("alice", "30", call_state::kInProgress, "1");
  fake.transport.onSend = [this](const FakeSkypeTransport::Sent& sent) {
    if (!fake.threads.onUiThread)
      ++sentOffUiThread;
    if (sent.bytes.starts_with("SET CALL 30 STATUS ONHOLD"))
      calls["bob"].state = call_state::kInProgress;
  };
  ShowWith([&](FakeDialogSurface& surface) {
    surface.messageBoxAnswers = {mb::kIdYes};
    Press(surface, 0, 1044);
  });
  EXPECT_EQ(TakeCommands(), std::vector<std::string>{"SET CALL 30 STATUS ONHOLD"});
}

TEST_F(RingingDlgTest, ACallInTheSameGroupIsAnsweredWithoutTheQuestion) {
  Call("alice", "30", call_state::kConnecting, "C7");
  Ring("bob", "31", "C7");
  ShowWith([&](FakeDialogSurface& surface) {
    Press(surface, 0, 32868);  // the menu's answer
    EXPECT_TRUE(surface.messageBoxes.empty());
  });
  EXPECT_EQ(TakeCommands(), std::vector<std::string>{"SET CALL 31 STATUS INPROGRESS"});
}

TEST_F(RingingDlgTest, AConferenceHeldTogetherIsHeldLegByLeg) {
  Call("alice", "30", call_state::kInProgress, "1").isConference = 1;
  Call("carol", "32", call_state::kInProgress, "1").isConference = 1;
  CallGroup& group = groups["1"];
  group.holdTogether = 1;
  group.memberCallIds[0] = "30";
  group.memberCallIds[1] = "32";
  Ring("bob", "31", "2");
  ShowWith([&](FakeDialogSurface& surface) {
    surface.messageBoxAnswers = {mb::kIdYes};
    Press(surface, 0, 1044);
  });
  EXPECT_EQ(TakeCommands(),
            (std::vector<std::string>{"SET CALL 30 STATUS ONHOLD", "SET CALL 32 STATUS ONHOLD",
                                      "SET CALL 31 STATUS INPROGRESS"}));
}

// While the question is open the caller may give up, or the call be answered elsewhere, or
// the active call end: the answer then acts on the table as it is after the question.
TEST_F(RingingDlgTest, TheAnswerChecksAgainAfterTheQuestion) {
  struct Case {
    const char* what;
    std::function<void(CallTable&)> meanwhile;
    std::vector<std::string> sent;
  };
  const std::vector<Case> cases = {
      {"the caller gave up", [](CallTable& t) { t["bob"].state = call_state::kIdle; }, {}},
      {"the caller's entry was reset", [](CallTable& t) { t["bob"].callId = "0"; }, {}},
      {"another call of the same partner rings", [](CallTable& t) { t["bob"].callId = "40"; }, {}},
      {"the partner has gone from the table", [](CallTable& t) { t.erase("bob"); }, {}},
      {"the active call ended",
       [](CallTable& t) { t["alice"].state = call_state::kIdle; },
       {"SET CALL 31 STATUS INPROGRESS"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    Call("alice", "30", call_state::kInProgress, "1");
    Ring("bob", "31", "2");
    ShowWith([&](FakeDialogSurface& surface) {
      surface.messageBoxAnswers = {mb::kIdYes};
      surface.onMessageBox = [&](const FakeDialogSurface::MessageBoxCall&) { c.meanwhile(calls); };
      Press(surface, 0, 1044);
    });
    EXPECT_EQ(TakeCommands(), c.sent) << c.what;
  }
}

// A call rings in while the list is open: the rows are rebuilt, and the user's Answer or Refuse
// runs inside the cross-thread send that refills the window, before it shows the new rows. The
// command acts on the caller the user saw chosen, not on the new row with the same number.
TEST_F(RingingDlgTest, AnswerOrRefuseDuringARefillTakesTheCallerTheUserSaw) {
  for (const int button : {1044, 1045}) {
    calls.clear();
    Ring("alice", "30", "1");
    Ring("bob", "31", "2");
    ShowWith([&](FakeDialogSurface& surface) {
      surface.ListSelect(kList, 1);  // bob
      bool pressed = false;
      surface.onListSetRows = [&](int) {
        if (!std::exchange(pressed, true))
          dlg.OnCommand(button, false);
      };
      Ring("aaron", "29", "3");
      fake.threads.RunOnUiThread([&] { dlg.Fill(); });
    });
    EXPECT_EQ(TakeCommands(),
              std::vector<std::string>{button == 1044 ? "SET CALL 31 STATUS INPROGRESS"
                                                      : "SET CALL 31 STATUS FINISHED"})
        << button;
  }
}

TEST_F(RingingDlgTest, RefuseSendsFinishedWithTheRefusalMarker) {
  Ring("alice", "30", "1");
  Ring("bob", "31", "2");
  int result = 0;
  ShowWith([&](FakeDialogSurface& surface) {
    Press(surface, 1, 1045);
    result = surface.closeResult;
  });
  EXPECT_EQ(TakeCommands(), std::vector<std::string>{"SET CALL 31 STATUS FINISHED"});
  EXPECT_EQ(link.calls["31"].purpose, 9001);
  EXPECT_EQ(result, mb::kIdCancel);
}

// The row was filled while the call rang; by the time Refuse is pressed Skype may have moved
// it on. Nothing is refused then; the list shows what rings now.
TEST_F(RingingDlgTest, RefuseActsOnlyOnACallThatStillRingsWithTheRowsId) {
  struct Case {
    const char* what;
    std::function<void(CallTable&)> meanwhile;
    std::vector<std::string> rowsAfter;
    bool closed;
  };
  const std::vector<Case> cases = {
      {"answered in Skype's window",
       [](CallTable& t) { t["bob"].state = call_state::kInProgress; },
       {},
       true},
      {"the caller gave up", [](CallTable& t) { t["bob"].state = call_state::kIdle; }, {}, true},
      {"another call of the same partner rings",
       [](CallTable& t) { t["bob"].callId = "40"; },
       {"bob|着信中"},
       false},
  };
  for (const Case& c : cases) {
    calls.clear();
    Ring("bob", "31", "2");
    std::vector<std::string> rows;
    bool closed = false;
    ShowWith([&](FakeDialogSurface& surface) {
      c.meanwhile(calls);
      Press(surface, 0, 1045);
      rows = Rows(surface);
      closed = surface.closed;
    });
    EXPECT_TRUE(TakeCommands().empty()) << c.what;
    EXPECT_EQ(rows, c.rowsAfter) << c.what;
    EXPECT_EQ(closed, c.closed) << c.what;
  }
}

TEST_F(RingingDlgTest, WithoutASelectionAnswerAndRefuseShowTheirErrorsAndStayOpen) {
  Ring("alice", "30", "1");
  ShowWith([&](FakeDialogSurface& surface) {
    surface.ListSelect(kList, -1);
    dlg.OnCommand(1044, false);
    dlg.OnCommand(32909, false);
    ASSERT_EQ(surface.messageBoxes.size(), 2u);
    EXPECT_EQ(surface.messageBoxes[0].text, "応答する相手を選択してください。(Error:CA007)");
    EXPECT_EQ(surface.messageBoxes[1].text, "応答拒否する相手を選択してください。(Error:CA009)");
    for (const auto& box : surface.messageBoxes) {
      EXPECT_EQ(box.caption, "エラー");
      EXPECT_EQ(box.flags, mb::kIconError | mb::kOk);
    }
    EXPECT_FALSE(surface.closed);
  });
  EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(RingingDlgTest, AltPageUpAnswersAndAltPageDownRefuses) {
  Ring("alice", "30", "1");
  ShowWith([&](FakeDialogSurface&) { EXPECT_TRUE(dlg.OnSysKeyDown(0x21)); });
  EXPECT_EQ(TakeCommands(), std::vector<std::string>{"SET CALL 30 STATUS INPROGRESS"});
  ShowWith([&](FakeDialogSurface&) {
    EXPECT_TRUE(dlg.OnSysKeyDown(0x22));
    EXPECT_FALSE(dlg.OnSysKeyDown(0x41));
  });
  EXPECT_EQ(TakeCommands(), std::vector<std::string>{"SET CALL 30 STATUS FINISHED"});
}

TEST_F(RingingDlgTest, TheTimerClosesTheListOnceNoCallRings) {
  Ring("alice", "30", "1");
  ShowWith([&](FakeDialogSurface& surface) {
    dlg.OnTimer(1);
    EXPECT_FALSE(surface.closed);
    calls["alice"].state = call_state::kIdle;
    dlg.OnTimer(1);
    EXPECT_TRUE(surface.closed);
    EXPECT_EQ(surface.closeResult, mb::kIdCancel);
    EXPECT_FALSE(surface.TimerRunning(1));
  });
}

TEST_F(RingingDlgTest, RefillsKeepTheRowIndexAndFallBackToTheLastRow) {
  Ring("a", "30", "1");
  Ring("b", "31", "2");
  Ring("c", "32", "3");
  ShowWith([&](FakeDialogSurface& surface) {
    surface.ListSelect(kList, 2);
    Ring("aa", "33", "4");
    dlg.Present(kMain);  // another call rings while the list is open: refilled, no new thread
    EXPECT_EQ(surface.ListRowCount(kList), 4);
    EXPECT_EQ(surface.ListSelection(kList), 2);
    calls.erase("c");
    calls.erase("b");
    dlg.Fill();
    EXPECT_EQ(surface.ListRowCount(kList), 2);
    EXPECT_EQ(surface.ListSelection(kList), 1);
  });
  EXPECT_EQ(fake.threads.threads.size(), 1u);
}

TEST_F(RingingDlgTest, TwoCallsBeforeTheWindowExistsStartOneThread) {
  Ring("alice", "30", "1");
  dlg.Present(kMain);
  Ring("bob", "31", "2");
  dlg.Present(kMain);
  EXPECT_EQ(fake.threads.threads.size(), 1u);
  std::vector<std::string> rows;
  user = [&](FakeDialogSurface& surface) { rows = Rows(surface); };
  fake.threads.RunThreads();
  EXPECT_EQ(rows, (std::vector<std::string>{"alice|着信中", "bob|着信中"}));
  EXPECT_EQ(showings, 1);  // both were shown by the first fill: the list is not shown again
}

TEST_F(RingingDlgTest, ACallRingingInWhileTheListClosesShowsItAgain) {
  Ring("alice", "30", "1");
  std::vector<std::vector<std::string>> shown;
  ShowWith([&](FakeDialogSurface& surface) {
    shown.push_back(Rows(surface));
    if (shown.size() > 1)
      return;
    calls["alice"].state = call_state::kIdle;
    dlg.OnTimer(1);  // closing...
    Ring("bob", "31", "2");
    dlg.Present(kMain);  // ...when bob rings
  });
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], std::vector<std::string>{"bob|着信中"});
  EXPECT_EQ(fake.threads.threads.size(), 1u);
  EXPECT_EQ(fake.threads.Unfinished(), 0);

  // A later call starts a new thread once the last one has ended (and been joined).
  dlg.Present(kMain);
  EXPECT_EQ(fake.threads.threads.size(), 2u);
  EXPECT_EQ(fake.threads.threads[0]->joins, 1);
}

// Joining the last showing's thread carries out what is sent to the user-interface thread
// meanwhile: another call presented from there waits for the one window being made, and a
// shutdown from there leaves no thread started after it.
TEST_F(RingingDlgTest, WhatTheJoinOfTheLastThreadCarriesOutStartsNoSecondThread) {
  Ring("alice", "30", "1");
  ShowWith([](FakeDialogSurface&) {});
  calls["alice"].state = call_state::kIdle;
  ASSERT_EQ(fake.threads.Unfinished(), 0);

  Ring("bob", "31", "2");
  fake.threads.duringJoin = [&] {
    Ring("carol", "32", "3");
    dlg.Present(kMain);
  };
  std::vector<std::vector<std::string>> shown;
  ShowWith([&](FakeDialogSurface& surface) { shown.push_back(Rows(surface)); });
  EXPECT_EQ(fake.threads.threads.size(), 2u);
  EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"bob|着信中", "carol|着信中"}}));
  EXPECT_EQ(fake.threads.Unfinished(), 0);

  Ring("dave", "33", "4");
  fake.threads.duringJoin = [&] { dlg.CloseAndJoin(); };
  dlg.Present(kMain);
  fake.threads.RunThreads();
  EXPECT_EQ(fake.threads.threads.size(), 2u);
  EXPECT_EQ(showings, 2);
}

TEST_F(RingingDlgTest, ClosedByTheUserItIsNotShownAgainForCallsAlreadyListed) {
  Ring("alice", "30", "1");
  ShowWith([&](FakeDialogSurface& surface) {
    dlg.OnCommand(2, false);
    EXPECT_TRUE(surface.closed);
  });
  EXPECT_EQ(showings, 1);
}

TEST_F(RingingDlgTest, ShutdownBeforeTheWindowExistsJoinsWithoutShowingIt) {
  Ring("alice", "30", "1");
  dlg.Present(kMain);
  dlg.CloseAndJoin();
  EXPECT_EQ(fake.threads.Unfinished(), 0);
  EXPECT_EQ(showings, 0);
  EXPECT_EQ(fake.dialogs.modalRuns.size(), 1u);  // the window was refused at its creation
  dlg.Present(kMain);                            // nothing is shown any more
  EXPECT_EQ(fake.threads.threads.size(), 1u);
}

TEST_F(RingingDlgTest, ShutdownUnderTheHoldQuestionEndsTheListAndSendsNothing) {
  Call("alice", "30", call_state::kInProgress, "1");
  Ring("bob", "31", "2");
  ShowWith([&](FakeDialogSurface& surface) {
    surface.messageBoxAnswers = {mb::kIdYes};
    surface.onMessageBox = [&](const FakeDialogSurface::MessageBoxCall&) { dlg.CloseAndJoin(); };
    Press(surface, 0, 1044);
    EXPECT_TRUE(surface.closed);
  });
  EXPECT_TRUE(fake.threads.threads.at(0)->quitAsked);
  EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(RingingDlgTest, UseDisplayNamesAndTheHeaderSort) {
  Ring("alice", "30", "1");
  link.friends["alice"].fullName = "Alice";
  link.friendList = {"b", "C", "a"};
  ShowWith([&](FakeDialogSurface& surface) {
    dlg.OnCommand(32803, false);
    EXPECT_EQ(settings.ViewMode, 1);
    EXPECT_TRUE(surface.IsMenuItemChecked(32803));
    EXPECT_TRUE(surface.ownerMenuChecks.at(32803));
    EXPECT_EQ(Rows(surface), std::vector<std::string>{"Alice|着信中"});

    dlg.OnListEvent(kList, ListEvent::kHeaderClicked, 1);  // only the name column sorts
    EXPECT_EQ(link.friendList, (std::vector<std::string>{"b", "C", "a"}));
    dlg.OnListEvent(kList, ListEvent::kHeaderClicked, 0);
    const std::vector<std::string> first = link.friendList;
    dlg.OnListEvent(kList, ListEvent::kHeaderClicked, 0);
    EXPECT_NE(first, link.friendList);
    EXPECT_TRUE((link.friendList == std::vector<std::string>{"C", "a", "b"}) ||
                (link.friendList == std::vector<std::string>{"b", "a", "C"}));
  });
}

TEST_F(RingingDlgTest, DisconnectionDisablesAnsweringAndRefusing) {
  Ring("alice", "30", "1");
  ShowWith([&](FakeDialogSurface& surface) {
    dlg.EnableSkypeFunctions(true);
    EXPECT_TRUE(surface.IsEnabled(1044));
    dlg.EnableSkypeFunctions(false);
    for (int id : {1003, 1044, 1045})
      EXPECT_FALSE(surface.IsEnabled(id)) << id;
    EXPECT_FALSE(surface.IsMenuItemEnabled(32868));
    EXPECT_FALSE(surface.IsMenuItemEnabled(32909));
    // The keys follow the buttons.
    EXPECT_TRUE(dlg.OnSysKeyDown(0x21));
    EXPECT_TRUE(dlg.OnSysKeyDown(0x22));
  });
  EXPECT_TRUE(TakeCommands().empty());
}

}  // namespace
}  // namespace parlino::testing
