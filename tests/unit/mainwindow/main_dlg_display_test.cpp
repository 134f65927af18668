// The status display and the read-out keys.
#include <string>
#include <tuple>
#include <vector>

#include "calltable/call_probes.h"
#include "calltable/format_duration.h"
#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

using Names = std::vector<std::string>;

TEST(FormatDurationTest, HoursMinutesSecondsWithTwoDigitsAtLeast) {
  // Hours take as many digits as they need and do not roll over into days: 360000 / 3600 = 100
  // gives "100:00:00". 3725 splits into 1 * 3600 + 2 * 60 + 5. 59/60 and 35999/36000 sit on either
  // side of a carry.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "00:00:00"},     {59, "00:00:59"},    {60, "00:01:00"},     {3725, "01:02:05"},
      {35999, "09:59:59"}, {36000, "10:00:00"}, {360000, "100:00:00"}};
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(FormatDuration(seconds), text) << seconds;
}

class DisplayTest : public MainDlgTest {
 protected:
  void SetUp() override {
    // The start comes first because the contact is written straight into the link's table, with no
    // notification from Skype. hanako is away ("NA") in each test until that test says otherwise.
    StartAttached();
    dlg.Link()->friends["hanako"] = Contact("佐藤 花子", "NA");
  }
};

TEST_F(DisplayTest, PartnerNameByDisplayNameOptionEchoTestAndConference) {
  dlg.BookForTests().Open("hanako").displayName = "佐藤 花子";
  dlg.BookForTests().Open("kenta").displayName = "";
  CallEntry& bob = dlg.BookForTests().Open("bob");
  bob.displayName = "Bob Smith";
  bob.isConference = 1;
  bob.groupKey = "C9";
  // The label names one member and counts the rest, so 4 members give "その他 3人". The entry finds
  // its group through groupKey "C9".
  dlg.BookForTests().OpenGroup("C9").memberCount = 4;
  struct Case {
    std::string key;
    int viewMode;
    std::string shown;
  };
  // With ViewMode 1 the display name is shown and with 0 the key. An empty display name falls back
  // to the key (kenta), and "-" reads 未選択 in both modes. echo123 has no entry opened here, so its
  // label does not come from the book.
  const std::vector<Case> cases = {
      {"echo123", 1, "Skype通話音声テスト"},
      {"echo123", 0, "echo123"},
      {"hanako", 1, "佐藤 花子"},
      {"hanako", 0, "hanako"},
      {"kenta", 1, "kenta"},
      {"-", 1, "未選択"},
      {"-", 0, "未選択"},
      {"bob", 1, "Bob Smith(その他 3人)"},
      {"bob", 0, "bob(その他 3人)"},
  };
  for (const Case& c : cases) {
    dlg.Settings()->ViewMode = c.viewMode;
    dlg.ShowPartnerName(c.key);
    EXPECT_EQ(surface.Text(1135), c.shown) << c.key << " " << c.viewMode;
  }
}

TEST_F(DisplayTest, PartnerPresenceFollowsTheContactAndIgnoresNoPartner) {
  dlg.currentPartner = "-";
  dlg.BookForTests().Open("-").participants[0] = "-";
  dlg.ShowPartnerStatus();
  EXPECT_EQ(surface.Text(1136), "");
  // No partner clears the picture to 0, unlike a partner who is no contact, who gets the offline
  // picture 173 further down.
  EXPECT_EQ(surface.controls[1125].bitmap, 0);

  ChoosePartner("hanako");
  EXPECT_EQ(surface.Text(1136), "退席中");
  EXPECT_EQ(surface.controls[1125].bitmap, 171);
  // Words without a picture of their own, here UNKNOWN and BUSY, share 173 with OFFLINE.
  const std::vector<std::pair<std::string, int>> words = {
      {"ONLINE", 168},  {"SKYPEME", 169},   {"AWAY", 170},    {"NA", 171},  {"DND", 172},
      {"OFFLINE", 173}, {"INVISIBLE", 174}, {"UNKNOWN", 173}, {"BUSY", 173}};
  for (const auto& [word, bitmap] : words) {
    // The notification alone must refresh the display; ShowPartnerStatus is not called in this
    // loop.
    Skype("USER hanako ONLINESTATUS " + word);
    // The expected text comes from PresenceLabel itself, so this checks that the window shows the
    // label, not how it is worded.
    EXPECT_EQ(surface.Text(1136), PresenceLabel(word)) << word;
    EXPECT_EQ(surface.controls[1125].bitmap, bitmap) << word;
  }
  // A partner who is no contact shows no presence.
  ChoosePartner("stranger");
  EXPECT_EQ(surface.Text(1136), "");
  EXPECT_EQ(surface.controls[1125].bitmap, 173);
  // "-" in any case stands for no partner.
  dlg.BookForTests().Open("stranger").participants[0] = "-";
  // An online record is planted under "-", so the text would not stay empty if the display looked
  // that name up. currentPartner is still "stranger": the "-" in participants[0] decides.
  dlg.Link()->friends["-"].onlineStatus = "ONLINE";
  dlg.ShowPartnerStatus();
  EXPECT_EQ(surface.Text(1136), "");
}

