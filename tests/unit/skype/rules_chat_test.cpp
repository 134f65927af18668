// Chat window and chat message notices, and Skype's refusal of a chat message.
#include <deque>
#include <map>

#include "rule_case.h"
#include "skype_link_fixture.h"

namespace parlino::testing {

const std::vector<RuleCase>& ChatRuleCases() {
  using namespace skype_event;
  static const std::vector<RuleCase> cases = {
      {"chat window", nullptr, "CHAT #yamada/$suzuki;1a2b STATUS DIALOG",
       Ev(kChatDialog, "", "#yamada/$suzuki;1a2b"), 29, nullptr},
      {"other chat status", nullptr, "CHAT #yamada/$suzuki;1a2b STATUS MULTI_SUBSCRIBED", Ev(0), 0,
       nullptr},
      {"message received", nullptr, "MESSAGE 4711 STATUS RECEIVED",
       Ev(kMessageReceived, "", "4711"), 30, nullptr},
      {"message sent", nullptr, "MESSAGE 4712 STATUS SENT", Ev(kMessageSent, "", "4712"), 31,
       nullptr},
      {"message sending", nullptr, "MESSAGE 4712 STATUS SENDING", Ev(0), 0, nullptr},
      {"chat name", nullptr, "MESSAGE 4711 CHATNAME #suzuki/$yamada;9f",
       Ev(kMessageChatName, "", "4711", "#suzuki/$yamada;9f"), 32, nullptr},
      {"sender", nullptr, "MESSAGE 4711 FROM_HANDLE suzuki", Ev(kMessageFrom, "", "4711", "suzuki"),
       32, nullptr},
      {"timestamp", nullptr, "MESSAGE 4711 TIMESTAMP 1700000000",
       Ev(kMessageTimestamp, "", "4711", "1700000000"), 32, nullptr},
      {"body keeps its blanks", nullptr, "MESSAGE 4711 BODY  こんにちは 世界 ",
       Ev(kMessageBody, "", "4711", " こんにちは 世界 "), 32, nullptr},
      {"empty body", nullptr, "MESSAGE 4711 BODY ", Ev(kMessageBody, "", "4711"), 32, nullptr},
      {"a body that quotes a status is a body", nullptr, "MESSAGE 4711 BODY see STATUS RECEIVED",
       Ev(kMessageBody, "", "4711", "see STATUS RECEIVED"), 32, nullptr},
      {"type", nullptr, "MESSAGE 4711 TYPE SETTOPIC", Ev(kMessageType, "", "4711", "SETTOPIC"), 32,
       nullptr},
      {"users", nullptr, "MESSAGE 4711 USERS carol dave",
       Ev(kMessageUsers, "", "4711", "carol dave"), 32, nullptr},
      {"an edit names its editor", nullptr, "MESSAGE 4711 EDITED_BY suzuki",
       Ev(kMessageEdited, "", "4711", "suzuki"), 32, nullptr},
      {"unknown property", nullptr, "MESSAGE 4711 EDITED_TIMESTAMP 1340851521", Ev(0), 0, nullptr},
      // Skype's own chat notice names nobody; the answer to CHAT CREATE names the partner asked
      // for, and ends its wait.
      {"the answer to a create",
       [](SkypeLink& l) {
         l.chatCreatesAwaited = {"carol", "suzuki"};
       },
       "CHAT #yamada/$suzuki;1a2b STATUS DIALOG", Ev(kChatDialog, "suzuki", "#yamada/$suzuki;1a2b"),
       29,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.chatCreatesAwaited, std::deque<std::string>{"carol"});
       }},
      {"a chat nobody asked for", [](SkypeLink& l) { l.chatCreatesAwaited = {"carol"}; },
       "CHAT #yamada/$suzuki;1a2b STATUS DIALOG", Ev(kChatDialog, "", "#yamada/$suzuki;1a2b"), 29,
       [](const SkypeLink& l) { EXPECT_EQ(l.chatCreatesAwaited.size(), 1u); }},
      {"chat activity", nullptr, "CHAT #yamada/$suzuki;1a2b ACTIVITY_TIMESTAMP 1364652882",
       Ev(kChatActivity, "", "#yamada/$suzuki;1a2b"), 34, nullptr},
      {"a topic that quotes activity is a topic", nullptr,
       "CHAT #a/$b;1 TOPIC ACTIVITY_TIMESTAMP 1", Ev(0), 0, nullptr},
      {"missed messages", [](SkypeLink& l) { l.missedMessagesSearchPending = 1; },
       "CHATMESSAGES 295177, 295180", Ev(kMissedMessages, "", "", "295177, 295180"), 35,
       [](const SkypeLink& l) { EXPECT_EQ(l.missedMessagesSearchPending, 0); }},
      {"no missed messages", [](SkypeLink& l) { l.missedMessagesSearchPending = 1; },
       "CHATMESSAGES ", Ev(kMissedMessages), 35, nullptr},
      {"a list nobody asked for", nullptr, "CHATMESSAGES 1, 2", Ev(0), 0, nullptr},
  };
  return cases;
}

