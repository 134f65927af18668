// Connection, login and presence events, the logout message, SetSkypeConnected and what it does
// to the open secondary dialogs, and the chat message chain.
#include <string>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

using Items = std::vector<int>;
using Names = std::vector<std::string>;

constexpr std::initializer_list<int> kPresenceItems = {32795, 32796, 32798, 32799, 32800, 32801};
constexpr std::initializer_list<int> kSkypeItems = {32771, 32903, 32817, 32919,
                                                    32911, 32780, 32804, 32861};
const Names kStartupQueries = {"GET CURRENTUSERHANDLE", "GET USERSTATUS", "SEARCH FRIENDS",
                               "SEARCH ACTIVECALLS", "SEARCH MISSEDCHATMESSAGES"};

TEST_F(MainDlgTest, AttachShowsTheOwnNameAndPresence) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(EnabledItems(kPresenceItems), Items{});
  EXPECT_EQ(EnabledItems(kSkypeItems), Items{32861});
  EXPECT_FALSE(surface.IsEnabled(1117));
  Attach();
  EXPECT_EQ(EnabledItems(kPresenceItems), Items(kPresenceItems));
  EXPECT_EQ(EnabledItems(kSkypeItems), (Items{32771, 32903, 32817, 32919, 32911, 32780, 32804}));
  EXPECT_TRUE(surface.IsEnabled(1117));

  Skype("CURRENTUSERHANDLE taro");
  Skype("USERSTATUS DND");
  EXPECT_EQ(surface.caption, "Parlino: taro (取込中)");
  EXPECT_EQ(surface.Text(1133), "taro");
  EXPECT_EQ(surface.Text(1134), "取込中");
  EXPECT_EQ(surface.controls[1124].bitmap, 172);
  for (int item : kPresenceItems)
    EXPECT_EQ(surface.IsMenuItemChecked(item), item == 32800) << item;
  // No partner chosen: the call button stays off.
  EXPECT_FALSE(surface.IsEnabled(1053));

  Skype("USERSTATUS SKYPEME");  // a change of the own presence in Skype
  EXPECT_EQ(surface.caption, "Parlino: taro (Skype Me)");
  EXPECT_EQ(surface.controls[1124].bitmap, 169);
  for (int item : kPresenceItems)
    EXPECT_FALSE(surface.IsMenuItemChecked(item)) << item;
}

TEST_F(MainDlgTest, OfflineKeepsOnlyThePresenceMenuAndOnlineRestoresEverything) {
  StartAttached();
  dlg.Link()->friends["hanako"].fullName = "佐藤 花子";
  ChoosePartner("hanako");
  ASSERT_TRUE(surface.IsEnabled(1053));

  Skype("USERSTATUS OFFLINE");
  EXPECT_EQ(dlg.connected, 0);
  EXPECT_EQ(surface.caption, "Parlino: taro (オフライン)");
  EXPECT_EQ(surface.controls[1124].bitmap, 173);
  EXPECT_TRUE(surface.IsMenuItemChecked(32795));
  EXPECT_EQ(EnabledItems(kPresenceItems), Items(kPresenceItems));
  EXPECT_EQ(EnabledItems(kSkypeItems), Items{32861});
  EXPECT_FALSE(surface.IsEnabled(1117));
  EXPECT_FALSE(surface.IsEnabled(1053));  // whatever the partner's state
  EXPECT_EQ(EnabledItems(kCallMenu), Items{});
  EXPECT_TRUE(Sent().empty());

  Skype("USERSTATUS ONLINE");
  EXPECT_EQ(dlg.connected, 1);
  EXPECT_EQ(Sent(), kStartupQueries);  // the whole picture is asked for again
  EXPECT_EQ(EnabledItems(kSkypeItems), (Items{32771, 32903, 32817, 32919, 32911, 32780, 32804}));
  EXPECT_TRUE(surface.IsEnabled(1117));
  EXPECT_EQ(Buttons(), "1117:on 1053:通話開始(&G):on 1001::off 1002::off");
  EXPECT_TRUE(surface.IsMenuItemChecked(32796));

  Skype("USERSTATUS AWAY");  // from one online state to another nothing is asked
  EXPECT_TRUE(Sent().empty());
}