TEST_F(DisplayTest, CallStatusTextsAnnouncementsAndModes) {
  struct Case {
    int state;
    std::string text;
    Names spoken;
    std::string buttons;
  };
  // Each buttons string reads id:label:on or off. States 1 to 5 offer to end the call, 0 and 6 to
  // 10 to start one. 1001 releases a hold in state 4 but is off in state 5, where the other side
  // holds. State 11 shows 不明 and gets the same buttons as a call in progress.
  const std::vector<Case> cases = {
      {0, "停止", {}, "1117:on 1053:通話開始(&G):on 1001::off 1002::off"},
      {1, "通話中", {}, "1117:off 1053:通話終了(&E):on 1001:保留(&O):on 1002::off"},
      {2, "接続中", {}, "1117:off 1053:通話終了(&E):on 1001:保留(&O):on 1002::off"},
      {3, "呼出中", {}, "1117:off 1053:通話終了(&E):on 1001:保留(&O):on 1002::off"},
      {4,
       "保留",
       {"保留状態になりました"},
       "1117:on 1053:通話終了(&E):on 1001:保留解除(&I):on 1002::off"},
      {5,
       "相手が応答保留",
       {"相手が保留状態にしました"},
       "1117:on 1053:通話終了(&E):on 1001:保留解除(&I):off 1002::off"},
      {6,
       "通話終了",
       {"通話が終了しました"},
       "1117:on 1053:通話開始(&G):on 1001:保留解除(&I):off 1002::off"},
      {7,
       "呼び出し失敗",
       {"呼び出しに失敗しました"},
       "1117:on 1053:通話開始(&G):on 1001:保留解除(&I):off 1002::off"},
      {8,
       "話し中",
       {"相手は話し中です"},
       "1117:on 1053:通話開始(&G):on 1001:保留解除(&I):off 1002::off"},
      {9,
       "呼び出し失敗",
       {"呼び出しに失敗しました"},
       "1117:on 1053:通話開始(&G):on 1001:保留解除(&I):off 1002::off"},
      {10, "着信中", {}, "1117:on 1053:通話開始(&G):on 1001:保留解除(&I):off 1002::off"},
      {11, "不明", {}, "1117:off 1053:通話終了(&E):on 1001:保留(&O):on 1002::off"},
  };
  ChoosePartner("hanako");
  // Reading the spoken texts also empties them. Whatever choosing the partner said is dropped
  // here, so that each case sees its own announcement.
  Spoken();
  for (const Case& c : cases) {
    dlg.BookForTests().Open("hanako").state = c.state;
    dlg.ShowCallStatus("hanako");
    EXPECT_EQ(surface.Text(1137), c.text) << c.state;
    EXPECT_EQ(Spoken(), c.spoken) << c.state;
    EXPECT_EQ(Buttons(), c.buttons) << c.state;
  }
}

TEST_F(DisplayTest, ConferenceStatusTextsAndModes) {
  SetUpConference({"bob", "carol"});
  CallGroup& group = dlg.BookForTests().OpenGroup("1");
  EXPECT_EQ(surface.Text(1137), "停止");
  EXPECT_EQ(EnabledItems(kCallMenu), (std::vector<int>{32903, 32817, 32848, 32878}));
  // The group's flag turns the text from 停止 to 会議中; bob's own state is not touched until the hold
  // below.
  group.active = 1;
  dlg.ShowCallStatus("bob");
  EXPECT_EQ(surface.Text(1137), "会議中");
  EXPECT_EQ(Buttons(), "1117:off 1053:会議終了(&E):on 1001:保留(&O):on 1002::off");
  EXPECT_EQ(EnabledItems(kCallMenu), (std::vector<int>{32818, 32848, 32874}));
  // The group stays active while bob's entry goes to state 4, and the two together give 会議保留中.
  // 1053 still ends the conference, and 1001 now releases the hold.
  dlg.BookForTests().Open("bob").state = 4;
  dlg.ShowCallStatus("bob");
  EXPECT_EQ(surface.Text(1137), "会議保留中");
  EXPECT_EQ(Buttons(), "1117:off 1053:会議終了(&E):on 1001:保留解除(&I):on 1002::off");
  EXPECT_EQ(EnabledItems(kCallMenu), (std::vector<int>{32819, 32848, 32874}));
  // State 4 is announced for a two-party call, but not for a conference.
  EXPECT_TRUE(Spoken().empty());
}

