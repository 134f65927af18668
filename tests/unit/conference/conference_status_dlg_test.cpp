// The conference status window through a fake window: rows by slot, the count and the time, the
// start and end modes, hold and resume, the error boxes, the read-out keys and the closing
// sequence on a fake clock (the window's timers fired by hand).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_settings.h"
#include "calltable/call_table.h"
#include "conference/conference_status_dlg.h"
#include "fakes/fake_platform.h"
#include "skype/skype_link.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;
constexpr WindowHandle kOwner = 0x4000;
constexpr int kCount = 1114;
constexpr int kTime = 1115;
// The one button serves both directions and changes its label, while start and end each have a
// menu item of their own. The tests pass false as OnCommand's second argument for this button and
// true for menu commands.
constexpr int kStartEnd = 1002;
constexpr int kStartCommand = 32878;
constexpr int kEndCommand = 32874;
constexpr int kHold = 32818;
constexpr int kResume = 32819;
constexpr int kVkControl = 0x11;
// Name and state labels are paired by position: index k in both arrays is member slot k. The ids
// do not run in sequence, so a row's label has to be looked up here and cannot be computed.
constexpr int kNameIds[] = {1065, 1056, 1058, 1066, 1068, 1073, 1077, 1079, 1081, 1083};
constexpr int kStateIds[] = {1069, 1057, 1059, 1067, 1070, 1074, 1078, 1080, 1082, 1084};
constexpr const char* kGroup = "7";

// Holds the window together with the tables it reads. A test fills them with Conference(), shows
// the window with Open(), then changes callTable or groupTable directly and calls
// RefreshConferenceStatus() or OnTimer() to bring the change onto the fake surface. Outgoing
// commands are checked through Sent(), message boxes and timers on the surface itself.
class ConferenceStatusDlgTest : public ::testing::Test {
 protected:
  ConferenceStatusDlgTest() {
    link.skypeWindow = 0x7777;
    settings.ViewMode = 1;
    // Stores the address of a member, which works because the constructor body runs after the
    // members are built.
    fake.dialogs.ownerSurfaces[kOwner] = &owner;
  }

  // A conference of this user in group kGroup: members in slot order, each "name:state:call id:
  // display name" (call id and display name optional).
  void Conference(const std::vector<std::string>& members, int holdTogether = 1) {
    CallGroup& group = groupTable[kGroup];
    // A second Conference() in one test starts from blank slots. Only the group is reset: call
    // entries of an earlier conference stay in callTable with their last state.
    group = CallGroup{};
    group.holdTogether = holdTogether;
    group.memberCount = static_cast<int>(members.size());
    for (std::size_t slot = 0; slot < members.size(); ++slot) {
      std::vector<std::string> parts;
      std::string rest = members[slot];
      // Splits at the first three colons at most, so a display name may itself contain colons.
      // "c:1:" gives "c", "1" and an empty rest, and the resize below adds the missing fourth
      // part. The size is tested before the search, which ends the loop once three parts are cut
      // off.
      for (std::size_t colon; parts.size() < 3 && (colon = rest.find(':')) != std::string::npos;
           rest = rest.substr(colon + 1))
        parts.push_back(rest.substr(0, colon));
      parts.push_back(rest);
      parts.resize(4);
      CallEntry& entry = callTable[parts[0]];
      entry.state = parts[1].empty() ? 0 : std::stoi(parts[1]);
      // A missing call id becomes "0" in the call entry but stays empty in the group's
      // memberCallIds below. Tests that depend on a leg without a call have to know which of the
      // two the window reads.
      entry.callId = parts[2].empty() ? "0" : parts[2];
      entry.displayName = parts[3];
      entry.groupKey = kGroup;
      entry.isConference = 1;
      entry.participants[0] = parts[0];
      // Slots are assigned by index without growing anything, so the list must not be longer than
      // the slots a CallGroup has.
      group.members[slot] = parts[0];
      group.memberCallIds[slot] = parts[2];
    }
    if (!members.empty())
      group.ownerKey = group.members[0];
  }

