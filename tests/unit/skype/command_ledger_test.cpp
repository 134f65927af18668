// The ledger of commands awaiting Skype's answer: an answer or a refusal answers the oldest open
// command it can belong to, whether it comes inside that command's send, inside a later one's,
// or after.
#include "skype/command_ledger.h"

#include "skype_link_fixture.h"

namespace parlino::testing {
namespace {

using namespace skype_event;

TEST(CommandLedger, AnAnswerIsReadFromItsCommand) {
  struct Case {
    std::string command;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {"GET USER bob FULLNAME", {"USER bob FULLNAME"}},
      {"GET WINDOWSTATE ", {"WINDOWSTATE"}},
      {"GET CHATMESSAGE 5 BODY", {"CHATMESSAGE 5 BODY"}},
      {"SET USER bob BUDDYSTATUS 2 Please", {"USER bob BUDDYSTATUS", "SET USER bob BUDDYSTATUS 2"}},
      {"SET PROFILE MOOD_TEXT foo bar", {"PROFILE MOOD_TEXT", "SET PROFILE MOOD_TEXT foo bar"}},
      {"SET USERSTATUS AWAY", {"USERSTATUS", "SET USERSTATUS AWAY"}},
      {"SEARCH FRIENDS", {"USERS"}},
      {"SEARCH USERS sato", {"USERS"}},
      {"SEARCH MISSEDCHATMESSAGES", {"CHATMESSAGES"}},
      {"SEARCH ACTIVECALLS", {"CALLS"}},
      {"CALL bob, carol", {"CALL * STATUS"}},
      {"CHAT CREATE bob", {"CHAT * STATUS"}},
      {"CHATMESSAGE #a/$b;1 hello", {"CHATMESSAGE * STATUS"}},
      {"ALTER CHAT #a/$b;1 LEAVE", {"ALTER CHAT LEAVE", "ALTER CHAT #a/$b;1 LEAVE"}},
      {"PING", {"PONG"}},
      {"#0 NAME Parlino", {"#0", "OK", "NAME Parlino"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CommandLedger::AnswerKeys(c.command), c.keys) << c.command;
}

TEST(CommandLedger, TheOldestOpenCommandTakesTheAnswerAndAGuessedOneIsPassedOver) {
  CommandLedger ledger;
  ledger.Enter("OPEN FILETRANSFER bob", 0, 0);  // never answered
  ledger.Enter("SEARCH USERS sato", 0, 0);      // slow: answered out of turn
  ledger.Enter("GET USER bob FULLNAME", 0, 0);
  ledger.Enter("GET USER bob FULLNAME", 0, 0);
  ledger.Enter("PING", 0, 0);
  EXPECT_EQ(ledger.TakeAnswer("PONG", 10)->command, "PING");
  EXPECT_EQ(ledger.OpenCount(), 3u) << "only the file transfer's answer was a guess";
  EXPECT_EQ(ledger.TakeAnswer("USER bob FULLNAME Bob", 10)->order, 3u);
  EXPECT_EQ(ledger.OpenCount(), 2u) << "the search is answered out of turn";
  EXPECT_FALSE(ledger.TakeAnswer("USER carol FULLNAME Carol", 10)) << "a notice";
  EXPECT_EQ(ledger.TakeAnswer("USERS sato.m", 10)->command, "SEARCH USERS sato");
  EXPECT_EQ(ledger.TakeAnswer("USER bob FULLNAME Bob", 10)->order, 4u);
  EXPECT_EQ(ledger.OpenCount(), 0u);

  ledger.Enter("#7 GET USERSTATUS", 0, 0);
  ledger.Enter("GET USERSTATUS", 0, 0);
  EXPECT_EQ(ledger.TakeAnswer("#7 USERSTATUS ONLINE", 10)->command, "#7 GET USERSTATUS");
  ledger.Enter("GET USER bob SEX", 0, 100);
  EXPECT_FALSE(ledger.TakeRefused("", "", "", 100 + CommandLedger::kWaitMs + 1))
      << "an answer that never came is forgotten";
}

TEST(CommandLedger, ARefusalBelongsToTheCommandsItsWordOrCodeNames) {
  CommandLedger ledger;
  ledger.Enter("CHATMESSAGE #a;1 hello", 0, 0);
  ledger.Enter("GET CHATMESSAGE 5 BODY", 0, 0);
  ledger.Enter("ALTER CALL 7 START_VIDEO_SEND", 0, 0);
  ledger.Enter("GET PROFILE SEX", 0, 0);
  EXPECT_EQ(ledger.TakeRefused("", "511", "", 1)->command, "CHATMESSAGE #a;1 hello");
  EXPECT_EQ(ledger.TakeRefused("CALL", "559", "", 1)->command, "ALTER CALL 7 START_VIDEO_SEND");
  EXPECT_EQ(ledger.TakeRefused("", "15", "", 1)->command, "GET CHATMESSAGE 5 BODY");
  ledger.Enter("SET USERSTATUS AWAY", 0, 0);
  EXPECT_EQ(ledger.TakeRefused("", "68", "", 1)->command, "GET PROFILE SEX");
  EXPECT_EQ(ledger.TakeRefused("SET", "18", "", 1)->command, "SET USERSTATUS AWAY");
  EXPECT_FALSE(ledger.TakeRefused("GET", "7", "", 1));

  // A question about a call still open does not take a refusal of the CALL sent after it.
  ledger.Enter("GET CALL 31 PARTNER_HANDLE", 0, 0);
  ledger.Enter("CALL ghost", 0, 0);
  EXPECT_EQ(ledger.TakeRefused("CALL", "92", "", 1)->command, "CALL ghost");
}

// A code Skype gives certain commands refuses only them: a property's refusal passes over the
// searches still out, "unknown WHAT" over a slow user search. A chat Skype opened answers only
// the CHAT CREATE whose partner it can be.
TEST(CommandLedger, ACodeOfCertainCommandsAndAChatOfAnotherPartnerPassOtherEntriesBy) {
  CommandLedger ledger;
  ledger.Enter("SEARCH FRIENDS", 0, 0);
  ledger.Enter("SEARCH USERS sato", 0, 0);
  ledger.Enter("SEARCH MISSEDCHATMESSAGES", 0, 0);
  ledger.Enter("GET CHATMESSAGE 5 TYPE", 0, 0);
  ledger.Enter("SET USER bob ISAUTHORIZED TRUE", 0, 0);
  EXPECT_EQ(ledger.TakeRefused("", "10", "", 1)->command, "GET CHATMESSAGE 5 TYPE");
  EXPECT_EQ(ledger.TakeRefused("", "3", "", 1)->command, "SEARCH MISSEDCHATMESSAGES");
  EXPECT_EQ(ledger.TakeRefused("", "519", "", 1)->command, "SET USER bob ISAUTHORIZED TRUE");
  EXPECT_FALSE(ledger.TakeRefused("", "16", "", 1));
  EXPECT_FALSE(ledger.TakeRefused("", "3", "", 1)) << "every Skype knows these searches";
  EXPECT_EQ(ledger.OpenCount(), 2u);

  ledger.Enter("CHAT CREATE bob", 0, 0);
  ledger.Enter("CHAT CREATE carol", 0, 0);
  EXPECT_EQ(ledger.TakeAnswer("CHAT #taro/$carol;1 STATUS DIALOG", 1)->command,
            "CHAT CREATE carol");
  EXPECT_FALSE(ledger.TakeAnswer("CHAT #dave/$taro;2 STATUS DIALOG", 1)) << "dave's own chat";
  EXPECT_EQ(ledger.TakeAnswer("CHAT #taro/$Bob;3 STATUS DIALOG", 1)->command, "CHAT CREATE bob");
}

// Skype's answer comes inside the send of a later command: each refusal is matched to the
// command it answers, not to the one being sent when it came.
class AnswerInsideALaterSendTest : public SkypeAnswersInsideTheSendTest {};

TEST_F(AnswerInsideALaterSendTest, AProfileRefusalIsFiledUnderItsOwnProperty) {
  link.RequestOwnProfile("FULLNAME");
  replies["GET PROFILE SEX"] = "ERROR 7 GET: invalid WHAT";
  link.RequestOwnProfile("SEX");
  EXPECT_EQ(decoded, std::vector<SkypeEvent>{Ev(kOwnProfileRefused, "", "", "FULLNAME")});
  EXPECT_EQ(link.profileRequests.at("FULLNAME").active, 0);
  EXPECT_EQ(link.profileRequests.at("SEX").active, 1);
  EXPECT_EQ(Receive("PROFILE SEX MALE"), Ev(kOwnProfileValue, "", "", "SEX"));
  EXPECT_EQ(link.ownProfile.sex, "MALE");
}

TEST_F(AnswerInsideALaterSendTest, AChatMessageRefusalGivesBackItsOwnText) {
  link.SendChatMessage("#a;1", "一");
  replies["CHATMESSAGE #b;2 二"] = "ERROR 511 Sending a message to chat fails";
  link.SendChatMessage("#b;2", "二");
  EXPECT_EQ(decoded, std::vector<SkypeEvent>{Ev(kChatMessageRefused, "", "#a;1", "一")});
  EXPECT_EQ(Receive("CHATMESSAGE 12 STATUS SENDING"), Ev(0));
  EXPECT_TRUE(link.chatMessagesAwaitingReply.empty());
}

TEST_F(AnswerInsideALaterSendTest, AUserPropertyRefusalEndsItsOwnQuestion) {
  link.RequestUserProperty("carol", "FULLNAME");
  replies["GET USER carol SEX"] = "ERROR 9 Unknown user";
  link.RequestUserProperty("carol", "SEX");
  EXPECT_EQ(decoded, std::vector<SkypeEvent>{Ev(kUserPropertyValue, "", "", "FULLNAME")});
  EXPECT_EQ(link.viewedProfile.fullName, "設定なし");
  EXPECT_EQ(link.userPropertyRequests.at("SEX").active, 1);
}

TEST_F(AnswerInsideALaterSendTest, ASearchDetailRefusalInsideAPingsSendEndsTheDetail) {
  link.SearchUsers("bob");
  EXPECT_EQ(Receive("USERS bob"), Ev(kSearchResults));
  link.RequestSearchFullName("bob");
  replies["PING"] = "ERROR 9 Unknown user";
  link.CheckSkypeAlive();
  EXPECT_EQ(decoded, std::vector<SkypeEvent>{Ev(kSearchFullName, "bob")});
  EXPECT_EQ(link.searchDetails.at("bob").fullName, "設定なし");
}

// Two searches are both answered "USERS ...", and Skype answers a slow user search after
// quicker later commands: the second waits until the first is answered, so that each list is
// read as its own search's. Searches of one kind are answered in order, and an earlier user
// search's hits are not the current one's.
TEST_F(AnswerInsideALaterSendTest, ASearchWaitsWhileAnotherAwaitsTheSameShapeOfAnswer) {
  link.SearchUsers("sato");
  link.SearchFriends();
  EXPECT_EQ(transport.Commands().back(), "SEARCH USERS sato") << "SEARCH FRIENDS waits";
  link.SendHeldSearches();
  EXPECT_EQ(transport.Commands().back(), "SEARCH USERS sato") << "still waits";
  EXPECT_EQ(Receive("USERS sato.m, sato.k"), Ev(kSearchResults));
  EXPECT_EQ(link.searchResults, (std::vector<std::string>{"sato.m", "sato.k"}));
  link.SendHeldSearches();
  EXPECT_EQ(transport.Commands().back(), "SEARCH FRIENDS");
  EXPECT_EQ(Receive("USERS bob, carol"), Ev(kFriendList, "", "", "bob, carol"));
  EXPECT_EQ(link.friendList, (std::vector<std::string>{"bob", "carol"}));

  link.SearchUsers("a");
  link.SearchUsers("b");
  EXPECT_EQ(transport.Commands().back(), "SEARCH USERS b") << "one kind is answered in order";
  EXPECT_EQ(Receive("USERS a1"), Ev(0)) << "the earlier search's hits";
  EXPECT_EQ(Receive("USERS b1"), Ev(kSearchResults));
  EXPECT_EQ(link.searchResults, std::vector<std::string>{"b1"});
}

// Only the answer to the shutdown's PING detaches; a PING typed in the debug window, or a PONG
// nobody asked for, leaves the link attached.
TEST_F(AnswerInsideALaterSendTest, OnlyTheShutdownsPongDetaches) {
  link.Send("PING");
  EXPECT_EQ(Receive("PONG"), Ev(kPong));
  EXPECT_EQ(link.skypeWindow, kSkypeWindow);
  EXPECT_EQ(Receive("PONG"), Ev(kPong));
  EXPECT_EQ(link.skypeWindow, kSkypeWindow);
  link.Send("PING");
  link.Ping();
  EXPECT_EQ(Receive("PONG"), Ev(kPong));
  EXPECT_EQ(link.skypeWindow, kSkypeWindow) << "the typed PING's answer comes first";
  EXPECT_EQ(Receive("PONG"), Ev(kPong));
  EXPECT_EQ(link.skypeWindow, 0u);
}

}  // namespace
}  // namespace parlino::testing