TEST_F(DisplayTest, ShowingACallStatusRefreshesTheOpenCallStatusList) {
  dlg.ShowCallStatus("-");
  EXPECT_TRUE(factory.TakeCalls().empty());
  Open(*factory.callStatusList);
  // Opening the list leaves entries of its own in the log. They are cleared so that the comparison
  // below sees exactly one Fill.
  factory.log.clear();
  dlg.ShowCallStatus("-");
  EXPECT_EQ(factory.TakeCalls(), Names{"callStatusList.Fill"});
}

// A call that ends while another partner is shown leaves the open list at once.
TEST_F(DisplayTest, TheCallStatusListFollowsACallThatIsNotShown) {
  for (const auto& [name, callId, state] :
       {std::tuple{"alice", "30", call_state::kInProgress}, {"bob", "31", call_state::kHeldByUs}}) {
    CallEntry& entry = dlg.BookForTests().Open(name);
    entry.participants[0] = name;
    entry.callId = callId;
    entry.state = state;
    // Each call gets a group key of its own, so the two entries do not count as members of one
    // conference.
    entry.groupKey = callId;
    dlg.Link()->calls[callId] =
        CallRecord{.partner = name, .callId = callId, .status = state};  // the link knows it too
  }
  // alice is the partner shown, so the end of bob's call must reach the list without his being on
  // display.
  dlg.currentPartner = "alice";
  Open(*factory.callStatusList);
  const FakeDialogSurface& list = *fake.dialogs.FakeSurfaceOf(*factory.callStatusList);
  ASSERT_EQ(list.ListRowCount(1003), 2);
  Skype("CALL 31 STATUS FINISHED");
  EXPECT_FALSE(HasCallId(dlg.Book().Call("bob").callId));
  ASSERT_EQ(list.ListRowCount(1003), 1);
  EXPECT_EQ(list.ListCell(1003, 0, 0), "alice");
}

TEST_F(DisplayTest, OwnOfflinePresenceDisablesTheCallButtonWhateverTheState) {
  ChoosePartner("hanako");
  for (int state : {0, 1, 4}) {
    dlg.BookForTests().Open("hanako").state = state;
    // The status is set directly in the link, without a notification, so ShowCallStatus has to run
    // again before the button and menu items follow it.
    dlg.Link()->userStatus = "OFFLINE";
    dlg.ShowCallStatus("hanako");
    EXPECT_FALSE(surface.IsEnabled(1053)) << state;
    EXPECT_FALSE(surface.IsMenuItemEnabled(32822)) << state;
    EXPECT_FALSE(surface.IsMenuItemEnabled(32823)) << state;
    dlg.Link()->userStatus = "ONLINE";
    dlg.ShowCallStatus("hanako");
    EXPECT_TRUE(surface.IsEnabled(1053)) << state;
  }
}

TEST_F(DisplayTest, ReadOutKeysSpeakTheirFields) {
  ChoosePartner("hanako");
  dlg.ShowCallTime(3725);
  // The status field is emptied to show that S still takes the key and speaks one empty text,
  // rather than staying silent.
  surface.SetText(1137, "");
  Spoken();
  // L does not read the partner's presence: hanako is "NA", which would be 退席中.
  const std::vector<std::pair<int, std::string>> keys = {
      {'L', "オンライン"}, {'N', "佐藤 花子"}, {'S', ""}, {'T', "01:02:05"}};
  for (const auto& [key, text] : keys) {
    EXPECT_TRUE(dlg.OnKeyDown(key)) << static_cast<char>(key);
    EXPECT_EQ(Spoken(), Names{text}) << static_cast<char>(key);
  }
  EXPECT_FALSE(dlg.OnKeyDown('X'));
  EXPECT_FALSE(dlg.OnKeyDown(0x09));
  EXPECT_TRUE(Spoken().empty());
}