// Skype answers from inside the send, as it does: coming back online asks once.
TEST_F(MainDlgTest, BackOnlineWithSkypeAnsweringInsideTheSendAsksOnce) {
  StartAttached();
  Answer("GET CURRENTUSERHANDLE", {"CURRENTUSERHANDLE taro"});
  Answer("GET USERSTATUS", {"USERSTATUS ONLINE"});
  Answer("SEARCH FRIENDS", {"USERS "});
  Answer("SEARCH ACTIVECALLS", {"CALLS "});
  Skype("USERSTATUS OFFLINE");
  Skype("USERSTATUS ONLINE");
  EXPECT_EQ(Sent(), kStartupQueries);
  EXPECT_EQ(dlg.connected, 1);
  EXPECT_EQ(surface.caption, "Parlino: taro (オンライン)");
}

TEST_F(MainDlgTest, AnotherUserLoggingInClearsThePartner) {
  StartAttached();
  ChoosePartner("hanako");
  Skype("CURRENTUSERHANDLE taro");  // the same user again
  EXPECT_EQ(dlg.currentPartner, "hanako");
  Skype("CURRENTUSERHANDLE jiro");
  EXPECT_EQ(dlg.currentPartner, "-");
  EXPECT_EQ(surface.Text(1135), "未選択");
  EXPECT_EQ(surface.Text(1133), "taro");  // shown once the status comes
  Skype("USERSTATUS ONLINE");
  EXPECT_EQ(surface.caption, "Parlino: jiro (オンライン)");
  EXPECT_FALSE(surface.IsEnabled(1053));
}

TEST_F(MainDlgTest, FirstHandleOfTheRunNeverClearsThePartner) {
  ASSERT_TRUE(Start());
  Attach();
  dlg.currentPartner = "hanako";
  Skype("CURRENTUSERHANDLE jiro");
  EXPECT_EQ(dlg.currentPartner, "hanako");
}

TEST_F(MainDlgTest, ContactRemovedForTheCurrentPartner) {
  StartAttached();
  SkypeLink& link = *dlg.Link();
  link.friendList = {"hanako", "jiro", "hanako"};
  link.friends["hanako"].fullName = "佐藤 花子";
  link.friends["jiro"].fullName = "木村 次郎";
  ChoosePartner("hanako");
  Open(*factory.contactList);
  factory.log.clear();

  Skype("USER hanako BUDDYSTATUS 1");
  EXPECT_EQ(dlg.Book().Calls().count("hanako"), 0u);
  EXPECT_EQ(link.friends.count("hanako"), 0u);
  EXPECT_EQ(link.friendList, Names{"jiro"});
  EXPECT_EQ(factory.TakeCalls(), Names{"contactList.ReloadContacts"});
  // The next lookup makes an empty entry again.
  EXPECT_EQ(dlg.Book().Call("hanako").callId, "");

  Skype("USER jiro BUDDYSTATUS 1");  // the list window closed: only the caches change
  fake.dialogs.Destroy(*factory.contactList);
  Skype("USER jiro BUDDYSTATUS 1");
  EXPECT_TRUE(link.friendList.empty());
}

TEST_F(MainDlgTest, ContactAddedAsksForTheContactListAgain) {
  StartAttached();
  dlg.Link()->friendStatusesKnown = 1;
  dlg.Link()->friendListUpdated = 1;
  Skype("USER jiro BUDDYSTATUS 3");
  EXPECT_EQ(Sent(), Names{"SEARCH FRIENDS"});
  EXPECT_EQ(dlg.Link()->friendStatusesKnown, 0);
  EXPECT_EQ(dlg.Link()->friendListUpdated, 0);
}

TEST_F(MainDlgTest, FriendListAsksEveryFullNameThenAllowsPolling) {
  StartAttached();
  dlg.Link()->SearchFriends();
  Sent();
  Skype("USERS hanako, jiro,,  kenta ");
  EXPECT_EQ(Sent(), (Names{"GET USER hanako FULLNAME", "GET USER jiro FULLNAME",
                           "GET USER kenta FULLNAME"}));
  EXPECT_EQ(dlg.Link()->friendPollEnabled, 1);
}

