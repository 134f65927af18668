// Routing, the status of known calls and conference legs, calls not registered yet, and
// incoming ringing.
#include "rule_case.h"
#include "skype/reply_rules.h"

namespace parlino::testing {

namespace {

using namespace skype_event;
using call_status::kFinished;
using call_status::kInProgress;
using call_status::kRingingIn;
using call_status::kRingingOut;
using call_status::kRouting;

// The call is left pending: it has a partner but no id, since Skype names the id first in a status
// notice.
void PlacedToBob(SkypeLink& l) {
  l.PlaceCall("bob");
}

// The call to bob told routing as call 12, and his name given as its partner.
void RoutedToBob(SkypeLink& l) {
  PlacedToBob(l);
  RunReplyRules(l, "CALL 12 STATUS ROUTING");
  l.RequestPartnerHandle("12", purpose::kStartPartner);
  RunReplyRules(l, "CALL 12 PARTNER_HANDLE bob");
}

// The program's own conference with alice, bob and carol, legs 21, 22 and 23 registered.
void ThreeLegConference(SkypeLink& l) {
  const std::vector<std::string> invitees{"alice", "bob", "carol"};
  l.PlaceConferenceCall(invitees);
  // The first ROUTING uses up the pending conference and gives leg 21 to alice, the first invitee.
  // The two after it are added as further legs of the active conference.
  for (const char* id : {"21", "22", "23"}) {
    RunReplyRules(l, std::string("CALL ") + id + " STATUS ROUTING");
  }
  // A further leg's ROUTING does not say which invitee it belongs to, so these partners are filled
  // in by hand. Without them the rows below could not expect bob and carol in their events.
  l.calls["22"].partner = "bob";
  l.calls["23"].partner = "carol";
}

// Call's last argument is left at 0, so this is a two-party call and its final statuses give the
// kCall codes, not the kConfLeg ones.
void InCall(SkypeLink& l, int status) {
  Call(l, "12", "bob", status);
}

}  // namespace

const std::vector<RuleCase>& CallStatusRuleCases() {
  static const std::vector<RuleCase> cases = {
      // Routing of the program's own calls.
      {"first ROUTING after CALL: its partner is asked", PlacedToBob, "CALL 12 STATUS ROUTING",
       Ev(kCallFoundRunning, "", "12"), 2,
       [](const SkypeLink& l) {
         EXPECT_TRUE(l.calls.at("12").mayAnswerCall);
         EXPECT_EQ(l.calls.at("12").callId, "");
         EXPECT_EQ(l.pendingCall.active, 1);
       }},
      {"the callee as its partner binds the CALL",
       [](SkypeLink& l) {
         PlacedToBob(l);
         RunReplyRules(l, "CALL 12 STATUS ROUTING");
         l.RequestPartnerHandle("12", purpose::kStartPartner);
       },
       "CALL 12 PARTNER_HANDLE bob", Ev(kOutgoingRouting, "bob", "12"), 4,
       [](const SkypeLink& l) {
         const CallRecord& c = l.calls.at("12");
         EXPECT_EQ(c.partner, "bob");
         EXPECT_EQ(c.callId, "12");
         EXPECT_EQ(c.status, kRouting);
         EXPECT_EQ(c.isConferenceLeg, 0);
         EXPECT_EQ(l.pendingCall.active, 0);
       }},
      {"second ROUTING of the same call is no new call",
       [](SkypeLink& l) {
         RoutedToBob(l);
         l.PlaceCall("carol");  // a new pending call must not be given call 12
       },
       "CALL 12 STATUS ROUTING", Ev(kCallStatusOther), 3,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.calls.at("12").partner, "bob");
         EXPECT_EQ(l.pendingCall.active, 1);
       }},
      {"ROUTING of a call nobody placed is learned", nullptr, "CALL 12 STATUS ROUTING",
       Ev(kCallFoundRunning, "", "12"), 26,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.calls.at("12").status, kRouting);
         EXPECT_EQ(l.calls.at("12").callId, "");
       }},
      {"first conference leg",
       [](SkypeLink& l) {
         const std::vector<std::string> invitees{"alice", "bob"};
         l.PlaceConferenceCall(invitees);
       },
       "CALL 21 STATUS ROUTING", Ev(kConfFirstLegRouting, "alice", "21"), 2,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.conferenceLegs[0].active, 1);
         EXPECT_EQ(l.conferenceLegs[0].partner, "alice");
         EXPECT_EQ(l.conferenceLegs[0].callId, "21");
         EXPECT_EQ(l.conferenceLegsSeen, 1);
         EXPECT_EQ(l.pendingConference.active, 0);
         EXPECT_EQ(l.calls.at("21").isConferenceLeg, 1);
         EXPECT_EQ(l.calls.at("21").partner, "alice");
       }},
      {"further conference leg",
       [](SkypeLink& l) {
         const std::vector<std::string> invitees{"alice", "bob"};
         l.PlaceConferenceCall(invitees);
         RunReplyRules(l, "CALL 21 STATUS ROUTING");
       },
       "CALL 22 STATUS ROUTING", Ev(kConfLegRouting, "", "22", "alice"), 2,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.conferenceLegs[1].active, 1);
         EXPECT_EQ(l.conferenceLegs[1].callId, "22");
         EXPECT_EQ(l.conferenceLegsSeen, 2);
         EXPECT_EQ(l.calls.at("22").status, kRouting);
         EXPECT_EQ(l.calls.at("22").isConferenceLeg, 1);
       }},
      {"ROUTING again for a registered leg",
       [](SkypeLink& l) {
         ThreeLegConference(l);
         l.calls["22"].status = kRingingOut;
       },
       "CALL 22 STATUS ROUTING", Ev(kCallStatusOther), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.conferenceLegsSeen, 3); }},
      {"an eleventh leg is not registered",
       [](SkypeLink& l) {
         std::vector<std::string> invitees;
         for (int i = 0; i < 10; ++i)
           invitees.push_back("user" + std::to_string(i));
         l.PlaceConferenceCall(invitees);
         for (int i = 0; i < 10; ++i)
           RunReplyRules(l, "CALL " + std::to_string(30 + i) + " STATUS ROUTING");
       },
       "CALL 40 STATUS ROUTING", Ev(kCallStatusOther), 2,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.conferenceLegsSeen, 10);
         EXPECT_EQ(l.conferenceLegs[9].callId, "39");
         EXPECT_EQ(l.calls.count("40"), 0u);
       }},

      // A known two-party call.
      {"ringing at the partner", [](SkypeLink& l) { InCall(l, kRouting); },
       "CALL 12 STATUS RINGING", Ev(kOutgoingRinging, "bob", "12"), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").status, kRingingOut); }},
      {"failed", [](SkypeLink& l) { InCall(l, kRingingOut); }, "CALL 12 STATUS FAILED",
       Ev(kCallFailed, "bob", "12"), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").status, call_status::kFailed); }},
      {"refused", [](SkypeLink& l) { InCall(l, kRingingOut); }, "CALL 12 STATUS REFUSED",
       Ev(kCallRefused, "bob", "12"), 3,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.calls.at("12").status, call_status::kRefused);
         EXPECT_EQ(l.calls.at("12").purpose, purpose::kRefusedMarker);
       }},
      {"missed here",
       [](SkypeLink& l) {
         InCall(l, kRingingIn);
         l.incomingCalls["12"] = {.active = 1, .text1 = "bob", .text2 = "", .text3 = "-"};
       },
       "CALL 12 STATUS MISSED", Ev(kIncomingMissed, "bob", "12"), 3,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.calls.at("12").status, call_status::kMissed);
         EXPECT_EQ(l.incomingCalls.at("12").active, 0);
       }},
      {"missed by the partner", [](SkypeLink& l) { InCall(l, kRingingOut); },
       "CALL 12 STATUS MISSED", Ev(kCallMissed, "bob", "12"), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").status, call_status::kMissed); }},
      {"finished", [](SkypeLink& l) { InCall(l, kInProgress); }, "CALL 12 STATUS FINISHED",
       Ev(kCallFinished, "bob", "12"), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").status, kFinished); }},
      {"answered here", [](SkypeLink& l) { InCall(l, kRingingIn); }, "CALL 12 STATUS INPROGRESS",
       Ev(kIncomingAnswered, "bob", "12"), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").status, kInProgress); }},
      {"answered by the partner", [](SkypeLink& l) { InCall(l, kRingingOut); },
       "CALL 12 STATUS INPROGRESS", Ev(kCallInProgress, "bob", "12"), 3, nullptr},
      {"held after our hold command",
       [](SkypeLink& l) {
         InCall(l, kInProgress);
         l.HoldCall("12");
       },
       "CALL 12 STATUS ONHOLD", Ev(kCallHeldByUs, "bob", "12"), 3,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.calls.at("12").status, call_status::kHeldByUs);
         EXPECT_EQ(l.calls.at("12").purpose, 0);
       }},
      {"held again is a repeat", [](SkypeLink& l) { InCall(l, call_status::kHeldByUs); },
       "CALL 12 STATUS ONHOLD", Ev(kCallStatusOther), 3, nullptr},
      {"held by Skype for a call ringing here",
       [](SkypeLink& l) {
         InCall(l, kInProgress);
         Call(l, "13", "carol", kRingingIn);
       },
       "CALL 12 STATUS ONHOLD", Ev(kCallHeldByUs, "bob", "12"), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").status, call_status::kHeldByUs); }},
      {"held here, as Skype says", [](SkypeLink& l) { InCall(l, kInProgress); },
       "CALL 12 STATUS LOCALHOLD", Ev(kCallHeldByUs, "bob", "12"), 3, nullptr},
      {"held by the partner, as Skype says",
       [](SkypeLink& l) {
         InCall(l, kInProgress);
         Call(l, "13", "carol", kRingingIn);
       },
       "CALL 12 STATUS REMOTEHOLD", Ev(kCallHeldByPartner, "bob", "12"), 3, nullptr},
      {"ringing again at the partner is a repeat", [](SkypeLink& l) { InCall(l, kRingingOut); },
       "CALL 12 STATUS RINGING", Ev(kCallStatusOther), 3, nullptr},
      {"in progress again is a repeat", [](SkypeLink& l) { InCall(l, kInProgress); },
       "CALL 12 STATUS INPROGRESS", Ev(kCallStatusOther), 3, nullptr},
      {"finished again is a repeat", [](SkypeLink& l) { InCall(l, kFinished); },
       "CALL 12 STATUS FINISHED", Ev(kCallStatusOther), 3, nullptr},
      {"held by the partner", [](SkypeLink& l) { InCall(l, kInProgress); }, "CALL 12 STATUS ONHOLD",
       Ev(kCallHeldByPartner, "bob", "12"), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").status, call_status::kHeldByPartner); }},
      // Final statuses no table of the first protocol names end the call like the nearest.
      {"busy callee", [](SkypeLink& l) { InCall(l, kRingingOut); }, "CALL 12 STATUS BUSY",
       Ev(kCallBusy, "bob", "12"), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").status, call_status::kFailed); }},
      {"busy while ringing here is the caller giving up",
       [](SkypeLink& l) {
         InCall(l, kRingingIn);
         l.incomingCalls["12"] = {.active = 1, .text1 = "bob", .text2 = "", .text3 = "-"};
       },
       "CALL 12 STATUS BUSY", Ev(kIncomingMissed, "bob", "12"), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.incomingCalls.at("12").active, 0); }},
      {"cancelled", [](SkypeLink& l) { InCall(l, kRingingOut); }, "CALL 12 STATUS CANCELLED",
       Ev(kCallFinished, "bob", "12"), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").status, kFinished); }},
      {"voicemail sent", [](SkypeLink& l) { InCall(l, kInProgress); }, "CALL 12 STATUS VM_SENT",
       Ev(kCallFinished, "bob", "12"), 3, nullptr},
      {"voicemail cancelled", [](SkypeLink& l) { InCall(l, kInProgress); },
       "CALL 12 STATUS VM_CANCELLED", Ev(kCallFinished, "bob", "12"), 3, nullptr},
      {"voicemail failed", [](SkypeLink& l) { InCall(l, kInProgress); }, "CALL 12 STATUS VM_FAILED",
       Ev(kCallFailed, "bob", "12"), 3, nullptr},
      {"any other status word", [](SkypeLink& l) { InCall(l, kInProgress); },
       "CALL 12 STATUS EARLYMEDIA", Ev(kCallStatusOther), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").status, kInProgress); }},
      {"a call found at start-up learns its status", [](SkypeLink& l) { InCall(l, -1); },
       "CALL 12 STATUS INPROGRESS", Ev(kCallInProgress, "bob", "12"), 26,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").status, kInProgress); }},

      // Legs of the program's own conference.
      {"leg ringing", ThreeLegConference, "CALL 22 STATUS RINGING",
       Ev(kConfLegRinging, "bob", "22"), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("22").status, kRingingOut); }},
      {"leg in progress", ThreeLegConference, "CALL 22 STATUS INPROGRESS",
       Ev(kConfLegInProgress, "bob", "22"), 3, nullptr},
      {"leg failed", ThreeLegConference, "CALL 22 STATUS FAILED", Ev(kConfLegFailed, "bob", "22"),
       3,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.conferenceLegs[1].active, 0);
         EXPECT_EQ(l.conferenceActive, 1);
       }},
      {"leg missed", ThreeLegConference, "CALL 22 STATUS MISSED", Ev(kConfLegMissed, "bob", "22"),
       3, nullptr},
      {"leg refused", ThreeLegConference, "CALL 23 STATUS REFUSED",
       Ev(kConfLegRefused, "carol", "23"), 3, nullptr},
      {"leg busy", ThreeLegConference, "CALL 22 STATUS BUSY", Ev(kConfLegBusy, "bob", "22"), 3,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.conferenceLegs[1].active, 0);
         EXPECT_EQ(l.conferenceActive, 1);
       }},
      {"leg cancelled", ThreeLegConference, "CALL 22 STATUS CANCELLED",
       Ev(kConfLegFinished, "bob", "22"), 3, nullptr},
      {"last leg busy ends the conference",
       [](SkypeLink& l) {
         ThreeLegConference(l);
         RunReplyRules(l, "CALL 21 STATUS FINISHED");
         RunReplyRules(l, "CALL 22 STATUS REFUSED");
       },
       "CALL 23 STATUS BUSY", Ev(kConferenceEnded, "carol", "23"), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.conferenceActive, 0); }},
      {"first leg finished", ThreeLegConference, "CALL 21 STATUS FINISHED",
       Ev(kConfLegFinished, "alice", "21"), 3,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.calls.at("21").status, kFinished);
         EXPECT_EQ(l.conferenceActive, 1);
       }},
      {"last leg finished ends the conference",
       [](SkypeLink& l) {
         ThreeLegConference(l);
         EXPECT_EQ(RunReplyRules(l, "CALL 21 STATUS FINISHED").code, kConfLegFinished);
         EXPECT_EQ(RunReplyRules(l, "CALL 22 STATUS FINISHED").code, kConfLegFinished);
       },
       "CALL 23 STATUS FINISHED", Ev(kConferenceEnded, "carol", "23"), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.conferenceActive, 0); }},
      {"incoming leg missed here",
       [](SkypeLink& l) {
         ThreeLegConference(l);
         l.calls["22"].status = kRingingIn;
       },
       "CALL 22 STATUS MISSED", Ev(kIncomingMissed, "", "22"), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.conferenceLegs[1].active, 1); }},
      {"leg answered here",
       [](SkypeLink& l) {
         ThreeLegConference(l);
         l.calls["22"].status = kRingingIn;
       },
       "CALL 22 STATUS INPROGRESS", Ev(kIncomingAnswered, "bob", "22"), 3, nullptr},
      {"conference call that is no leg of ours finishes",
       [](SkypeLink& l) { Call(l, "40", "dave", kInProgress, 1); }, "CALL 40 STATUS FINISHED",
       Ev(kCallStatusOther), 3, nullptr},

      // Calls the program has not registered.
      {"unregistered call rings in", nullptr, "CALL 30 STATUS RINGING",
       Ev(kIncomingRinging, "", "30"), 33,
       [](const SkypeLink& l) {
         EXPECT_EQ(l.calls.at("30").status, kRingingOut);
         EXPECT_EQ(l.calls.at("30").callId, "");
       }},
      {"incoming conference rings",
       [](SkypeLink& l) {
         CallRecord& c = l.calls["30"];
         c.partner = "alice";
         c.callType = CallType::kIncomingP2p;
         c.participantCount = 3;
       },
       "CALL 30 STATUS RINGING", Ev(kIncomingConfRinging, "alice", "30", "RINGING"), 26,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("30").status, kRingingIn); }},
      {"incoming two-party call found at start-up rings",
       [](SkypeLink& l) {
         CallRecord& c = Call(l, "30", "alice", -1);
         c.callType = CallType::kIncomingP2p;
       },
       "CALL 30 STATUS RINGING", Ev(kIncomingRinging, "", "30"), 26,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("30").status, kRingingIn); }},
      {"incoming phone call found at start-up rings",
       [](SkypeLink& l) {
         CallRecord& c = Call(l, "30", "+81312345678", -1);
         c.callType = CallType::kIncomingPstn;
       },
       "CALL 30 STATUS RINGING", Ev(kIncomingRinging, "", "30"), 26,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("30").status, kRingingIn); }},
      {"outgoing call found at start-up rings at the partner",
       [](SkypeLink& l) {
         CallRecord& c = Call(l, "30", "alice", -1);
         c.callType = CallType::kOutgoingP2p;
       },
       "CALL 30 STATUS RINGING", Ev(kOutgoingRinging, "alice", "30"), 26,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("30").status, kRingingOut); }},
      {"identified incoming call rings again",
       [](SkypeLink& l) {
         CallRecord& c = Call(l, "30", "alice", kRingingIn);
         c.callType = CallType::kIncomingP2p;
         l.incomingCalls["30"].text3 = "-";
       },
       "CALL 30 STATUS RINGING", Ev(kCallStatusOther), 3,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("30").status, kRingingIn); }},
      {"unregistered call in progress is learned", nullptr, "CALL 30 STATUS INPROGRESS",
       Ev(kCallFoundRunning, "", "30"), 26,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("30").status, kInProgress); }},
      {"status reply without a word", nullptr, "CALL 30 STATUS ", Ev(0), 0,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("30").status, 0); }},
      {"unrelated call property", nullptr, "CALL 12 DURATION 3", Ev(0), 0,
       [](const SkypeLink& l) { EXPECT_TRUE(l.calls.empty()); }},
  };
  return cases;
}

