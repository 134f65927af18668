// The main window's chat commands: the chat window shown modally, and its option mirrored back;
// and the chat message chain: what a message is, messages Skype forgot to announce, edits, the
// chats Skype opens and refuses to open, and contact requests.
#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

using Names = std::vector<std::string>;

TEST_F(MainDlgTest, OpenChatWindowShowsTheChatDialogWithoutAPartnerAndMirrorsItsOption) {
  StartAttached();
  ASSERT_EQ(dlg.Settings()->ViewMode, 1);
  surface.CheckMenuItem(32803, true);
  factory.chat->pendingPartner = "left over";
  Dialog* shown = nullptr;
  fake.dialogs.onModal = [&](Dialog& dialog, FakeDialogSurface&) {
    shown = &dialog;
    dlg.Settings()->ViewMode = 0;  // the user switched display names off in the chat window
    return 2;
  };
  dlg.OnCommand(32918, true);
  EXPECT_EQ(shown, factory.chat);
  EXPECT_EQ(factory.chat->pendingPartner, "");
  EXPECT_FALSE(surface.IsMenuItemChecked(32803));
}

// The chain asks each message's type last; a member event also asks whom it names.
TEST_F(MainDlgTest, AMessagesTypeAndTheUsersAMemberEventNamesAreAsked) {
  StartAttached();
  Sent();
  Skype({"MESSAGE 188 STATUS RECEIVED", "MESSAGE 188 CHATNAME #bob/$taro;1",
         "MESSAGE 188 FROM_HANDLE bob", "MESSAGE 188 TIMESTAMP 1700000000", "MESSAGE 188 BODY "});
  EXPECT_EQ(Sent(), (Names{"GET CHATMESSAGE 188 CHATNAME", "GET CHATMESSAGE 188 FROM_HANDLE",
                           "GET CHATMESSAGE 188 TIMESTAMP", "GET CHATMESSAGE 188 BODY",
                           "GET CHATMESSAGE 188 TYPE"}));
  Skype("MESSAGE 188 TYPE ADDEDMEMBERS");
  EXPECT_EQ(Sent(), Names{"GET CHATMESSAGE 188 USERS"});
  EXPECT_TRUE(factory.TakeCalls().empty());
  Skype("MESSAGE 188 USERS carol  dave");
  EXPECT_EQ(factory.TakeCalls(),
            Names{"chat.ChatMessageArrived(#bob/$taro;1,bob,1700000000,,0,type 3 carol dave)"});

  // A topic needs no users; a Skype that does not know TYPE still hands the message on.
  Skype({"MESSAGE 189 STATUS RECEIVED", "MESSAGE 189 CHATNAME #bob/$taro;1",
         "MESSAGE 189 FROM_HANDLE bob", "MESSAGE 189 TIMESTAMP 1700000001",
         "MESSAGE 189 BODY 新しい話題", "MESSAGE 189 TYPE SETTOPIC"});
  Answer("GET CHATMESSAGE 190 TYPE", {"ERROR 10 Invalid PROP"});
  Skype({"MESSAGE 190 STATUS RECEIVED", "MESSAGE 190 CHATNAME #bob/$taro;1",
         "MESSAGE 190 FROM_HANDLE bob", "MESSAGE 190 TIMESTAMP 1700000002"});
  Skype("MESSAGE 190 BODY 古い Skype");
  EXPECT_EQ(factory.TakeCalls(),
            (Names{"chat.ChatMessageArrived(#bob/$taro;1,bob,1700000001,新しい話題,0,type 2)",
                   "chat.ChatMessageArrived(#bob/$taro;1,bob,1700000002,古い Skype,0)"}));
  EXPECT_EQ(dlg.Book().Chats().CollectingCount(), 0u);
}

// Skype 5.7 and later leave out the STATUS RECEIVED of some messages: the chat's activity makes
// the window ask for the missed messages, and each is handed on once, however often it is
// listed or announced.
TEST_F(MainDlgTest, AMessageSkypeDidNotAnnounceIsFoundAfterTheChatsActivityOnce) {
  StartAttached();
  Skype("CHATMESSAGES ");  // the answer to the search of the attach
  Sent();
  const auto complete = [&](const std::string& id, const std::string& body) {
    Skype({"MESSAGE " + id + " CHATNAME #bob/$taro;1", "MESSAGE " + id + " FROM_HANDLE bob",
           "MESSAGE " + id + " TIMESTAMP 1700000000", "MESSAGE " + id + " BODY " + body,
           "MESSAGE " + id + " TYPE SAID"});
  };
  Skype({"CHAT #bob/$taro;1 ACTIVITY_TIMESTAMP 1700000000", "MESSAGE 301 STATUS RECEIVED"});
  EXPECT_EQ(Sent(), (Names{"SEARCH MISSEDCHATMESSAGES", "GET CHATMESSAGE 301 CHATNAME"}));
  // More activity while the search is out asks once more, after its answer.
  Skype("CHAT #bob/$taro;1 ACTIVITY_TIMESTAMP 1700000001");
  EXPECT_TRUE(Sent().empty());
  Skype("CHATMESSAGES 301, 302");
  EXPECT_EQ(Sent(), (Names{"GET CHATMESSAGE 302 CHATNAME", "SEARCH MISSEDCHATMESSAGES"}));
  complete("301", "一");
  complete("302", "二（知らされなかった）");
  Skype({"CHATMESSAGES 301, 302", "MESSAGE 302 STATUS RECEIVED", "MESSAGE 301 STATUS RECEIVED"});
  EXPECT_EQ(
      factory.TakeCalls(),
      (Names{"chat.ChatMessageArrived(#bob/$taro;1,bob,1700000000,一,0)",
             "chat.ChatMessageArrived(#bob/$taro;1,bob,1700000000,二（知らされなかった）,0)"}));
  Sent();

  // After a new attach the missed messages are asked for again; one handled before stays told.
  Skype("CONNSTATUS LOGGEDOUT");
  DeliverPosted();
  Attach();  // (which forgets what the attach sent)
  EXPECT_EQ(dlg.Link()->missedMessagesSearchPending, 1);
  Skype("CHATMESSAGES 302, 303");
  EXPECT_EQ(Sent(), Names{"GET CHATMESSAGE 303 CHATNAME"});

  // An older Skype refuses the search: it is not asked again until the next attach.
  Answer("SEARCH MISSEDCHATMESSAGES", {"ERROR 3 Search: unknown WHAT"});
  dlg.Link()->missedMessagesSearchPending = 0;
  Skype("CHAT #bob/$taro;1 ACTIVITY_TIMESTAMP 1700000100");
  EXPECT_EQ(Sent(), Names{"SEARCH MISSEDCHATMESSAGES"});
  Skype("CHAT #bob/$taro;1 ACTIVITY_TIMESTAMP 1700000101");
  EXPECT_TRUE(Sent().empty());
}

