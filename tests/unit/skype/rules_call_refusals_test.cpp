// Skype's refusal of a CALL: the pending call or conference ends at once, matched to its command
// inside the send and by the command word Skype names when the refusal arrives later.
#include <map>
#include <string>
#include <vector>

#include "rule_case.h"
#include "skype/reply_rules.h"

namespace parlino::testing {
namespace {

using namespace skype_event;

constexpr const char* kUnrecognised = "ERROR 92 CALL: Unrecognised identity";

class CallRefusalTest : public SkypeAnswersInsideTheSendTest {
 protected:
  void Conference(std::vector<std::string> names) { link.PlaceConferenceCall(names); }
};

TEST_F(CallRefusalTest, ARefusalInsideTheSendEndsThePendingCallAndItsRoutingIsNoLongerBound) {
  replies["CALL ghost"] = kUnrecognised;
  link.PlaceCall("ghost");
  ASSERT_EQ(decoded.size(), 1u);
  EXPECT_EQ(decoded[0].code, kCallRefusedBySkype);
  EXPECT_EQ(decoded[0].subject, "ghost");
  EXPECT_EQ(link.pendingCall.active, 0);
  EXPECT_EQ(link.lastErrorCode, "92");
  // A call placed in Skype's own window later is not taken for ghost's: it is a call of its own.
  const SkypeEvent routed = Receive("CALL 31 STATUS ROUTING");
  EXPECT_EQ(routed.code, skype_event::kCallFoundRunning);
  EXPECT_EQ(routed.callId, "31");
  EXPECT_EQ(routed.subject, "");
  EXPECT_EQ(link.calls.at("31").partner, "");
  EXPECT_NE(DebugLog().find("refused: CALL ghost -> ERROR 92"), std::string::npos);
}

TEST_F(CallRefusalTest, ARefusalAfterTheSendIsMatchedByItsCommandWord) {
  link.PlaceCall("ghost");
  EXPECT_EQ(Receive("ERROR 7 GET: invalid WHAT"), SkypeEvent{}) << "another command's refusal";
  EXPECT_EQ(link.pendingCall.active, 1);
  const SkypeEvent event = Receive(kUnrecognised);
  EXPECT_EQ(event.code, kCallRefusedBySkype);
  EXPECT_EQ(event.subject, "ghost");
  EXPECT_EQ(link.pendingCall.active, 0);
  EXPECT_EQ(Receive(kUnrecognised), SkypeEvent{}) << "nothing waits any more";
}

// Skype answers in the order sent: a refusal that comes inside a later command's send answers the
// CALL still awaiting its answer.
TEST_F(CallRefusalTest, ARefusalInsideALaterSendAnswersTheCallStillAwaited) {
  link.PlaceCall("bob");
  replies["GET USER ghost FULLNAME"] = kUnrecognised;
  link.RequestFriendFullName("ghost");
  ASSERT_EQ(decoded.size(), 1u);
  EXPECT_EQ(decoded[0].code, kCallRefusedBySkype);
  EXPECT_EQ(decoded[0].subject, "bob");
  EXPECT_EQ(link.pendingCall.active, 0);
}

TEST_F(CallRefusalTest, AConferenceRefusedInsideOrAfterTheSendEndsItsSetUp) {
  for (const bool inside : {true, false}) {
    SCOPED_TRACE(inside ? "inside the send" : "after the send");
    decoded.clear();
    replies.clear();
    if (inside)
      replies["CALL alice, ghost"] = kUnrecognised;
    Conference({"alice", "ghost"});
    if (!inside)
      decoded.push_back(Receive(kUnrecognised));
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].code, kConferenceRefusedBySkype);
    EXPECT_EQ(decoded[0].subject, "alice");
    EXPECT_EQ(link.pendingConference.active, 0);
    EXPECT_EQ(link.conferenceActive, 0);
    EXPECT_EQ(link.conferenceLegCount, 0);
    EXPECT_EQ(Receive("CALL 41 STATUS ROUTING").code, skype_event::kCallFoundRunning)
        << "no leg of a conference";
  }
}