// The add-contact dialog drives the chain; the main window hands it the hit list and every
// detail, whether its window is open or not.
TEST_F(MainDlgTest, UserSearchRepliesGoToTheAddContactDialog) {
  StartAttached();
  Skype("USERS ");  // the contact list asked for at attach
  dlg.Link()->SearchUsers("jiro");
  Sent();
  Skype("USERS jiro.kimura");
  EXPECT_EQ(factory.TakeCalls(), Names{"addContact.RequestNextDetail"});
  dlg.Link()->RequestSearchFullName("jiro.kimura");
  Sent();
  Skype("USER jiro.kimura FULLNAME 木村 次郎");
  Skype("USER jiro.kimura COUNTRY jp Japan");
  Skype("USER jiro.kimura CITY Tokyo");
  Skype("USER jiro.kimura LANGUAGE ja Japanese");
  EXPECT_EQ(factory.TakeCalls(), (Names{"addContact.OnSearchDetail(1304 jiro.kimura)",
                                        "addContact.OnSearchDetail(1305 jiro.kimura)",
                                        "addContact.OnSearchDetail(1306 jiro.kimura)",
                                        "addContact.OnSearchDetail(1307 jiro.kimura)"}));
  EXPECT_TRUE(Sent().empty());  // the main window asks nothing itself
}

// The PONG of the search's check reaches the add-contact dialog and keeps the link; a SET PROFILE
// that Skype refuses after the profile window closed is told on the main window.
TEST_F(MainDlgTest, SkypeAliveAndALateProfileRefusal) {
  StartAttached();
  dlg.Link()->CheckSkypeAlive();
  EXPECT_EQ(Sent(), Names{"PING"});
  EXPECT_TRUE(Receive(kSkypeWindow, "PONG"));
  EXPECT_EQ(factory.TakeCalls(), Names{"addContact.OnSkypeAlive"});
  EXPECT_NE(dlg.Link()->skypeWindow, 0u);

  dlg.Link()->SetOwnProfile("CITY", "どこか");
  Sent();
  Skype("ERROR 18 SET: invalid WHAT");
  EXPECT_TRUE(surface.messageBoxes.empty()) << "no box inside the handler of Skype's text";
  DeliverPosted();
  ASSERT_EQ(surface.messageBoxes.size(), 1u);
  EXPECT_EQ(surface.messageBoxes[0].text,
            "Skypeがプロフィールの次の項目の設定を受け付けませんでした。\r\n市区町村(Error:PR002)");
  EXPECT_EQ(surface.messageBoxes[0].caption, "エラー");
  EXPECT_EQ(surface.messageBoxes[0].flags, mb::kIconError);
}

TEST_F(MainDlgTest, PongAndCodesWithoutAnActionChangeNothingVisible) {
  StartAttached();
  const std::string caption = surface.caption;
  const std::string fields = Fields();
  EXPECT_TRUE(Receive(kSkypeWindow, "SKYPEVERSION 3.8.0.188"));
  EXPECT_TRUE(Receive(kSkypeWindow, "SOMETHING NOBODY KNOWS"));
  EXPECT_FALSE(Receive(kSkypeWindow, "PONG"));  // 1004 answers 0
  EXPECT_EQ(surface.caption, caption);
  EXPECT_EQ(Fields(), fields);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Spoken().empty());
  EXPECT_TRUE(factory.TakeCalls().empty());
}

