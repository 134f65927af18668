// Replies to the commands about users, contacts, presence and the own profile.
#include <algorithm>

#include "sim_fixture.h"

namespace parlino::skypesim::testing {
namespace {

// Sends commands about users, contacts and the own profile to an attached simulator and compares
// its answers word for word. The fixture uses PlainHabits, so an answer returns from the very call
// that sent the command, and an empty value keeps its trailing blank. Reply expects exactly one
// text; where a change brings several, the tests use Send, Tick or controlTexts_ and check their
// order too. The scenario gives each user just the properties the cases need, and carol starts as
// a known user who is no contact.
constexpr std::string_view kWorld = R"(
me taro 山田 太郎
profile SEX MALE
profile BIRTHDAY 19750307
profile CITY 東京
contact alice ONLINE Alice Smith
contact bob AWAY Bob Jones
prop bob SEX MALE
prop bob LANGUAGE ja Japanese
user carol OFFLINE Carol White
prop carol EMAIL carol@example.com
on-add carol accept 5
)";

class SkypeSimReplies : public SimFixture {
 protected:
  void SetUp() override { Start(kWorld); }
};

TEST_F(SkypeSimReplies, AnswersInSkypesForms) {
  struct Case {
    const char* command;
    const char* reply;
  } cases[] = {
      {"PING", "PONG"},
      {"GET CURRENTUSERHANDLE", "CURRENTUSERHANDLE taro"},
      {"GET USERSTATUS", "USERSTATUS ONLINE"},
      {"get userstatus", "USERSTATUS ONLINE"},
      {"GET CONNSTATUS", "CONNSTATUS ONLINE"},
      {"SEARCH FRIENDS", "USERS echo123, alice, bob"},
      {"SEARCH ACTIVECALLS", "CALLS "},
      {"SEARCH USERS carol@EXAMPLE", "USERS carol"},
      {"SEARCH USERS smith", "USERS alice"},
      {"SEARCH USERS 山田", "USERS taro"},
      {"SEARCH USERS o", "USERS taro, echo123, bob, carol"},
      {"SEARCH USERS nobody", "USERS "},
      {"SEARCH USERS ", "ERROR 4 Empty target not allowed"},
      {"GET USER bob ONLINESTATUS", "USER bob ONLINESTATUS AWAY"},
      {"GET USER bob FULLNAME", "USER bob FULLNAME Bob Jones"},
      {"GET USER BOB FULLNAME", "USER bob FULLNAME Bob Jones"},
      {"GET USER carol CITY", "USER carol CITY "},
      {"GET USER bob LANGUAGE", "USER bob LANGUAGE ja Japanese"},
      {"GET USER bob SEX", "USER bob SEX MALE"},
      {"GET USER alice BIRTHDAY", "USER alice BIRTHDAY 0"},
      {"GET USER bob BUDDYSTATUS", "USER bob BUDDYSTATUS 3"},
      {"GET USER carol BUDDYSTATUS", "USER carol BUDDYSTATUS 0"},
      {"GET USER taro ONLINESTATUS", "USER taro ONLINESTATUS ONLINE"},
      {"GET USER nobody FULLNAME", "ERROR 9 Unknown user"},
      {"GET USER bob", "ERROR 10 Invalid PROP"},
      {"GET USER bob SHOESIZE", "ERROR 10 Invalid PROP"},
      {"GET USER", "ERROR 8 Invalid user handle"},
      {"GET PROFILE SEX", "PROFILE SEX MALE"},
      {"GET PROFILE BIRTHDAY", "PROFILE BIRTHDAY 19750307"},
      {"GET PROFILE LANGUAGES", "PROFILE LANGUAGES ja"},
      {"GET PROFILE COUNTRY", "PROFILE COUNTRY jp Japan"},
      {"GET PROFILE PHONE_HOME", "PROFILE PHONE_HOME "},
      {"GET PROFILE NOPE", "ERROR 7 GET: invalid WHAT"},
      {"SET USERSTATUS AWAY", "USERSTATUS AWAY"},
      {"SET USERSTATUS SLEEPY", "ERROR 28 Unknown userstatus"},
      {"SET USERSTATUS", "ERROR 28 Unknown userstatus"},
      {"SET PROFILE CITY 大阪", "PROFILE CITY 大阪"},
      {"SET PROFILE COUNTRY jp", "PROFILE COUNTRY jp Japan"},
      {"SET PROFILE COUNTRY", "PROFILE COUNTRY "},
      {"SET PROFILE BIRTHDAY ", "PROFILE BIRTHDAY 0"},
      {"SET PROFILE BIRTHDAY 19800101", "PROFILE BIRTHDAY 19800101"},
      {"SET PROFILE SEX ALIEN", "ERROR 552 SET PROFILE: invalid value"},
      {"SET PROFILE SHOE 42", "ERROR 552 SET PROFILE: invalid property profile given"},
      {"SET PROFILE ABOUT 二行目\r\nあり", "PROFILE ABOUT 二行目\r\nあり"},
      {"SET USER carol BUDDYSTATUS 5", "ERROR 518 Invalid status given for BUDDYSTATUS"},
      {"SET USER taro BUDDYSTATUS 2", "ERROR 519 Updating BUDDYSTATUS failed"},
      {"SET USER nobody BUDDYSTATUS 2", "ERROR 26 Invalid user handle"},
      {"SET USER bob ISBLOCKED TRUE", "ERROR 18 SET: invalid WHAT"},
      {"SET USER bob BUDDYSTATUS 2", "USER bob BUDDYSTATUS 3"},  // already a contact
      {"OPEN FILETRANSFER bob", "OPEN FILETRANSFER bob"},
      {"FLY ME TO THE MOON", "ERROR 2 Unknown command"},
      {"GET NOTHING", "ERROR 7 GET: invalid WHAT"},
      {"SET NOTHING", "ERROR 18 SET: invalid WHAT"},
      {"SEARCH NOTHING", "ERROR 3 Search: unknown WHAT"},
      {"", "ERROR 1 General syntax error"},
      {"\xFF\xFE garbage", "ERROR 2 Unknown command"},
  };
  // The cases share one simulator and run in order, so the reads of the user status, the country
  // and the birthday must stay above the SETs that change them. A case that answered with two
  // texts would fail in Reply.
  for (const Case& c : cases) {
    EXPECT_EQ(Reply(c.command), c.reply) << c.command;
  }
}

TEST_F(SkypeSimReplies, ChangesPersist) {
  Reply("SET PROFILE CITY 大阪");
  Reply("SET PROFILE FULLNAME 山田 次郎");
  EXPECT_EQ(Reply("GET PROFILE CITY"), "PROFILE CITY 大阪");
  // The own profile and the own user are one record: a name set through PROFILE is read back
  // through USER.
  EXPECT_EQ(Reply("GET USER taro FULLNAME"), "USER taro FULLNAME 山田 次郎");
  Reply("SET USERSTATUS DND");
  EXPECT_EQ(Reply("GET USERSTATUS"), "USERSTATUS DND");
}

TEST_F(SkypeSimReplies, GoingOfflineAndBackChangesTheConnectionStatus) {
  // CONNSTATUS follows only when the user goes offline or comes back; SET USERSTATUS AWAY while
  // online is answered with one text.
  EXPECT_EQ(Send("SET USERSTATUS OFFLINE"),
            (std::vector<std::string>{"USERSTATUS OFFLINE", "CONNSTATUS OFFLINE"}));
  EXPECT_EQ(Reply("GET CONNSTATUS"), "CONNSTATUS OFFLINE");
  EXPECT_EQ(Send("SET USERSTATUS ONLINE"),
            (std::vector<std::string>{"USERSTATUS ONLINE", "CONNSTATUS ONLINE"}));
}

TEST_F(SkypeSimReplies, AContactRequestIsAcceptedWhenTheScenarioSays) {
  EXPECT_EQ(Reply("SET USER carol BUDDYSTATUS 2"), "USER carol BUDDYSTATUS 2");
  // A request still waiting, BUDDYSTATUS 2, already puts carol in the list, before she has
  // accepted.
  EXPECT_EQ(Reply("SEARCH FRIENDS"), "USERS echo123, alice, bob, carol");
  EXPECT_TRUE(Tick(4999).empty());
  // The scenario's "on-add carol accept 5" counts from the request: 0 + 5 * 1000 = 5000. Her
  // presence is told right after the acceptance, even though it is OFFLINE.
  EXPECT_EQ(Tick(5000), (std::vector<std::string>{"USER carol BUDDYSTATUS 3",
                                                  "USER carol ONLINESTATUS OFFLINE"}));
  EXPECT_EQ(Reply("GET USER carol BUDDYSTATUS"), "USER carol BUDDYSTATUS 3");
}

// Another user asks to become a contact; the answer goes as recorded: accepted, the request is
// emptied and the asker becomes a contact; declined, only ISAUTHORIZED FALSE.
TEST_F(SkypeSimReplies, ContactRequestsOfOthersAreAnsweredAsRecorded) {
  EXPECT_EQ(Control("auth-request carol はじめまして、追加してください"), "");
  EXPECT_EQ(controlTexts_, std::vector<std::string>{
                               "USER carol RECEIVEDAUTHREQUEST はじめまして、追加してください"});
  EXPECT_EQ(Reply("GET USER carol RECEIVEDAUTHREQUEST"),
            "USER carol RECEIVEDAUTHREQUEST はじめまして、追加してください");
  // One SET brings four texts, in this order; carol becomes a contact (3) without passing through
  // a request of the user's own (2).
  EXPECT_EQ(
      Send("SET USER carol ISAUTHORIZED TRUE"),
      (std::vector<std::string>{"USER carol ISAUTHORIZED TRUE", "USER carol RECEIVEDAUTHREQUEST ",
                                "USER carol BUDDYSTATUS 3", "USER carol ONLINESTATUS OFFLINE"}));
  EXPECT_EQ(Reply("SEARCH FRIENDS"), "USERS echo123, alice, bob, carol");

  // A new user for the declined request, since carol is a contact by now.
  Control("user dora ONLINE Dora");
  Control("auth-request dora hi");
  EXPECT_EQ(Send("SET USER dora ISAUTHORIZED FALSE"),
            std::vector<std::string>{"USER dora ISAUTHORIZED FALSE"});
  // Declining empties the stored request as well, though no text announced it.
  EXPECT_EQ(Reply("GET USER dora RECEIVEDAUTHREQUEST"), "USER dora RECEIVEDAUTHREQUEST ");
  EXPECT_EQ(Reply("SET USER dora ISAUTHORIZED MAYBE"),
            "ERROR 518 Invalid status given for ISAUTHORIZED");
  // Here Control returns the error text, where an accepted line returns an empty string.
  EXPECT_EQ(Control("auth-request taro hi"), "the own user asks nobody");
}

TEST_F(SkypeSimReplies, ARemovedContactLeavesTheListAndItsPresenceIsNoLongerReported) {
  EXPECT_EQ(Reply("SET USER bob BUDDYSTATUS 1"), "USER bob BUDDYSTATUS 1");
  EXPECT_EQ(Reply("SEARCH FRIENDS"), "USERS echo123, alice");
  EXPECT_EQ(Control("presence bob ONLINE"), "");
  // Only the notice is held back: the world still takes the new presence, as the GET below shows.
  EXPECT_TRUE(controlTexts_.empty());
  EXPECT_EQ(Reply("GET USER bob ONLINESTATUS"), "USER bob ONLINESTATUS ONLINE");
  // Alice is still a contact, so her change is told; this shows that the silence about bob comes
  // from his removal.
  EXPECT_EQ(Control("presence alice DND"), "");
  EXPECT_EQ(controlTexts_, (std::vector<std::string>{"USER alice ONLINESTATUS DND"}));
}

TEST(SkypeSimBigWorld, AnswersSearchFriendsWithOneTextHoldingEveryName) {
  // The names are padded to four digits, so the last one, user10000, is a character longer than
  // the rest.
  Simulator sim(MustLoad("contacts 10000\n"), kEpoch);
  sim.OnDiscover(0);
  std::vector<std::string> texts = Texts(sim.OnCommand("SEARCH FRIENDS", 0));
  ASSERT_EQ(texts.size(), 1u);
  const std::string& reply = texts[0];
  // The reply is far longer than 4096 bytes: 13 for "USERS echo123", 9999 * 10 for the four-digit
  // names and 11 for the last make 100014. It must neither be cut nor split.
  EXPECT_GT(reply.size(), 4096u);
  EXPECT_EQ(reply.rfind("USERS echo123, user0001, user0002, ", 0), 0u);
  EXPECT_EQ(reply.substr(reply.size() - 11), ", user10000");
  // With echo123 there are 10001 names, hence 10000 commas between them.
  EXPECT_EQ(std::count(reply.begin(), reply.end(), ','), 10000);
  EXPECT_EQ(Texts(sim.OnCommand("GET USER user9999 ONLINESTATUS", 0)).size(), 1u);
}

}  // namespace
}  // namespace parlino::skypesim::testing