  // Shows the window with inputs taken from the tables as they are now. Both look-ups use
  // operator[], which adds what is missing, so Conference() has to come first, and a test that
  // wants a missing group must clear the table after this call.
  FakeDialogSurface& Open() {
    ConferenceStatusInputs inputs;
    const CallGroup& group = groupTable[kGroup];
    inputs.partnerKey = group.members[0];
    inputs.entryCallId = callTable[group.members[0]].callId;
    inputs.confGroupKey = kGroup;
    inputs.togetherFlag = group.holdTogether;
    inputs.memberCount = group.memberCount;
    window.SetInputs(inputs);
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
    // cannot be used in a function that returns one.
    EXPECT_TRUE(fake.dialogs.CreateModeless(window, kOwner, true));
    return *fake.dialogs.FakeSurfaceOf(window);
  }

  static std::vector<std::pair<std::string, std::string>> RowsOf(const FakeDialogSurface& s) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int k = 0; k < 10; ++k)
      rows.emplace_back(s.Text(kNameIds[k]), s.Text(kStateIds[k]));
    return rows;
  }

  // Takes the commands out of the transport, so each check sees just those sent since the previous
  // call. A test that skips it finds the earlier commands in its next comparison.
  std::vector<std::string> Sent() {
    std::vector<std::string> commands = fake.transport.Commands();
    fake.transport.sent.clear();
    return commands;
  }

  // The order of these members matters: link and announcer are built from parts of fake, and
  // window from nearly all of them. C++ constructs members in this order and destroys them in
  // reverse, so window goes first.
  FakePlatform fake;
  SkypeLink link{fake.transport, fake.system, [](auto, auto, auto) {}, kOwner, 0};
  AppSettings settings;
  CallTable callTable;
  GroupTable groupTable;
  FakeDialogSurface owner{kOwner};
  Announcer announcer{fake.speech, fake.system};
  CConferenceStatusDlg window{fake.platform, link, settings, callTable, groupTable, announcer};
};

TEST_F(ConferenceStatusDlgTest, RowsShowTheMembersBySlotAndTheCount) {
  Conference({"hanako:1:101:佐藤 花子", "echo123:2:102:Echo", "zed:3:103:"});
  FakeDialogSurface& s = Open();
  const auto rows = RowsOf(s);
  EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"佐藤 花子", "通話中"}));
  EXPECT_EQ(rows[1], (std::pair<std::string, std::string>{"Skype通話音声テスト", "接続中"}));
  EXPECT_EQ(rows[2], (std::pair<std::string, std::string>{"zed", "呼出中"}));
  for (int k = 3; k < 10; ++k)
    EXPECT_EQ(rows[k], (std::pair<std::string, std::string>{"", ""})) << "row " << k + 1;
  EXPECT_EQ(s.Text(kCount), "参加者： 3人");
  EXPECT_EQ(s.controls[kNameIds[0]].font, 4);
  EXPECT_EQ(s.controls[kStateIds[9]].font, 4);
  // The count, the time and the buttons in the shared label and button fonts, not the dialog's
  // small one.
  EXPECT_EQ(s.controls[kCount].font, 0);
  EXPECT_EQ(s.controls[kTime].font, 0);
  EXPECT_EQ(s.controls[kStartEnd].font, 3);
  EXPECT_EQ(s.controls[2].font, 3);
  EXPECT_TRUE(s.IsMenuItemChecked(32803));

  settings.ViewMode = 0;
  window.RefreshConferenceStatus();
  EXPECT_EQ(RowsOf(s)[0].first, "hanako");
  EXPECT_EQ(RowsOf(s)[1].first, "echo123");
}

TEST_F(ConferenceStatusDlgTest, StateTextsByCallState) {
  // The position in the list is the state number. 3 and 10 share a text, as do 7 and 9, and 11 is
  // the first number past the known states.
  const std::vector<std::string> expected = {"停止",   "通話中",         "接続中",   "呼出中",
                                             "保留",   "相手が応答保留", "通話終了", "呼び出し失敗",
                                             "取込中", "呼び出し失敗",   "呼出中",   "不明"};
  Conference({"a:0:101"});
  FakeDialogSurface& s = Open();
  for (int state = 0; state < static_cast<int>(expected.size()); ++state) {
    callTable["a"].state = state;
    window.RefreshConferenceStatus();
    EXPECT_EQ(s.Text(kStateIds[0]), expected[static_cast<std::size_t>(state)]) << state;
  }
  // A negative state must also end in the text for unknown, so a check against the upper bound
  // alone would not be enough.
  callTable["a"].state = -3;
  window.RefreshConferenceStatus();
  EXPECT_EQ(s.Text(kStateIds[0]), "不明");
}