TEST_F(MainDlgTest, LogoutIsToldDisablesEverythingAndANewAttachRestoresIt) {
  StartAttached();
  ChoosePartner("hanako");
  dlg.Link()->PlaceCall("hanako");
  Skype({"CALL 101 STATUS ROUTING", "CALL 101 STATUS INPROGRESS"});
  Open(*factory.partnerPicker);
  Open(*factory.incomingCalls);
  Open(*factory.conferenceStatus);
  surface.StopTimer(2);
  Clear();

  Skype("CONNSTATUS LOGGEDOUT");
  ASSERT_EQ(DeliverPosted(), 1);  // the box comes after the notice's handler (main_dlg_skype_test)
  ASSERT_EQ(surface.messageBoxes.size(), 1u);
  EXPECT_EQ(surface.messageBoxes[0].text, "Skypeが終了したかユーザがログアウトしました。");
  EXPECT_EQ(surface.messageBoxes[0].caption, "Skype終了");
  EXPECT_EQ(surface.messageBoxes[0].flags, mb::kIconInformation);
  EXPECT_EQ(dlg.Link()->skypeWindow, 0u);
  EXPECT_EQ(dlg.connected, 0);
  EXPECT_EQ(dlg.Book().Call("hanako").state, 0);
  EXPECT_EQ(dlg.Book().Call("hanako").callId, "0");
  EXPECT_EQ(surface.Text(1137), "停止");
  EXPECT_EQ(surface.caption, "Parlino: taro (確認中)");
  EXPECT_EQ(surface.Text(1134), "");
  EXPECT_EQ(surface.timers[2], 3000u);
  EXPECT_FALSE(surface.IsEnabled(1117));
  EXPECT_FALSE(surface.IsEnabled(1053));
  EXPECT_EQ(EnabledItems(kPresenceItems), Items{});
  EXPECT_EQ(EnabledItems(kSkypeItems), Items{32861});
  EXPECT_EQ(EnabledItems(kCallMenu), Items{});
  // Only the dialogs whose windows are open hear of it.
  EXPECT_EQ(factory.TakeCalls(), (Names{"partnerPicker.Enable(0)", "incomingCalls.Enable(0)",
                                        "conferenceStatus.CloseAfterConference"}));
  EXPECT_TRUE(Sent().empty());

  dlg.OnTimer(2);  // looking for Skype again
  EXPECT_EQ(fake.transport.discoverBroadcasts.back(), kMainWindow);
  std::intptr_t result = 0;
  ASSERT_TRUE(dlg.OnAppMessage(FakeSkypeTransport::kAttachMessage, kSkypeWindow, 0, result));
  EXPECT_EQ(Sent(), kStartupQueries);
  EXPECT_TRUE(surface.IsEnabled(1117));
  EXPECT_EQ(EnabledItems(kSkypeItems), (Items{32771, 32903, 32817, 32919, 32911, 32780, 32804}));
  EXPECT_EQ(factory.TakeCalls(), (Names{"partnerPicker.Enable(1)", "incomingCalls.Enable(1)"}));
}

TEST_F(MainDlgTest, EveryOpenSecondaryDialogFollowsTheConnection) {
  ASSERT_TRUE(Start());
  for (Dialog* dialog : std::initializer_list<Dialog*>{
           factory.addContact, factory.contactList, factory.profile, factory.partnerPicker,
           factory.history, factory.conference, factory.callStatusList, factory.incomingCalls,
           factory.conferenceStatus, factory.chat}) {
    Open(*dialog);
  }
  factory.log.clear();
  dlg.SetSkypeConnected(0, 0);
  EXPECT_EQ(factory.TakeCalls(),
            (Names{"callStatusList.Fill", "addContact.Enable(0)", "partnerPicker.Enable(0)",
                   "conference.Enable(0)", "callStatusList.Enable(0)", "contactList.Enable(0)",
                   "history.Enable(0)", "incomingCalls.Enable(0)", "profile.Enable(0)",
                   "conferenceStatus.CloseAfterConference"}));
}