// A refusal that names another command (a video command's, late, handled inside a later CALL's
// send or after it) is never taken for the CALL's: the call stays pending and its ROUTING is its.
TEST_F(CallRefusalTest, ARefusalNamingAnotherCommandIsNeverTheCalls) {
  const std::string altered = "ERROR 559 ALTER CALL: Invalid call ID";
  int id = 12;
  for (const bool inside : {true, false}) {
    SCOPED_TRACE(inside ? "inside the CALL's send" : "after the send");
    decoded.clear();
    replies.clear();
    if (inside)
      replies["CALL bob"] = altered;
    link.PlaceCall("bob");
    if (!inside)
      decoded.push_back(Receive(altered));
    EXPECT_EQ(decoded, std::vector<SkypeEvent>{SkypeEvent{}});
    EXPECT_EQ(link.pendingCall.active, 1);
    EXPECT_EQ(RoutedWithPartner(std::to_string(id++), "bob").code, kOutgoingRouting);
  }
}

TEST_F(CallRefusalTest, ARunningConferenceIsNotEndedByALaterCallError) {
  Conference({"alice", "bob"});
  Receive("CALL 21 STATUS ROUTING");
  EXPECT_EQ(Receive(kUnrecognised), SkypeEvent{});
  EXPECT_EQ(link.conferenceActive, 1);
}

}  // namespace
}  // namespace parlino::testing

namespace parlino::testing {
namespace {

// A status no rule knows changes nothing and is kept in debug.log, once, for a registered call
// and for one the program has not registered.
TEST_F(SkypeLinkTest, AnUnknownCallStatusIsWrittenToTheDebugLog) {
  Attach();
  Call(link, "12", "bob", call_status::kInProgress);
  EXPECT_EQ(Receive("CALL 12 STATUS EARLYMEDIA").code, skype_event::kCallStatusOther);
  EXPECT_EQ(link.calls.at("12").status, call_status::kInProgress);
  EXPECT_EQ(Receive("CALL 30 STATUS VM_RECORDING"), SkypeEvent{});
  EXPECT_EQ(Receive("CALL 12 STATUS ROUTING").code, skype_event::kCallStatusOther);
  const std::string log = DebugLog();
  EXPECT_NE(log.find("call status no rule takes: CALL 12 STATUS EARLYMEDIA \r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("call status no rule takes: CALL 30 STATUS VM_RECORDING \r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("ROUTING"), std::string::npos) << "a status the rules know is no news";
  EXPECT_EQ(log.find("EARLYMEDIA"), log.rfind("EARLYMEDIA")) << "written once";
}

// UNPLACED, Skype's first word about the call a CALL created (its answer to the CALL on Windows),
// binds the pending call as ROUTING does once its partner is known, so that a call failing before
// it is placed still ends the pending call; the ROUTING that follows and a later UNPLACED change
// nothing, and the word is no news for debug.log.
TEST_F(SkypeLinkTest, UnplacedBindsThePendingCall) {
  Attach();
  link.PlaceCall("bob");
  EXPECT_EQ(RoutedWithPartner("12", "bob", "UNPLACED").code, skype_event::kOutgoingRouting);
  EXPECT_EQ(link.pendingCall.active, 0);
  EXPECT_EQ(link.calls.at("12").partner, "bob");
  EXPECT_EQ(Receive("CALL 12 STATUS ROUTING").code, skype_event::kCallStatusOther);
  EXPECT_EQ(Receive("CALL 12 STATUS UNPLACED").code, skype_event::kCallStatusOther);
  EXPECT_EQ(link.calls.at("12").status, call_status::kRouting);
  EXPECT_EQ(DebugLog().find("UNPLACED"), std::string::npos) << DebugLog();
}

}  // namespace
}  // namespace parlino::testing
