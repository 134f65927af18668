// Chats and chat messages.
#include <regex>

#include "sim_fixture.h"

namespace parlino::skypesim::testing {
namespace {

// Scripts chats between the own user taro and two contacts: bob, who stays silent unless a test
// speaks for him, and dave, whose rule answers 2 s after a message. Tests send as the client with
// Send and Reply or act for the partner with Control, then compare the lines reported and the
// stored message properties. Chat names end in eight hex digits, so they are taken from a reply
// and reused, not written into the expectations.
constexpr std::string_view kWorld = R"(
me taro
contact bob ONLINE Bob Jones
contact dave ONLINE 田中 大輔
on-chat dave reply 2 はい、了解です
)";

class SkypeSimChat : public SimFixture {
 protected:
  void SetUp() override { Start(kWorld); }

  // The chat name of a "CHAT <name> STATUS DIALOG" reply.
  static std::string ChatName(const std::string& reply) {
    // match refers into reply, so the name is copied out before returning. A text that does not
    // fit the pattern is reported here and gives an empty name, and the test goes on, since EXPECT
    // does not stop it.
    std::smatch match;
    EXPECT_TRUE(std::regex_match(reply, match, std::regex(R"(CHAT (\S+) STATUS DIALOG)"))) << reply;
    return match.size() > 1 ? match[1].str() : std::string();
  }
};

TEST_F(SkypeSimChat, CreatingAChatWithSomeoneGivesItsDialogOnce) {
  std::string name = ChatName(Reply("CHAT CREATE bob"));
  // The own user comes first because the chat was started on this side; a chat the partner starts
  // reads #bob/$taro instead.
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(#taro/\$bob;[0-9a-f]{8})"))) << name;
  EXPECT_EQ(ChatName(Reply("CHAT CREATE bob")), name);
  EXPECT_EQ(Reply("GET CHAT " + name + " MEMBERS"), "CHAT " + name + " MEMBERS taro bob");
  EXPECT_EQ(Reply("GET CHAT " + name + " FRIENDLYNAME"),
            "CHAT " + name + " FRIENDLYNAME Bob Jones");
}

TEST_F(SkypeSimChat, ASentMessageGoesFromSendingToSentAndCanBeRead) {
  std::string name = ChatName(Reply("CHAT CREATE bob"));
  // The two blanks inside the text must survive into BODY. The timestamp is 1700000000 plus the 3
  // s of simulated time.
  EXPECT_EQ(Send("CHATMESSAGE " + name + " こんにちは  世界", 3000),
            (std::vector<std::string>{"MESSAGE 101 STATUS SENDING",
                                      "CHAT " + name + " ACTIVITY_TIMESTAMP 1700000003"}));
  // SENT follows SENDING after 100 ms: silent at 3099, told at 3100.
  EXPECT_TRUE(Tick(3099).empty());
  EXPECT_EQ(Tick(3100), (std::vector<std::string>{"MESSAGE 101 STATUS SENT"}));
  struct Case {
    const char* property;
    std::string value;
  } cases[] = {
      {"CHATNAME", name},          {"FROM_HANDLE", "taro"}, {"BODY", "こんにちは  世界"},
      {"TIMESTAMP", "1700000003"}, {"STATUS", "SENT"},      {"TYPE", "SAID"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Reply(std::string("GET CHATMESSAGE 101 ") + c.property),
              "MESSAGE 101 " + std::string(c.property) + " " + c.value);
  }
}

TEST_F(SkypeSimChat, AnIncomingMessageArrivesInTheDialogWithItsSender) {
  EXPECT_EQ(Control("chat-message bob お元気ですか", 5000), "");
  std::string chat = Reply("GET CHATMESSAGE 101 CHATNAME");
  const std::string name = chat.substr(std::string("MESSAGE 101 CHATNAME ").size());
  // controlTexts_ still holds the notices of chat-message although a Reply came in between. The
  // chat's activity is told before the message itself.
  EXPECT_EQ(controlTexts_,
            (std::vector<std::string>{"CHAT " + name + " ACTIVITY_TIMESTAMP 1700000005",
                                      "MESSAGE 101 STATUS RECEIVED"}));
  EXPECT_TRUE(std::regex_match(chat, std::regex(R"(MESSAGE 101 CHATNAME #bob/\$taro;[0-9a-f]{8})")))
      << chat;
  EXPECT_EQ(Reply("GET CHATMESSAGE 101 FROM_HANDLE"), "MESSAGE 101 FROM_HANDLE bob");
  EXPECT_EQ(Reply("GET CHATMESSAGE 101 FROM_DISPNAME"), "MESSAGE 101 FROM_DISPNAME Bob Jones");
  EXPECT_EQ(Reply("GET CHATMESSAGE 101 TIMESTAMP"), "MESSAGE 101 TIMESTAMP 1700000005");
  EXPECT_EQ(Reply("GET CHATMESSAGE 101 BODY"), "MESSAGE 101 BODY お元気ですか");
  // The user answering in the same chat uses the chat bob started.
  EXPECT_EQ(ChatName(Reply("CHAT CREATE bob")), name);
}

// bob opens a chat before writing anything: Skype reports the dialog, and bob's first message
// and the user's own CHAT CREATE use that chat.
TEST_F(SkypeSimChat, TheOtherSideOpensTheDialogChat) {
  EXPECT_EQ(Control("open-chat bob"), "");
  ASSERT_EQ(controlTexts_.size(), 1u);
  const std::string opened = controlTexts_[0];
  EXPECT_TRUE(std::regex_match(opened, std::regex(R"(CHAT #bob/\$taro;[0-9a-f]{8} STATUS DIALOG)")))
      << opened;
  // substr(5) skips the word CHAT and its blank, so both sides read as name plus STATUS DIALOG.
  // CREATE must return bob's chat and not start a second one.
  EXPECT_EQ(ChatName(Reply("CHAT CREATE bob")) + " STATUS DIALOG", opened.substr(5));
  EXPECT_EQ(Control("open-chat taro"), "the own user opens chats with CHAT CREATE");
}

TEST_F(SkypeSimChat, AUserWithAReplyRuleAnswers) {
  std::string name = ChatName(Reply("CHAT CREATE dave"));
  Send("CHATMESSAGE " + name + " 明日は会議です", 1000);
  EXPECT_EQ(Tick(1100), (std::vector<std::string>{"MESSAGE 101 STATUS SENT"}));
  // The 2 s run from the message at 1000, not from its SENT at 1100, so the reply is due at 3000
  // and not yet at 2999.
  EXPECT_TRUE(Tick(2999).empty());
  EXPECT_EQ(Tick(3000), (std::vector<std::string>{"CHAT " + name + " ACTIVITY_TIMESTAMP 1700000003",
                                                  "MESSAGE 102 STATUS RECEIVED"}));
  EXPECT_EQ(Reply("GET CHATMESSAGE 102 FROM_HANDLE"), "MESSAGE 102 FROM_HANDLE dave");
  EXPECT_EQ(Reply("GET CHATMESSAGE 102 BODY"), "MESSAGE 102 BODY はい、了解です");
  EXPECT_EQ(Reply("GET CHATMESSAGE 102 CHATNAME"), "MESSAGE 102 CHATNAME " + name);
}

// As Skype 5.7 and later: every third received message comes without its STATUS RECEIVED (the
// chat's ACTIVITY_TIMESTAMP still comes), and SEARCH MISSEDCHATMESSAGES lists the messages not
// read. "message-notices all" announces every one, as older Skypes did.
TEST_F(SkypeSimChat, EveryThirdMessageIsLeftUnannouncedAndListedAsMissed) {
  std::vector<std::string> statuses;
  for (const char* text : {"一", "二", "三", "四"}) {
    Control(std::string("chat-message bob ") + text);
    // The activity lines hold a chat name with varying digits, so they shrink to one word; message
    // lines stay whole so that their ids can be compared.
    for (const std::string& t : controlTexts_)
      statuses.push_back(t.starts_with("CHAT ") ? "activity" : t);
  }
  // Seven lines for four messages: 103 leaves just its activity, and 104 is announced again as the
  // first of the next three.
  EXPECT_EQ(statuses,
            (std::vector<std::string>{"activity", "MESSAGE 101 STATUS RECEIVED", "activity",
                                      "MESSAGE 102 STATUS RECEIVED", "activity", "activity",
                                      "MESSAGE 104 STATUS RECEIVED"}));
  // Unread messages are listed whether announced or not, which is how a client can find 103.
  EXPECT_EQ(Reply("SEARCH MISSEDCHATMESSAGES"), "CHATMESSAGES 101, 102, 103, 104");
  EXPECT_EQ(Reply("GET CHATMESSAGE 103 BODY"), "MESSAGE 103 BODY 三");

  Start(std::string(kWorld) + "message-notices all\n");
  // Three messages reach the one that would be left out; two lines each time means that none was.
  for (int i = 0; i < 3; ++i) {
    Control("chat-message bob x");
    EXPECT_EQ(controlTexts_.size(), 2u);
  }
  EXPECT_EQ(Control("message-notices sometimes"),
            "message-notices is all (every message announced) or recorded (as Skype 5.7 does)");
}

// Chat events, edits and the own user's messages from another device, as Skype reports them.
TEST_F(SkypeSimChat, EventsEditsAndOwnMessagesFromAnotherDevice) {
  // Keeps the silent third message out of this test, where more than two messages arrive.
  EXPECT_EQ(Control("message-notices all"), "");
  EXPECT_EQ(Control("chat-event bob SETTOPIC 来週の予定"), "");
  EXPECT_EQ(Reply("GET CHATMESSAGE 101 TYPE"), "MESSAGE 101 TYPE SETTOPIC");
  EXPECT_EQ(Reply("GET CHATMESSAGE 101 BODY"), "MESSAGE 101 BODY 来週の予定");
  // For this type the words after it are names and go to USERS, while BODY stays empty; SETTOPIC
  // puts its text in BODY.
  EXPECT_EQ(Control("chat-event bob ADDEDMEMBERS dave taro"), "");
  EXPECT_EQ(Reply("GET CHATMESSAGE 102 TYPE"), "MESSAGE 102 TYPE ADDEDMEMBERS");
  EXPECT_EQ(Reply("GET CHATMESSAGE 102 BODY"), "MESSAGE 102 BODY ");
  EXPECT_EQ(Reply("GET CHATMESSAGE 102 USERS"), "MESSAGE 102 USERS dave taro");
  // A refused type uses up no number, so the next message is 103.
  EXPECT_EQ(Control("chat-event bob SHOUTED hi"),
            "usage: chat-event <name> <message type> [<text or names>]");

  Control("chat-message bob 10時に");
  EXPECT_EQ(Control("chat-edit bob 11時に", 2000), "");
  // The edit keeps number 103 and adds no message. The new BODY comes last, after the time of the
  // change (2000 ms gives 1700000002) and who made it.
  EXPECT_EQ(controlTexts_,
            (std::vector<std::string>{"MESSAGE 103 EDITED_TIMESTAMP 1700000002",
                                      "MESSAGE 103 EDITED_BY bob", "MESSAGE 103 BODY 11時に"}));
  EXPECT_EQ(Control("own-message bob 携帯から"), "");
  ASSERT_EQ(controlTexts_.size(), 2u);
  EXPECT_EQ(controlTexts_[1], "MESSAGE 104 STATUS SENT");
  EXPECT_EQ(Reply("GET CHATMESSAGE 104 FROM_HANDLE"), "MESSAGE 104 FROM_HANDLE taro");
  // Message 104 is the user's own and so does not count as missed.
  EXPECT_EQ(Reply("SEARCH MISSEDCHATMESSAGES"), "CHATMESSAGES 101, 102, 103");
}

TEST_F(SkypeSimChat, BadChatCommandsGetErrors) {
  // An existing chat is needed, or the empty messages would be refused for their chat name
  // instead.
  std::string name = ChatName(Reply("CHAT CREATE bob"));
  struct Case {
    std::string command;
    const char* reply;
  } cases[] = {
      {"CHATMESSAGE #nochat hello", "ERROR 105 Invalid chat name"},
      {"CHATMESSAGE", "ERROR 509 No chat name given"},
      {"CHATMESSAGE " + name, "ERROR 43 cannot send empty message"},
      {"CHATMESSAGE " + name + "   ", "ERROR 43 cannot send empty message"},
      {"GET CHATMESSAGE 999 BODY", "ERROR 15 Unknown message"},
      {"GET CHATMESSAGE x BODY", "ERROR 14 Invalid message id"},
      {"GET CHAT #nochat MEMBERS", "ERROR 105 Invalid chat name"},
      {"GET CHAT " + name + " COLOUR", "ERROR 106 Invalid PROP"},
      {"CHAT CREATE nobody", "ERROR 507 CHAT: CREATE: invalid/missing user handle(s) as argument"},
      {"CHAT CREATE taro", "ERROR 507 CHAT: CREATE: invalid/missing user handle(s) as argument"},
      {"CHAT CREATE", "ERROR 507 CHAT: CREATE: invalid/missing user handle(s) as argument"},
      {"CHAT", "ERROR 502 CHAT: No action name given"},
      {"CHAT LEAVE", "ERROR 503 CHAT: Invalid or unknown action"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Reply(c.command), c.reply) << c.command;
  }
  EXPECT_EQ(Control("chat-message taro hi"), "the own user's messages are sent with CHATMESSAGE");
}

}  // namespace
}  // namespace parlino::skypesim::testing