TEST_F(MainDlgTest, PresenceBurstRefillsEachOpenContactViewOnce) {
  StartAttached();
  SkypeLink& link = *dlg.Link();
  for (int i = 0; i < 50; ++i) {
    const std::string name = "user" + std::to_string(i);
    link.friendList.push_back(name);
    link.friends[name].onlineStatus = "UNKNOWN";
  }
  link.friends["hanako"].onlineStatus = "UNKNOWN";
  ChoosePartner("hanako");
  Open(*factory.partnerPicker);
  Open(*factory.conference);
  factory.log.clear();

  for (int i = 0; i < 50; ++i)
    Skype("USER user" + std::to_string(i) + " ONLINESTATUS ONLINE");
  Skype("USER hanako ONLINESTATUS AWAY");
  EXPECT_TRUE(factory.TakeCalls().empty());     // nothing refilled per notice
  EXPECT_EQ(surface.Text(1136), "一時退席中");  // the partner's field follows at once
  EXPECT_EQ(surface.controls[1125].bitmap, 170);
  EXPECT_EQ(surface.timers[12], 200u);

  dlg.OnTimer(12);
  EXPECT_EQ(factory.TakeCalls(), (Names{"partnerPicker.Refill", "conference.Refill"}));
  EXPECT_FALSE(surface.TimerRunning(12));
  dlg.OnTimer(12);  // a tick already queued finds nothing to do
  EXPECT_TRUE(factory.TakeCalls().empty());

  Skype("USER user3 ONLINESTATUS NA");  // the next burst
  EXPECT_TRUE(surface.TimerRunning(12));
  dlg.OnTimer(12);
  EXPECT_EQ(factory.TakeCalls(), (Names{"partnerPicker.Refill", "conference.Refill"}));
  Skype("USER nobody ONLINESTATUS NA");  // not a contact: no notice at all
  EXPECT_FALSE(surface.TimerRunning(12));
}

TEST_F(MainDlgTest, ChatMessageIsHandedOnOnlyWhenComplete) {
  StartAttached();
  surface.EnableMenuItem(32918, false);  // as the resource has it
  const std::vector<std::pair<std::string, Names>> steps = {
      {"MESSAGE 501 STATUS RECEIVED", {"GET CHATMESSAGE 501 CHATNAME"}},
      {"MESSAGE 501 CHATNAME #bob/$taro;1a2b", {"GET CHATMESSAGE 501 FROM_HANDLE"}},
      {"MESSAGE 501 FROM_HANDLE bob", {"GET CHATMESSAGE 501 TIMESTAMP"}},
      {"MESSAGE 501 TIMESTAMP 1700000000", {"GET CHATMESSAGE 501 BODY"}},
      {"MESSAGE 501 BODY こんにちは、元気？", {"GET CHATMESSAGE 501 TYPE"}},
  };
  for (const auto& [text, commands] : steps) {
    Skype(text);
    EXPECT_EQ(Sent(), commands) << text;
    EXPECT_TRUE(factory.TakeCalls().empty()) << text;
  }
  Skype("MESSAGE 501 TYPE SAID");
  EXPECT_EQ(factory.TakeCalls(),
            Names{"chat.ChatMessageArrived(#bob/$taro;1a2b,bob,1700000000,こんにちは、元気？,0)"});
  EXPECT_FALSE(surface.IsMenuItemEnabled(32918));  // the chat component holds no window yet
  EXPECT_TRUE(Sent().empty());

  // A message of our own, with the chat window shown and holding a window.
  Open(*factory.chat);
  factory.chat->windows = 1;
  Skype({"MESSAGE 502 STATUS SENT", "MESSAGE 502 CHATNAME #bob/$taro;1a2b",
         "MESSAGE 502 FROM_HANDLE taro", "MESSAGE 502 TIMESTAMP 1700000060",
         "MESSAGE 502 BODY はい", "MESSAGE 502 TYPE SAID"});
  EXPECT_EQ(factory.TakeCalls(),
            Names{"chat.ChatMessageArrived(#bob/$taro;1a2b,taro,1700000060,はい,1)"});
  EXPECT_TRUE(surface.IsMenuItemEnabled(32918));
}

