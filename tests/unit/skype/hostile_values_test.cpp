// Texts other people write (a chat body, a full name, a mood text, a caller's display name, a chat
// topic) arrive as the value of a notice. Whatever keyword of any rule they hold, the notice must
// be taken exactly as it is taken with a harmless value: same rule, same event, the value whole.
#include <string>
#include <vector>

#include "rule_case.h"
#include "skype/reply_rules.h"
#include "skype/reply_text.h"

namespace parlino::testing {
namespace {

// Phrases that some rule of the chain looks for, as a person might type them.
const std::vector<std::string>& Keywords() {
  static const std::vector<std::string> keywords = {
      "PONG",
      "STATUS ROUTING",
      "STATUS RINGING",
      "please check the STATUS ",
      " STATUS INPROGRESS",
      " STATUS FINISHED",
      " PARTNER_HANDLE mallory",
      " PARTNER_DISPNAME Mallory",
      " TYPE INCOMING_P2P",
      " CONF_PARTICIPANTS_COUNT 3",
      " CONF_PARTICIPANT 1 mallory",
      " CONF_ID 5",
      " VIDEO_STATUS VIDEO_NONE",
      " VIDEO_SEND_STATUS RUNNING",
      "BUDDYSTATUS 1",
      "BUDDYSTATUS 2",
      "BUDDYSTATUS 3",
      " ONLINESTATUS ONLINE",
      " FULLNAME Mallory",
      " COUNTRY jp",
      " CITY Tokyo",
      " LANGUAGE ja",
      " STATUS DIALOG",
      " STATUS RECEIVED",
      " STATUS SENT",
      "please check the TIMESTAMP of it",
      " CHATNAME #m/$x;1",
      " FROM_HANDLE mallory",
      " BODY hello",
      "CONNSTATUS LOGGEDOUT",
      "USERSTATUS OFFLINE",
      "CURRENTUSERHANDLE mallory",
      "SKYPEVERSION 9",
      "CALLS 1, 2",
      "USERS a, b",
      "Error 7 x",
  };
  return keywords;
}

// A notice whose value other people write, with the state it arrives in and what it yields for
// a given value.
struct Carrier {
  std::string name;
  std::string prefix;  // the notice up to its value
  std::function<void(SkypeLink&)> before;
  std::function<SkypeEvent(const std::string& value)> expected;
  int rule;
};

std::vector<Carrier> Carriers() {
  using namespace skype_event;
  const auto friendsKnown = [](SkypeLink& l) {
    l.friends["bob"].fullName = "Bob";
    l.friends["bob"].onlineStatus = "ONLINE";
    l.friendList = {"bob"};
  };
  const auto ringingCall = [](SkypeLink& l) {
    CallRecord& call = Call(l, "201", "alice", call_status::kRingingIn);
    call.purpose = purpose::kIncomingDisplayName;
  };
  return {
      {"chat message body", "MESSAGE 7 BODY ", nullptr,
       [](const std::string& v) { return Ev(kMessageBody, "", "7", v); }, 32},
      {"friend's full name", "USER bob FULLNAME ", friendsKnown,
       [](const std::string& v) {
         return Ev(kFriendFullName, "", "", std::string(reply_text::Trimmed(v)));
       },
       20},
      {"mood text", "USER bob MOOD_TEXT ", friendsKnown, [](const std::string&) { return Ev(0); },
       0},
      {"caller's display name", "CALL 201 PARTNER_DISPNAME ", ringingCall,
       [](const std::string& v) { return Ev(kDisplayName1302, "alice", "201", v); }, 5},
      {"chat topic", "CHAT #alice/$bob;1 TOPIC ", nullptr, [](const std::string&) { return Ev(0); },
       0},
  };
}

TEST(HostileValues, NeverSteerTheRuleChain) {
  for (const Carrier& carrier : Carriers()) {
    for (const std::string& keyword : Keywords()) {
      for (const std::string& value : {keyword, "Alice " + keyword, "Alice " + keyword + " x"}) {
        const std::string text = carrier.prefix + value;
        SCOPED_TRACE(carrier.name + ": " + text);
        FakeSkypeTransport transport;
        FakeSystemServices system;
        SkypeLink link(transport, system, nullptr, kOwner, 0);
        link.OnAttachStatus(0, kSkypeWindow);
        if (carrier.before)
          carrier.before(link);
        const std::vector<std::string> friendsBefore = link.friendList;

        int takenBy = -1;
        EXPECT_EQ(RunReplyRules(link, text, &takenBy), carrier.expected(value));
        EXPECT_EQ(takenBy, carrier.rule);
        EXPECT_EQ(link.skypeWindow, kSkypeWindow);
        EXPECT_EQ(link.friendList, friendsBefore);
        EXPECT_TRUE(link.userStatus.empty());
        EXPECT_TRUE(link.currentUserHandle.empty());
        EXPECT_EQ(link.conferenceActive, 0);
        for (const auto& [id, call] : link.calls)
          EXPECT_TRUE(id == "201") << "a call record for " << id;
      }
    }
  }
}

}  // namespace
}  // namespace parlino::testing