// A display name is shown as Skype gave it: "&" stays (the labels draw no access keys), any
// length, any characters.
TEST_F(ConferenceStatusDlgTest, DisplayNamesAreShownAsSkypeGaveThem) {
  const std::string longName(300, 'x');
  Conference({"a:1:101:Tom & Jerry", "b:1:102:" + longName, "c:1:103:Ωmega 😀 김"});
  FakeDialogSurface& s = Open();
  EXPECT_EQ(RowsOf(s)[0].first, "Tom & Jerry");
  EXPECT_EQ(RowsOf(s)[1].first, longName);
  EXPECT_EQ(RowsOf(s)[2].first, "Ωmega 😀 김");
}

// Idle members: start mode, hold and resume grayed. A member in a call: end mode and the time.
TEST_F(ConferenceStatusDlgTest, ModesFollowTheMembersStates) {
  Conference({"a:0", "b:7", "c:0"});
  callTable["b"].state = 0;
  FakeDialogSurface& s = Open();
  EXPECT_EQ(s.Text(kStartEnd), "会議開始(&G)");
  EXPECT_TRUE(s.IsMenuItemEnabled(kStartCommand));
  EXPECT_FALSE(s.IsMenuItemEnabled(kEndCommand));
  EXPECT_FALSE(s.IsMenuItemEnabled(kHold));
  EXPECT_FALSE(s.IsMenuItemEnabled(kResume));
  EXPECT_FALSE(s.TimerRunning(1));

  callTable["b"].state = 7;
  window.RefreshConferenceStatus();
  EXPECT_EQ(s.Text(kStateIds[1]), "呼び出し失敗");
  EXPECT_EQ(s.Text(kStartEnd), "会議終了(&E)");
  EXPECT_FALSE(s.IsMenuItemEnabled(kStartCommand));
  EXPECT_TRUE(s.IsMenuItemEnabled(kEndCommand));
  EXPECT_FALSE(s.IsMenuItemEnabled(kHold)) << "no call in progress or held anywhere";
  EXPECT_FALSE(s.IsMenuItemEnabled(kResume));
  EXPECT_TRUE(s.TimerRunning(1));

  callTable["a"].state = 1;
  window.RefreshConferenceStatus();
  EXPECT_TRUE(s.IsMenuItemEnabled(kHold));
  EXPECT_FALSE(s.IsMenuItemEnabled(kResume));
  callTable["c"].state = 4;
  window.RefreshConferenceStatus();
  EXPECT_FALSE(s.IsMenuItemEnabled(kHold)) << "a member on hold";
  EXPECT_TRUE(s.IsMenuItemEnabled(kResume));
}

// The time label follows the group's seconds, which the main window advances. Refreshes more
// often than the tick do not put the tick off.
TEST_F(ConferenceStatusDlgTest, TheTimeRunsFromTheGroupsSeconds) {
  Conference({"a:1:101", "b:1:102"});
  FakeDialogSurface& s = Open();
  ASSERT_TRUE(s.TimerRunning(1));
  EXPECT_EQ(s.timers[1], 1000u);
  // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds, hence 01:02:05 below.
  groupTable[kGroup].elapsedSeconds = 3725;
  // Emptying the fake's record makes a repeated start visible: if the refresh set timer 1 again,
  // it would reappear here.
  s.timers.clear();
  window.RefreshConferenceStatus();
  EXPECT_FALSE(s.TimerRunning(1)) << "the running timer is not set again";
  window.OnTimer(1);
  EXPECT_EQ(s.Text(kTime), "会議時間： 01:02:05");
  EXPECT_EQ(window.Inputs().confSeconds, 3725);
}

TEST_F(ConferenceStatusDlgTest, StartPlacesTheConferenceCallWithTheMembers) {
  Conference({"hanako", "ichiro", "zed"});
  FakeDialogSurface& s = Open();
  s.timers.clear();
  window.OnCommand(kStartEnd, false);
  EXPECT_EQ(Sent(), (Texts{"CALL hanako, ichiro, zed"}));
  EXPECT_EQ(s.Text(kStartEnd), "会議終了(&E)");
  EXPECT_TRUE(s.IsMenuItemEnabled(kEndCommand));
  EXPECT_TRUE(s.TimerRunning(1));
  EXPECT_TRUE(s.messageBoxes.empty());
}