// A logout detaches the link: the chains still waiting for a property are dropped, and a chain
// begun after the next attach completes as usual.
TEST_F(MainDlgTest, ChatMessageChainsInFlightAreForgottenAtALogout) {
  StartAttached();
  Skype({"MESSAGE 901 STATUS RECEIVED", "MESSAGE 902 STATUS RECEIVED",
         "MESSAGE 902 CHATNAME #bob/$taro;1"});
  ASSERT_EQ(dlg.Book().Chats().CollectingCount(), 2u);
  Skype("CONNSTATUS LOGGEDOUT");
  EXPECT_EQ(dlg.Book().Chats().CollectingCount(), 0u);
  factory.TakeCalls();

  Attach();
  Skype({"MESSAGE 903 STATUS RECEIVED", "MESSAGE 903 CHATNAME #bob/$taro;1",
         "MESSAGE 903 FROM_HANDLE bob", "MESSAGE 903 TIMESTAMP 1700000000", "MESSAGE 903 BODY ok",
         "MESSAGE 903 TYPE SAID"});
  EXPECT_EQ(factory.TakeCalls(),
            Names{"chat.ChatMessageArrived(#bob/$taro;1,bob,1700000000,ok,0)"});
  EXPECT_EQ(dlg.Book().Chats().CollectingCount(), 0u);
}

// Skype refuses a property of a message (it no longer knows the message): that chain ends at
// once, inside the send or later, and the others go on.
TEST_F(MainDlgTest, ARefusedMessagePropertyEndsItsChain) {
  StartAttached();
  Answer("GET CHATMESSAGE 601 CHATNAME", {"ERROR 15 Unknown message"});
  Skype("MESSAGE 601 STATUS RECEIVED");
  EXPECT_EQ(dlg.Book().Chats().CollectingCount(), 0u);

  Skype({"MESSAGE 602 STATUS RECEIVED", "MESSAGE 603 STATUS RECEIVED",
         "MESSAGE 602 CHATNAME #bob/$taro;1"});
  ASSERT_EQ(dlg.Book().Chats().CollectingCount(), 2u);
  Skype("ERROR 15 Unknown message");  // the answer to 603's chat name
  EXPECT_FALSE(dlg.Book().Chats().Collecting("603"));
  Skype({"MESSAGE 602 FROM_HANDLE bob", "MESSAGE 602 TIMESTAMP 1700000000", "MESSAGE 602 BODY ok",
         "MESSAGE 602 TYPE SAID"});
  EXPECT_EQ(factory.TakeCalls(),
            Names{"chat.ChatMessageArrived(#bob/$taro;1,bob,1700000000,ok,0)"});
  EXPECT_EQ(dlg.Book().Chats().CollectingCount(), 0u);
}

TEST_F(MainDlgTest, ChatMessageChainsWithoutChatOrSenderAreDroppedAndEveryChainIsForgotten) {
  StartAttached();
  // A lone body (an edit notice, or a message begun before the attach) starts nothing.
  Skype({"MESSAGE 777 BODY edited text", "MESSAGE 778 CHATNAME #x/$y;1",
         "MESSAGE 779 FROM_HANDLE bob", "MESSAGE 780 TIMESTAMP 1"});
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(factory.TakeCalls().empty());
  EXPECT_EQ(dlg.Book().Chats().CollectingCount(), 0u);

  // A chain whose chat name and sender came back empty is not passed on.
  Skype({"MESSAGE 801 STATUS RECEIVED", "MESSAGE 801 CHATNAME ", "MESSAGE 801 FROM_HANDLE ",
         "MESSAGE 801 TIMESTAMP 1700000000", "MESSAGE 801 BODY text", "MESSAGE 801 TYPE SAID"});
  EXPECT_TRUE(factory.TakeCalls().empty());
  EXPECT_EQ(dlg.Book().Chats().CollectingCount(), 0u);

  // A complete chain is passed on once; a later edit of the same message is not.
  Skype({"MESSAGE 802 STATUS RECEIVED", "MESSAGE 802 CHATNAME #bob/$taro;1",
         "MESSAGE 802 FROM_HANDLE bob", "MESSAGE 802 TIMESTAMP garbage", "MESSAGE 802 BODY one",
         "MESSAGE 802 TYPE SAID"});
  EXPECT_EQ(factory.TakeCalls(), Names{"chat.ChatMessageArrived(#bob/$taro;1,bob,0,one,0)"});
  EXPECT_EQ(dlg.Book().Chats().CollectingCount(), 0u);
  Skype("MESSAGE 802 BODY one, edited");
  EXPECT_TRUE(factory.TakeCalls().empty());
}