// An edit is told by Skype unasked: who edited, then the new body. Only a message handed on can
// be edited; a lone body is nobody's edit.
TEST_F(MainDlgTest, AnEditOfAMessageHandedOnReachesTheChatWindow) {
  StartAttached();
  Skype({"MESSAGE 401 STATUS RECEIVED", "MESSAGE 401 CHATNAME #bob/$taro;1",
         "MESSAGE 401 FROM_HANDLE bob", "MESSAGE 401 TIMESTAMP 1700000000",
         "MESSAGE 401 BODY 10時に", "MESSAGE 401 TYPE SAID"});
  factory.TakeCalls();
  Skype({"MESSAGE 401 EDITED_TIMESTAMP 1700000100", "MESSAGE 401 EDITED_BY bob",
         "MESSAGE 401 BODY 11時に", "MESSAGE 401 BODY 11時に", "MESSAGE 999 EDITED_BY bob",
         "MESSAGE 999 BODY 知らない"});
  EXPECT_EQ(factory.TakeCalls(), Names{"chat.ChatMessageEdited(401,11時に,bob,0)"});
}

// Skype's chat notices go to the chat window with the partner the user asked for, when they
// answer the user's CHAT CREATE; a refused CHAT CREATE is told even with the window closed.
TEST_F(MainDlgTest, ChatNoticesNameThePartnerAskedForAndARefusedCreateIsTold) {
  StartAttached();
  Open(*factory.chat);
  factory.log.clear();
  dlg.Link()->CreateChat("bob");
  Skype({"CHAT #taro/$bob;9f STATUS DIALOG", "CHAT #taro/$bob;9f STATUS DIALOG"});
  EXPECT_EQ(factory.TakeCalls(), (Names{"chat.ChatDialogReported(#taro/$bob;9f,bob)",
                                        "chat.ChatDialogReported(#taro/$bob;9f,)"}));
  fake.dialogs.Destroy(*factory.chat);
  Answer("CHAT CREATE 佐藤 花子",
         {"ERROR 508 CHAT: CREATE: opening a dialog to the given user failed"});
  dlg.Link()->CreateChat("佐藤 花子");  // as the chat window sends it
  EXPECT_EQ(factory.TakeCalls(), Names{}) << "handled once the sending window's handler returned";
  EXPECT_EQ(DeliverPosted(), 1);
  EXPECT_EQ(
      factory.TakeCalls(),
      Names{"chat.ChatCreateRefused(佐藤 花子,508 CHAT: CREATE: opening a dialog to the given "
            "user failed)"});
}

// A contact request is heard, kept for the requests window, and its answer confirmed or
// refused aloud; the contact list window, when open, follows each change.
TEST_F(MainDlgTest, AContactRequestIsHeardAndItsAnswerTold) {
  StartAttached();
  Open(*factory.contactList);
  factory.log.clear();
  Spoken();
  Skype("USER hanako RECEIVEDAUTHREQUEST はじめまして");
  EXPECT_EQ(dlg.Link()->contactRequests.at("hanako"), "はじめまして");
  EXPECT_EQ(factory.TakeCalls(), Names{"contactList.ContactRequestsChanged"});
  dlg.Link()->AnswerContactRequest("hanako", true);
  EXPECT_EQ(Sent().back(), "SET USER hanako ISAUTHORIZED TRUE");
  Skype({"USER hanako ISAUTHORIZED TRUE", "USER hanako RECEIVEDAUTHREQUEST "});
  EXPECT_TRUE(dlg.Link()->contactRequests.empty());

  Skype("USER jiro RECEIVEDAUTHREQUEST よろしく");
  Answer("SET USER jiro ISAUTHORIZED FALSE", {"ERROR 26 Invalid user handle"});
  dlg.Link()->AnswerContactRequest("jiro", false);  // as the requests window sends it
  DeliverPosted();
  EXPECT_EQ(dlg.Link()->contactRequests.count("jiro"), 1u) << "the refused answer leaves it";
  Names spoken;
  for (const std::string& text : Spoken())
    if (text != "<stop>")
      spoken.push_back(text);
  EXPECT_EQ(spoken, (Names{"hanakoさんからコンタクト追加のリクエストがあります",
                           "hanakoさんのコンタクト追加のリクエストを承認しました",
                           "jiroさんからコンタクト追加のリクエストがあります",
                           "jiroさんのリクエストに答えられませんでした（26 Invalid user "
                           "handle）。リクエストは残っています。"}));
}

}  // namespace
}  // namespace parlino::testing