TEST_F(DisplayTest, KeyOCountsTheContactsOnline) {
  SkypeLink& link = *dlg.Link();
  EXPECT_TRUE(dlg.OnKeyDown('O'));
  // hanako already has a record in friends, but friendList is still empty, and the count goes by
  // the list.
  EXPECT_EQ(Spoken(), Names{"0人のコンタクトがオンラインです"});
  // Of the five listed, hanako and jiro count. kenta is away, yumi's word is in lower case and
  // ghost has no record, which leaves 2.
  link.friendList = {"hanako", "jiro", "kenta", "yumi", "ghost"};
  link.friends["hanako"].onlineStatus = "ONLINE";
  link.friends["jiro"].onlineStatus = "ONLINE";
  link.friends["kenta"].onlineStatus = "AWAY";
  link.friends["yumi"].onlineStatus = "online";      // Skype's words are upper case
  link.friends["unlisted"].onlineStatus = "ONLINE";  // not in the list
  EXPECT_TRUE(dlg.OnKeyDown('O'));
  EXPECT_EQ(Spoken(), Names{"2人のコンタクトがオンラインです"});
  // Looking ghost up with operator[] would have inserted an empty record.
  EXPECT_EQ(link.friends.count("ghost"), 0u);  // counting adds nobody
}

TEST_F(DisplayTest, F1OpensTheManualBesideTheProgram) {
  fake.system.files["C:\\Parlino\\Manual.txt"] = "manual";
  fake.system.files["D:\\Tools\\Parlino\\Manual.txt"] = "manual";
  EXPECT_TRUE(dlg.OnKeyDown(0x70));
  dlg.OnCommand(32826, true);
  // The path must come out the same whether or not the directory ends in a separator, so one is
  // added when it is absent.
  fake.system.exeDirectory = "D:\\Tools\\Parlino";  // without the trailing separator
  dlg.OnCommand(32826, true);
  EXPECT_EQ(fake.system.shellOpens, (std::vector<std::pair<std::string, std::string>>{
                                        {"C:\\Parlino\\Manual.txt", "open"},
                                        {"C:\\Parlino\\Manual.txt", "open"},
                                        {"D:\\Tools\\Parlino\\Manual.txt", "open"}}));
  EXPECT_TRUE(surface.messageBoxes.empty());

  fake.system.shellOpenResult = 2;  // file not found
  dlg.OnKeyDown(0x70);
  ASSERT_EQ(surface.messageBoxes.size(), 1u);
  EXPECT_EQ(surface.messageBoxes[0].text, "オンラインマニュアルを表示できません。");
  EXPECT_EQ(surface.messageBoxes[0].caption, "エラー");
  EXPECT_EQ(surface.messageBoxes[0].flags, mb::kIconError);

  // A manual that is not there is never handed to the shell.
  fake.system.files.erase("D:\\Tools\\Parlino\\Manual.txt");
  fake.system.shellOpens.clear();
  // 42 counts as success for the shell, where results above 32 do. The second box can therefore
  // come only from the check that the file exists.
  fake.system.shellOpenResult = 42;
  dlg.OnKeyDown(0x70);
  EXPECT_TRUE(fake.system.shellOpens.empty());
  ASSERT_EQ(surface.messageBoxes.size(), 2u);
  EXPECT_EQ(surface.messageBoxes[1].text, "オンラインマニュアルを表示できません。");
}

TEST_F(DisplayTest, TabReadsOutTheFocusedFieldByItsLabel) {
  struct Case {
    std::string className;
    std::string value;
    Names spoken;
  };
  // The class name is compared without regard to case, but RichEdit20A is not accepted. "<stop>"
  // comes before the new text. Label and value are joined by a full-width space, which is left out
  // when the value is empty.
  const std::vector<Case> cases = {
      {"RichEdit20W", "通話中", {"<stop>", "通話ステータス　通話中"}},
      {"richedit20w", "通話中", {"<stop>", "通話ステータス　通話中"}},
      {"RichEdit20W", "", {"<stop>", "通話ステータス"}},
      {"Button", "通話開始(&G)", {}},
      {"RichEdit20A", "通話中", {}},
      {"", "", {}},
  };
  for (const Case& c : cases) {
    fake.system.focusedField = {c.className, "通話ステータス", c.value};
    EXPECT_FALSE(dlg.OnKeyUp(0x09)) << c.className;  // the key goes on to the dialog
    EXPECT_EQ(Spoken(), c.spoken) << c.className << " " << c.value;
  }
  // This field would be read out on Tab, so the silence below is down to the key.
  fake.system.focusedField = {"RichEdit20W", "相手名", "佐藤 花子"};
  EXPECT_FALSE(dlg.OnKeyUp('S'));  // only Tab
  EXPECT_TRUE(Spoken().empty());
}

TEST_F(DisplayTest, KeysBeforeStartUpAreNotTaken) {
  // A separate platform keeps the fixture's started dialog, and anything it speaks, out of this
  // check.
  FakePlatform machine;
  CMainDlg notStarted(machine.platform);
  EXPECT_FALSE(notStarted.OnKeyDown('L'));
  EXPECT_FALSE(notStarted.OnKeyUp(0x09));
  EXPECT_TRUE(machine.speech.spoken.empty());
}

}  // namespace
}  // namespace parlino::testing