namespace {

TEST(CallStatusRules, Table) {
  RunRuleCases(CallStatusRuleCases());
}

// The routing rule by itself passes a second ROUTING of the same call; the known-call rule that
// follows it then reports the word it has no event for.
TEST(CallStatusRules, RoutingRuleLeavesARoutedCallAlone) {
  FakeSkypeTransport transport;
  FakeSystemServices system;
  SkypeLink link(transport, system, nullptr, kOwner, 0);
  RoutedToBob(link);
  EXPECT_EQ(link.calls.at("12").partner, "bob");
  link.PlaceCall("carol");
  EXPECT_FALSE(reply_rules::Routing(link, "CALL 12 STATUS ROUTING").has_value());
  EXPECT_EQ(link.pendingCall.active, 1);
}

// Follows an incoming call from first ring to answer. Each answer prepares the next step: TYPE
// turns the status into kRingingIn, PARTNER_HANDLE supplies alice, and INPROGRESS can then be
// reported as answered here. From kRingingOut the same word would mean that the partner had
// answered.
TEST_F(SkypeLinkTest, UnregisteredIncomingCallIsIdentifiedByItsType) {
  Attach();
  EXPECT_EQ(Receive("CALL 30 STATUS RINGING"), Ev(kIncomingRinging, "", "30"));
  EXPECT_EQ(link.calls["30"].status, kRingingOut);
  // The purpose has to be on the record before the answer arrives, since it decides which event a
  // TYPE reply becomes.
  link.RequestCallType("30", purpose::kIncomingType);
  EXPECT_EQ(Receive("CALL 30 TYPE INCOMING_P2P"), Ev(kIncomingCallType, "", "30", "INCOMING_P2P"));
  EXPECT_EQ(link.calls["30"].status, kRingingIn);
  EXPECT_EQ(link.incomingCalls["30"].text3, "-");
  // Asked after the type, so that the later INPROGRESS event can carry the caller's name.
  link.RequestPartnerHandle("30", purpose::kIncomingPartner);
  EXPECT_EQ(Receive("CALL 30 PARTNER_HANDLE alice"), Ev(kPartnerHandle1202, "alice", "30"));
  EXPECT_EQ(Receive("CALL 30 STATUS INPROGRESS"), Ev(kIncomingAnswered, "alice", "30"));
}

}  // namespace
}  // namespace parlino::testing