TEST_F(ConferenceStatusDlgTest, StartRefusesWithoutMembersOrWithoutAGroup) {
  struct Case {
    const char* what;
    int memberCount;
    bool group;
    const char* error;
  };
  const Case cases[] = {
      {"no members", 0, true, "会議参加者が選択されていません。(Error:CO004)"},
      {"count below zero", -2, true, "会議参加者が選択されていません。(Error:CO004)"},
      {"missing group", 2, false,
       "原因不明のエラーです。Parlinoを再起動してください。(Error:CO999)"},
  };
  for (const Case& c : cases) {
    groupTable.clear();
    callTable.clear();
    Conference({"a", "b"});
    FakeDialogSurface& s = Open();
    // This changes the window's own count and leaves the group's two members alone, which shows
    // that the refusal goes by the count. It is set after Open(), which passes the group's count.
    window.SetMemberCount(c.memberCount);
    // The count of 2 passes the first check, so this case reaches the look-up of the group.
    if (!c.group)
      groupTable.clear();
    for (int command : {kStartEnd, kStartCommand}) {
      s.messageBoxes.clear();
      window.OnCommand(command, command != kStartEnd);
      ASSERT_EQ(s.messageBoxes.size(), 1u) << c.what;
      EXPECT_EQ(s.messageBoxes[0].text, c.error) << c.what;
      EXPECT_EQ(s.messageBoxes[0].caption, "エラー");
      EXPECT_EQ(s.messageBoxes[0].flags, mb::kIconError);
    }
    EXPECT_TRUE(Sent().empty()) << c.what;
    // A look-up with operator[] would create the missing group, and the next start would then find
    // an empty one.
    EXPECT_EQ(groupTable.count(kGroup), c.group ? 1u : 0u) << "the look-ups added no group";
    fake.dialogs.Destroy(window);
  }
}

// One finish per leg with a call id, after the question; the ids are collected first, so a leg
// that leaves while an earlier finish is sent changes nothing.
TEST_F(ConferenceStatusDlgTest, EndAsksThenFinishesEveryLegWithACallId) {
  // b has call id "0", which means no call, so three finishes are expected for four members.
  Conference({"a:1:101", "b:2:0", "c:1:103", "d:3:104"});
  // A call outside the group must neither be finished nor stop the conference from being ended.
  callTable["outsider"].state = 1;
  callTable["outsider"].callId = "900";
  FakeDialogSurface& s = Open();
  s.messageBoxAnswers = {mb::kIdNo};
  window.OnCommand(kStartEnd, false);
  ASSERT_EQ(s.messageBoxes.size(), 1u);
  EXPECT_EQ(s.messageBoxes[0].text, "会議を終了してよろしいですか？");
  EXPECT_EQ(s.messageBoxes[0].caption, "会議終了");
  EXPECT_EQ(s.messageBoxes[0].flags, mb::kYesNo | mb::kIconQuestion);
  EXPECT_TRUE(Sent().empty());

  // Runs inside each send, from the first one on. 103 and 104 must still go out although c's entry
  // is gone and d's id is "0" by then; an iterator into callTable held across the send could be
  // left dangling by the erase.
  fake.transport.onSend = [&](const FakeSkypeTransport::Sent&) {
    callTable.erase("c");  // a leg leaves meanwhile
    callTable["d"].callId = "0";
  };
  s.messageBoxAnswers = {mb::kIdYes};
  window.OnCommand(kEndCommand, true);
  EXPECT_EQ(Sent(), (Texts{"SET CALL 101 STATUS FINISHED", "SET CALL 103 STATUS FINISHED",
                           "SET CALL 104 STATUS FINISHED"}));
  EXPECT_FALSE(s.TimerRunning(1));
  EXPECT_FALSE(s.closed) << "the window waits for the legs to end";
}

// The participants of a conference that rang in share its one call: it is finished once.
TEST_F(ConferenceStatusDlgTest, EndFinishesASharedCallOnce) {
  Conference({"a:1:401", "b:1:401", "c:1:401"}, 0);
  FakeDialogSurface& s = Open();
  s.messageBoxAnswers = {mb::kIdYes};
  window.OnCommand(kStartEnd, false);
  EXPECT_EQ(Sent(), (Texts{"SET CALL 401 STATUS FINISHED"}));
}