TEST_F(MainDlgTest, ChatDialogNoticeAddsAWindowOnlyWhileTheChatWindowIsShown) {
  StartAttached();
  Skype("CHAT #taro/$bob;9f STATUS DIALOG");
  EXPECT_TRUE(factory.TakeCalls().empty());
  Open(*factory.chat);
  factory.log.clear();
  Skype("CHAT #taro/$bob;9f STATUS DIALOG");
  EXPECT_EQ(factory.TakeCalls(), Names{"chat.ChatDialogReported(#taro/$bob;9f,)"});
}

TEST_F(MainDlgTest, DebugModeIsOffUnlessTheSettingsFileTurnsItOn) {
  ASSERT_TRUE(Start());
  Attach();
  EXPECT_EQ(dlg.debugMode, 0);
  EXPECT_EQ(dlg.Link()->echoOutgoing, 0);
  Skype("USERSTATUS ONLINE");
  dlg.Link()->Ping();
  EXPECT_TRUE(factory.TakeCalls().empty());
}

TEST_F(MainDlgTest, DebugModeCopiesTheTrafficToTheDebugWindow) {
  fake.system.files[kIniPath] = "[General]\r\ndebugMode=1\r\n";
  ASSERT_TRUE(Start());
  EXPECT_EQ(dlg.debugMode, 1);
  EXPECT_EQ(dlg.Link()->echoOutgoing, 1);
  Attach();
  factory.log.clear();

  Skype("USERSTATUS AWAY");
  Skype("SOMETHING NOBODY KNOWS");
  EXPECT_EQ(factory.TakeCalls(), (Names{"debug.LogReceivedText(USERSTATUS AWAY)",
                                        "debug.LogReceivedText(SOMETHING NOBODY KNOWS)",
                                        "debug.LogOtherText(SOMETHING NOBODY KNOWS)"}));
  // The link's own echo of a sent command is taken.
  dlg.Link()->Ping();
  EXPECT_EQ(factory.TakeCalls(), Names{"debug.LogSentText(PING)"});

  // The same message number with a pointer from anywhere else is not read.
  struct {
    std::uintptr_t dwData;
    std::uint32_t cbData;
    const void* lpData;
  } forged{0, 5, "PING"};
  std::intptr_t result = 0;
  EXPECT_FALSE(
      dlg.OnAppMessage(0x8002, kMainWindow, reinterpret_cast<std::intptr_t>(&forged), result));
  EXPECT_FALSE(dlg.OnAppMessage(0x8002, kMainWindow, 0x10, result));
  EXPECT_TRUE(factory.TakeCalls().empty());
  // The settings file keeps the switch as the user wrote it.
  dlg.Shutdown();
  EXPECT_NE(fake.system.files[kIniPath].find("debugMode=1"), std::string::npos);
}

TEST_F(MainDlgTest, SecondaryDialogsAreMadeAndDestroyedInTheirOrder) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(factory.log,
            (Names{"new debug", "new addContact", "new contactList", "new profile",
                   "new partnerPicker", "new history", "new conference", "new callStatusList",
                   "new incomingCalls", "new conferenceStatus", "new chat"}));
  // The debug window's window exists from the start, hidden; the others have none yet.
  EXPECT_TRUE(fake.dialogs.WindowExists(*factory.debug));
  EXPECT_FALSE(fake.dialogs.WindowExists(*factory.chat));
  EXPECT_EQ(factory.debug->TemplateId(), 167);
  EXPECT_EQ(factory.chat->TemplateId(), 171);
  factory.log.clear();
  const FakeDialogSurface* debugWindow = fake.dialogs.FakeSurfaceOf(*factory.debug);

  dlg.Shutdown();
  EXPECT_EQ(factory.log, (Names{"delete addContact", "delete contactList", "delete profile",
                                "delete partnerPicker", "delete history", "delete conference",
                                "delete callStatusList", "delete incomingCalls",
                                "delete conferenceStatus", "delete chat", "delete debug"}));
  EXPECT_TRUE(debugWindow->closed);
}

}  // namespace
}  // namespace parlino::testing