namespace {

TEST(ChatRules, Table) {
  RunRuleCases(ChatRuleCases());
}

// Skype says no to a chat message: inside the send (as Skype answers), or later (then only the
// order of the answers tells which message it was). Either way the chat and the text come back.
class ChatMessageRefusedTest : public SkypeAnswersInsideTheSendTest {};

TEST_F(ChatMessageRefusedTest, ARefusalInsideTheSendGivesBackThatMessage) {
  using namespace skype_event;
  replies["CHATMESSAGE #gone;1 また明日"] = "ERROR 105 Invalid chat name";
  replies["CHATMESSAGE #bob;2 はい"] = "MESSAGE 7 STATUS SENDING";
  EXPECT_EQ(link.SendChatMessage("#bob;2", "はい"), 1);
  EXPECT_TRUE(link.chatMessagesAwaitingReply.empty()) << "answered inside the send";
  EXPECT_EQ(link.SendChatMessage("#gone;1", "また明日"), 1);
  EXPECT_EQ(decoded,
            (std::vector<SkypeEvent>{Ev(0), Ev(kChatMessageRefused, "", "#gone;1", "また明日")}));
  EXPECT_EQ(link.lastErrorCode, "105");
  EXPECT_TRUE(link.chatMessagesAwaitingReply.empty());
  // Refusals of other commands, inside their sends, are not a chat message's.
  replies["GET CHATMESSAGE 9 BODY"] = "ERROR 15 Unknown message";
  link.SendChatMessage("#bob;2", "まだ");  // not answered yet
  link.RequestMessageBody("9");
  EXPECT_EQ(decoded.back(), Ev(kChatMessageQueryRefused, "", "9"));
  EXPECT_EQ(link.chatMessagesAwaitingReply.size(), 1u);
}

TEST_F(ChatMessageRefusedTest, ALaterRefusalAnswersTheOldestMessageStillAwaited) {
  using namespace skype_event;
  link.SendChatMessage("#a;1", "一");
  link.SendChatMessage("#b;2", "二");
  link.SendChatMessage("#c;3", "三");
  EXPECT_EQ(Receive("MESSAGE 10 STATUS SENDING"), Ev(0));  // the first was taken
  EXPECT_EQ(Receive("ERROR 9 Unknown user"), Ev(0)) << "not a chat message's refusal";
  EXPECT_EQ(Receive("ERROR 511 Sending a message to chat fails"),
            Ev(kChatMessageRefused, "", "#b;2", "二"));
  EXPECT_EQ(Receive("ERROR 7 CHATMESSAGE: invalid chat"),
            Ev(kChatMessageRefused, "", "#c;3", "三"));
  EXPECT_EQ(Receive("ERROR 510 Invalid/unknown chat name given"), Ev(0)) << "nothing awaited";
  // The wait is bounded: a Skype that never answers keeps only the newest messages.
  for (int i = 0; i < 40; ++i)
    link.SendChatMessage("#a;1", std::to_string(i));
  EXPECT_EQ(link.chatMessagesAwaitingReply.size(), SkypeLink::kChatMessagesAwaited);
  EXPECT_EQ(link.chatMessagesAwaitingReply.back().text, "39");
}

// Skype says no to a message's property: the message it was asked about comes back, so that its
// chain can end. Inside the send the command names it; later, the order of the answers does.
TEST_F(ChatMessageRefusedTest, ARefusedMessageQueryNamesItsMessage) {
  using namespace skype_event;
  replies["GET CHATMESSAGE 41 CHATNAME"] = "ERROR 15 Unknown message";
  replies["GET CHATMESSAGE 42 CHATNAME"] = "MESSAGE 42 CHATNAME #a;1";
  link.RequestMessageChatName("42");
  link.RequestMessageChatName("41");
  EXPECT_EQ(decoded, (std::vector<SkypeEvent>{Ev(kMessageChatName, "", "42", "#a;1"),
                                              Ev(kChatMessageQueryRefused, "", "41")}));
  EXPECT_TRUE(link.chatMessageQueries.empty()) << "both answered inside their sends";

  replies.clear();  // from now on Skype answers after the send
  link.RequestMessageSender("50");
  link.RequestMessageSender("51");
  link.RequestMessageBody("52");
  EXPECT_EQ(Receive("MESSAGE 50 FROM_HANDLE bob"), Ev(kMessageFrom, "", "50", "bob"));
  EXPECT_EQ(Receive("ERROR 9 Unknown user"), Ev(0)) << "not a message query's refusal";
  EXPECT_EQ(Receive("ERROR 15 Unknown message"), Ev(kChatMessageQueryRefused, "", "51"));
  EXPECT_EQ(Receive("ERROR 14 Invalid message id"), Ev(kChatMessageQueryRefused, "", "52"));
  EXPECT_EQ(Receive("ERROR 15 Unknown message"), Ev(0)) << "nothing awaited";
  // A Skype that never answers keeps only the newest queries.
  for (int i = 0; i < 40; ++i)
    link.RequestMessageBody(std::to_string(i));
  EXPECT_EQ(link.chatMessageQueries.size(), SkypeLink::kChatMessageQueriesAwaited);
  EXPECT_EQ(link.chatMessageQueries.back(), "39");
}

// Skype says no to CHAT CREATE (a full name for a Skype name) and to the missed-message search
// (an older Skype): inside the send, or later by the codes and words Skype uses.
TEST_F(ChatMessageRefusedTest, RefusedCreatesAndSearchesAreTold) {
  using namespace skype_event;
  replies["CHAT CREATE 佐藤 花子"] =
      "ERROR 508 CHAT: CREATE: opening a dialog to the given user failed";
  link.CreateChat("佐藤 花子");
  EXPECT_EQ(decoded.back(), Ev(kChatCreateRefused, "佐藤 花子"));
  EXPECT_TRUE(link.chatCreatesAwaited.empty());
  replies.clear();
  link.CreateChat("bob");
  link.CreateChat("carol");
  EXPECT_EQ(Receive("CHAT #taro/$bob;1 STATUS DIALOG"), Ev(kChatDialog, "bob", "#taro/$bob;1"));
  EXPECT_EQ(Receive("ERROR 507 CHAT: CREATE: invalid/missing user handle(s) as argument"),
            Ev(kChatCreateRefused, "carol"));
  EXPECT_EQ(Receive("ERROR 508 CHAT: CREATE failed"), Ev(0)) << "nothing awaited";

  replies["SEARCH MISSEDCHATMESSAGES"] = "ERROR 3 Search: unknown WHAT";
  link.SearchMissedMessages();
  EXPECT_EQ(decoded.back(), Ev(kMissedMessagesRefused));
  EXPECT_EQ(link.missedMessagesSearchPending, 0);
  replies.clear();
  link.SearchMissedMessages();
  link.SearchUsers("sato");
  EXPECT_EQ(Receive("ERROR 3 Search: unknown WHAT"), Ev(0)) << "a user search is out too";
  link.userSearchPending = 0;
  EXPECT_EQ(Receive("ERROR 3 Search: unknown WHAT"), Ev(kMissedMessagesRefused));
}

}  // namespace
}  // namespace parlino::testing