// Starting the conference again is refused while another call is under way, as at its set-up.
TEST_F(ConferenceStatusDlgTest, StartIsRefusedWithCo002DuringAnotherCall) {
  Conference({"a", "b"});
  // These are the states that count as a call under way. The other call is in no group, and the
  // conference's own members are idle, so it alone causes the refusal.
  for (int state : {1, 2, 3, 10}) {
    callTable["other"].state = state;
    callTable["other"].callId = "900";
    FakeDialogSurface& s = Open();
    window.OnCommand(kStartEnd, false);
    ASSERT_EQ(s.messageBoxes.size(), 1u) << state;
    EXPECT_EQ(s.messageBoxes[0].text,
              "通話中、着信中は会議を開始することはできません。(Error:CO002)");
    // A refused start must leave the window in start mode, otherwise the button would offer to end
    // a conference that was not placed.
    EXPECT_EQ(s.Text(kStartEnd), "会議開始(&G)") << state;
    EXPECT_TRUE(Sent().empty()) << state;
    fake.dialogs.Destroy(window);
  }
  callTable["other"].state = call_state::kHeldByUs;  // a held call is no call under way
  Open();
  window.OnCommand(kStartEnd, false);
  EXPECT_EQ(Sent(), (Texts{"CALL a, b"}));
}

TEST_F(ConferenceStatusDlgTest, HoldAndResumeTogetherOrSingle) {
  // c has no call id in its slot, so hold and resume pass over it.
  Conference({"a:1:101", "b:1:102", "c:1:"});
  FakeDialogSurface& together = Open();
  fake.transport.onSend = [&](const FakeSkypeTransport::Sent&) {
    // 102 must still be put on hold, which holds only if the ids are gathered before the first
    // command goes out.
    groupTable[kGroup].memberCallIds[1].clear();  // b leaves inside the first send
  };
  window.OnCommand(kHold, true);
  EXPECT_EQ(Sent(), (Texts{"SET CALL 101 STATUS ONHOLD", "SET CALL 102 STATUS ONHOLD"}));
  // The hook has to go before the id is restored and resume is sent, or it would clear b's id
  // again.
  fake.transport.onSend = nullptr;
  groupTable[kGroup].memberCallIds[1] = "102";
  // c stays at state 1 and still does not block the resume, because it is a member of a conference
  // whose group exists.
  for (const char* key : {"a", "b"})
    callTable[key].state = 4;
  window.OnCommand(kResume, true);
  EXPECT_EQ(Sent(), (Texts{"SET CALL 101 STATUS INPROGRESS", "SET CALL 102 STATUS INPROGRESS"}));
  EXPECT_TRUE(together.messageBoxes.empty());
  fake.dialogs.Destroy(window);

  // With holdTogether at 0, one command goes out, for 101: the first member's call, which Open()
  // passed as the entry call. b's 102 is left alone.
  Conference({"a:1:101", "b:1:102"}, 0);
  FakeDialogSurface& single = Open();
  window.OnCommand(kHold, true);
  EXPECT_EQ(Sent(), (Texts{"SET CALL 101 STATUS ONHOLD"}));
  callTable["a"].state = 4;
  callTable["b"].state = 4;
  window.OnCommand(kResume, true);
  EXPECT_EQ(Sent(), (Texts{"SET CALL 101 STATUS INPROGRESS"}));
  EXPECT_TRUE(single.messageBoxes.empty());
}

