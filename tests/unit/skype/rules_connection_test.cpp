// PONG, own identity, version and the active call list.
#include "rule_case.h"

namespace parlino::testing {

// Rows are read in order: name, optional setup of the link, the notice text, the expected event, a
// number that is 0 where no event is expected, and an optional check of the link afterwards. A
// nullptr stands where a row needs no setup or no check.
const std::vector<RuleCase>& ConnectionRuleCases() {
  using namespace skype_event;
  // Built once, on the first call, and handed out by reference.
  static const std::vector<RuleCase> cases = {
      {"a pong the shutdown did not ask for leaves the link attached", nullptr, "PONG", Ev(kPong),
       1, [](const SkypeLink& l) { EXPECT_EQ(l.skypeWindow, kSkypeWindow); }},
      {"anything that starts with PONG", nullptr, "PONGX", Ev(kPong), 1, nullptr},
      {"pong of a check that Skype answers keeps the link",
       [](SkypeLink& l) { l.alivePingsAwaited = 1; }, "PONG", Ev(kSkypeAlive), 1,
       [](const SkypeLink& l) {
         // The same PONG gives kPong in the rows above, which await no ping. With
         // alivePingsAwaited at 1 it gives kSkypeAlive instead, the window stays set and the count
         // drops to 0.
         EXPECT_NE(l.skypeWindow, 0u);
         EXPECT_EQ(l.alivePingsAwaited, 0);
       }},
      {"own handle", nullptr, "CURRENTUSERHANDLE yamada.taro",
       Ev(kCurrentUserHandle, "", "", "yamada.taro"), 13,
       [](const SkypeLink& l) { EXPECT_EQ(l.currentUserHandle, "yamada.taro"); }},
      {"own status", nullptr, "USERSTATUS ONLINE", Ev(kUserStatus, "", "", "ONLINE"), 14,
       [](const SkypeLink& l) { EXPECT_EQ(l.userStatus, "ONLINE"); }},
      {"own status is not a USER notice", nullptr, "USERSTATUS DND", Ev(kUserStatus, "", "", "DND"),
       14, nullptr},
      {"version", nullptr, "SKYPEVERSION 2.8.0.1", Ev(kSkypeVersion, "", "", "2.8.0.1"), 15,
       [](const SkypeLink& l) { EXPECT_EQ(l.skypeVersion, "2.8.0.1"); }},
      {"prefix without its blank is no reply", nullptr, "USERSTATUS", Ev(0), 0,
       [](const SkypeLink& l) { EXPECT_EQ(l.userStatus, ""); }},
      {"calls at start", nullptr, "CALLS 12, 15", Ev(kActiveCallsAtStart, "", "", "12, 15"), 24,
       nullptr},
      {"calls polled", [](SkypeLink& l) { l.activeCallsMode = kActiveCallsPollMode; }, "CALLS ",
       Ev(kActiveCallsPoll), 24, nullptr},
      {"unknown notice", nullptr, "CONNSTATUS ONLINE", Ev(0), 0, nullptr},
      {"lower case keyword", nullptr, "pong", Ev(0), 0, nullptr},
  };
  return cases;
}

namespace {

TEST(ConnectionRules, Table) {
  RunRuleCases(ConnectionRuleCases());
}

}  // namespace
}  // namespace parlino::testing