// The first call in progress, connecting or ringing out decides; a single call refuses.
TEST_F(ConferenceStatusDlgTest, ResumeIsRefusedWithCa006DuringAnotherCall) {
  Conference({"m1:4:101", "m2:4:102"});
  FakeDialogSurface& s = Open();
  // Both members are held, so this call outside the conference is the first one that can decide,
  // and it refuses.
  callTable["solo"].state = 1;
  callTable["solo"].callId = "300";
  window.OnCommand(kResume, true);
  ASSERT_EQ(s.messageBoxes.size(), 1u);
  EXPECT_EQ(s.messageBoxes[0].text, "通話中、着信中は保留解除することはできません。(Error:CA006)");
  EXPECT_EQ(s.messageBoxes[0].caption, "エラー");
  EXPECT_EQ(s.messageBoxes[0].flags, mb::kIconError);
  EXPECT_TRUE(Sent().empty());

  struct Case {
    const char* what;
    std::vector<std::pair<std::string, CallEntry>> entries;
    bool allowed;
  };
  CallEntry single;
  single.state = 2;
  CallEntry member;
  member.state = 3;
  member.isConference = 1;
  member.groupKey = kGroup;
  // Marked as a conference entry, but its group is not in groupTable. Such an entry is passed over
  // and the search goes on to the next key.
  CallEntry stray = member;
  stray.groupKey = "nowhere";
  CallEntry held;
  held.state = 5;
  CallEntry ringingHere;
  ringingHere.state = 10;
  // The entries are looked at in key order. With a stray at "a" and a single call at "b", "a" is
  // skipped and "b" refuses; with a member at "m1" and a single call at "z", "m1" allows the
  // resume and "z" is not reached.
  const std::vector<Case> cases = {
      {"no call", {}, true},
      {"a single call connecting", {{"x", single}}, false},
      {"a member of its conference ringing", {{"m1", member}}, true},
      {"a stray conference entry does not decide", {{"a", stray}, {"b", single}}, false},
      {"only a stray conference entry", {{"a", stray}}, true},
      {"held and ringing-in calls are not looked at", {{"h", held}, {"r", ringingHere}}, true},
      {"the first in key order decides", {{"m1", member}, {"z", single}}, true},
  };
  for (const Case& c : cases) {
    CallTable table;
    for (const auto& [key, entry] : c.entries)
      table[key] = entry;
    EXPECT_EQ(CConferenceStatusDlg::ResumeAllowed(table, groupTable), c.allowed) << c.what;
  }
}

TEST_F(ConferenceStatusDlgTest, KeysReadTheRowsTheCountAndTheTime) {
  std::vector<std::string> members;
  for (int i = 1; i <= 10; ++i)
    members.push_back("m" + std::to_string(i) + ":1:" + std::to_string(100 + i) + ":Member " +
                      std::to_string(i));
  Conference(members);
  FakeDialogSurface& s = Open();
  groupTable[kGroup].elapsedSeconds = 65;
  // Brings the group's 65 seconds into the window before they are read out as 00:01:05.
  window.OnTimer(1);

  // The digits 1 to 9 stand for rows 1 to 9, and 0 for row ten.
  EXPECT_TRUE(window.OnKeyDown('0'));
  EXPECT_TRUE(window.OnKeyDown('3'));
  // With Ctrl held, a digit reads the state without the name.
  s.heldKeys = {kVkControl};
  EXPECT_TRUE(window.OnKeyDown('3'));
  s.heldKeys.clear();
  EXPECT_TRUE(window.OnKeyDown('C'));
  EXPECT_TRUE(window.OnKeyDown('T'));
  EXPECT_FALSE(window.OnKeyDown('X'));
  EXPECT_EQ(fake.speech.spoken, (Texts{"Member 10 通話中", "Member 3 通話中", "通話中",
                                       "参加者： 10人", "会議時間： 00:01:05"}));

  fake.speech.spoken.clear();
  // The group still has ten members with entries; the smaller count alone empties the rows from
  // the third on.
  window.SetMemberCount(2);
  window.RefreshConferenceStatus();
  window.OnKeyDown('5');
  EXPECT_EQ(fake.speech.spoken, (Texts{" "})) << "an empty row reads as one space";
}

// The end: frozen at once, the announcement a second later, the window closed five seconds
// after that. A refresh in between shows the rows but starts nothing again.
TEST_F(ConferenceStatusDlgTest, ClosingAfterTheConferenceOnTheWindowsTimers) {
  Conference({"a:1:101", "b:1:102"});
  FakeDialogSurface& s = Open();
  ASSERT_TRUE(s.TimerRunning(1));
  window.CloseAfterConference();
  EXPECT_FALSE(s.TimerRunning(1));
  EXPECT_FALSE(s.IsEnabled(kStartEnd));
  for (int item : {kStartCommand, kEndCommand, kHold, kResume})
    EXPECT_FALSE(s.IsMenuItemEnabled(item)) << item;
  ASSERT_TRUE(s.TimerRunning(2));
  EXPECT_EQ(s.timers[2], 1000u);
  EXPECT_TRUE(fake.speech.spoken.empty());

  // The rows keep following the calls while the window is frozen, so the last states can still be
  // seen before it closes.
  callTable["b"].state = 6;
  window.RefreshConferenceStatus();
  window.CloseAfterConference();  // a second call (Skype went away too) changes nothing
  EXPECT_EQ(s.Text(kStateIds[1]), "通話終了");
  EXPECT_FALSE(s.TimerRunning(1));
  EXPECT_FALSE(s.IsMenuItemEnabled(kEndCommand));
  EXPECT_FALSE(s.IsMenuItemEnabled(kHold));
  // Neither the question about ending nor an error box may appear here: a frozen window drops
  // commands before it checks anything.
  window.OnCommand(kStartEnd, false);
  window.OnCommand(kHold, true);
  EXPECT_TRUE(Sent().empty()) << "frozen: no command goes out";
  EXPECT_TRUE(s.messageBoxes.empty());

  // Each stage stops its own timer before the next one counts, so the announcement and the closing
  // happen once each.
  window.OnTimer(2);
  EXPECT_FALSE(s.TimerRunning(2));
  EXPECT_EQ(fake.speech.spoken, (Texts{"会議が終了したので、会議ステータス画面を閉じます"}));
  ASSERT_TRUE(s.TimerRunning(3));
  EXPECT_EQ(s.timers[3], 5000u);
  EXPECT_FALSE(s.closed);
  window.OnTimer(3);
  EXPECT_FALSE(s.TimerRunning(3));
  EXPECT_TRUE(s.closed);
  EXPECT_EQ(s.closeResult, mb::kIdCancel);

  fake.dialogs.Destroy(window);
  // Both calls come while no window is shown. They must do nothing, and in particular must not
  // leave the freeze set for the next showing.
  window.CloseAfterConference();
  window.RefreshConferenceStatus();
  Open();
  EXPECT_TRUE(fake.dialogs.FakeSurfaceOf(window)->IsEnabled(kStartEnd))
      << "the next showing starts unfrozen";
}

// Legs of conferences this window does not show, an eleventh member, a member that leaves twice:
// the rows show the group's slots as they are now, never more than ten.
TEST_F(ConferenceStatusDlgTest, BadInputLeavesTheRowsTrue) {
  Conference({"a:1:101", "b:1:102", "c:1:103"});
  FakeDialogSurface& s = Open();
  callTable["other"].state = 1;
  callTable["other"].groupKey = "99";
  window.RefreshConferenceStatus();
  EXPECT_EQ(s.Text(kNameIds[3]), "");

  // Eleven is one more than there are rows. The count label shows the number as told, while the
  // rows are still filled from the group's slots.
  window.SetMemberCount(11);
  window.RefreshConferenceStatus();
  EXPECT_EQ(s.Text(kCount), "参加者： 11人");
  EXPECT_EQ(s.Text(kNameIds[3]), "") << "slots without a member stay blank";

  CallGroup& group = groupTable[kGroup];
  // Closes the gap as when a member leaves: the later member moves up and the freed last slot is
  // emptied, leaving a and c.
  group.members[1] = group.members[2];  // b left: c moved up
  group.members[2].clear();
  window.SetMemberCount(2);
  window.RefreshConferenceStatus();
  window.SetMemberCount(2);  // told twice
  window.RefreshConferenceStatus();
  EXPECT_EQ(s.Text(kNameIds[1]), "c");
  EXPECT_EQ(s.Text(kNameIds[2]), "");
  EXPECT_EQ(s.Text(kCount), "参加者： 2人");

  // The slot still names c, but its call entry is gone; the row is blanked rather than falling
  // back to the key.
  callTable.erase("c");
  window.RefreshConferenceStatus();
  EXPECT_EQ(s.Text(kNameIds[1]), "") << "a member without an entry is blank, not stale";

  groupTable.clear();
  window.RefreshConferenceStatus();
  EXPECT_EQ(s.Text(kNameIds[0]), "") << "the group is gone";
  EXPECT_EQ(s.Text(kStartEnd), "会議開始(&G)");
  EXPECT_TRUE(groupTable.empty()) << "no look-up adds a group";
  // The tick and the hold command must also cope with the missing group: nothing is sent, and
  // groupTable stays empty.
  window.OnTimer(1);
  window.OnCommand(kHold, true);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(groupTable.empty());
}

}  // namespace
}  // namespace parlino::testing
