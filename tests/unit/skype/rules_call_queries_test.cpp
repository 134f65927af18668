// Answers to the GET CALL queries by purpose, conference ids found at start-up, and video.
#include "rule_case.h"

namespace parlino::testing {

namespace {

using namespace skype_event;

// Call 12 with bob, asked for a property with the given purpose.
std::function<void(SkypeLink&)> Asked(int purposeCode, int status = call_status::kInProgress) {
  // The returned setter runs later, on the link of a test, so both arguments are captured by
  // value. The code goes into both purpose and handlePurpose, which lets one helper serve the
  // partner handle rows as well as the rows for other properties.
  return [purposeCode, status](SkypeLink& l) {
    CallRecord& c = Call(l, "12", "bob", status);
    c.purpose = purposeCode;
    c.handlePurpose = purposeCode;
  };
}

std::function<void(SkypeLink&)> FoundAtStart(int legCount) {
  return [legCount](SkypeLink& l) {
    Call(l, "40", "dave", call_status::kFoundAtStart).purpose = purpose::kStartConfId;
    // Just the two counters are set; the leg slots are not filled and conferenceActive is not
    // touched, so what a row finds there afterwards was written by the rule.
    l.conferenceLegCount = legCount;
    l.conferenceLegsSeen = legCount;
  };
}

}  // namespace

// The same property yields different events depending on the purpose stored with the call: a
// participants count gives kStartCallConfCount under kStartConfCount, kConfCountChanged under
// purpose 0 while the call is in progress, and nothing once it is finished. Rows with rule 0 check
// that no rule takes the text, as for participant index 10, while index 9 is still taken. The
// chain test reads this table too, so dropping the last row for a code or rule can make that test
// fail.
const std::vector<RuleCase>& CallQueryRuleCases() {
  static const std::vector<RuleCase> cases = {
      {"partner of a conference leg", Asked(purpose::kConfLegPartner),
       "CALL 12 PARTNER_HANDLE carol", Ev(kPartnerHandle1201, "carol", "12"), 4,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").partner, "carol"); }},
      {"partner of an incoming call", Asked(purpose::kIncomingPartner),
       "CALL 12 PARTNER_HANDLE carol", Ev(kPartnerHandle1202, "carol", "12"), 4,
       [](const SkypeLink& l) { EXPECT_EQ(l.incomingCalls.at("12").text1, "carol"); }},
      {"partner of a call found at start-up",
       [](SkypeLink& l) { l.calls["12"].handlePurpose = purpose::kStartPartner; },
       "CALL 12 PARTNER_HANDLE carol", Ev(kStartCallPartner, "carol", "12"), 4,
       [](const SkypeLink& l) {
         // The row began with a record given just a handlePurpose, so the partner and call id seen
         // here were filled in from the answer.
         const CallRecord& c = l.calls.at("12");
         EXPECT_EQ(c.partner, "carol");
         EXPECT_EQ(c.callId, "12");
         EXPECT_EQ(c.status, call_status::kFoundAtStart);
       }},
      {"partner nobody asked for", nullptr, "CALL 12 PARTNER_HANDLE carol",
       Ev(kPartnerHandleOther, "carol", "12"), 4,
       [](const SkypeLink& l) { EXPECT_TRUE(l.calls.empty()); }},
      {"display name of a conference leg", Asked(purpose::kConfLegDisplayName),
       "CALL 12 PARTNER_DISPNAME Bob Brown", Ev(kDisplayName1301, "bob", "12", "Bob Brown"), 5,
       nullptr},
      {"display name of an incoming call", Asked(purpose::kIncomingDisplayName),
       "CALL 12 PARTNER_DISPNAME ボブ", Ev(kDisplayName1302, "bob", "12", "ボブ"), 5, nullptr},
      {"display name of a call found at start-up", Asked(purpose::kStartDisplayName),
       "CALL 12 PARTNER_DISPNAME Bob", Ev(kStartCallDisplayName, "bob", "12", "Bob"), 5, nullptr},
      {"display name nobody asked for", nullptr, "CALL 12 PARTNER_DISPNAME Bob", Ev(0), 0, nullptr},
      {"type of a call found at start-up", Asked(purpose::kStartType), "CALL 12 TYPE OUTGOING_PSTN",
       Ev(kStartCallType, "", "12", "OUTGOING_PSTN"), 6,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").callType, CallType::kOutgoingPstn); }},
      {"unknown type leaves the type", Asked(purpose::kStartType), "CALL 12 TYPE VIDEO_P2P",
       Ev(kStartCallType, "", "12", "VIDEO_P2P"), 6,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").callType, CallType::kNotReported); }},
      {"incoming type identifies the call", Asked(purpose::kIncomingType, call_status::kRingingOut),
       "CALL 12 TYPE INCOMING_PSTN", Ev(kIncomingCallType, "", "12", "INCOMING_PSTN"), 6,
       [](const SkypeLink& l) {
         // The call was entered as kRingingOut; an INCOMING type turns it round to kRingingIn and
         // opens its entry in incomingCalls. An OUTGOING type, tested further down, opens none.
         EXPECT_EQ(l.calls.at("12").status, call_status::kRingingIn);
         EXPECT_EQ(l.incomingCalls.at("12").active, 1);
         EXPECT_EQ(l.incomingCalls.at("12").text3, "-");
       }},
      {"incoming type of a call that stopped ringing meanwhile",
       Asked(purpose::kIncomingType, call_status::kMissed), "CALL 12 TYPE INCOMING_P2P", Ev(0), 0,
       [](const SkypeLink& l) {
         // A late answer must not set a missed call ringing again, nor open an entry for it in
         // incomingCalls.
         EXPECT_EQ(l.calls.at("12").status, call_status::kMissed);
         EXPECT_TRUE(l.incomingCalls.empty());
       }},
      {"incoming type of a call answered in Skype's window meanwhile",
       Asked(purpose::kIncomingType, call_status::kInProgress), "CALL 12 TYPE INCOMING_P2P", Ev(0),
       0, [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").status, call_status::kInProgress); }},
      {"outgoing type is no incoming call", Asked(purpose::kIncomingType, call_status::kRingingOut),
       "CALL 12 TYPE OUTGOING_P2P", Ev(0), 0,
       [](const SkypeLink& l) { EXPECT_TRUE(l.incomingCalls.empty()); }},
      {"count for purpose 1501", Asked(purpose::kConfCount1501),
       "CALL 12 CONF_PARTICIPANTS_COUNT 3", Ev(kConfCount1501, "bob", "12", "3"), 7, nullptr},
      {"count of an incoming call", Asked(purpose::kIncomingConfCount),
       "CALL 12 CONF_PARTICIPANTS_COUNT 3", Ev(kConfCount1502, "bob", "12", "3"), 7, nullptr},
      {"count of a call found at start-up", Asked(purpose::kStartConfCount),
       "CALL 12 CONF_PARTICIPANTS_COUNT 4", Ev(kStartCallConfCount, "bob", "12", "4"), 7,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").participantCount, 4); }},
      {"count changed in a running call", Asked(0), "CALL 12 CONF_PARTICIPANTS_COUNT 2",
       Ev(kConfCountChanged, "bob", "12", "2"), 7, nullptr},
      {"count of a finished call", Asked(0, call_status::kFinished),
       "CALL 12 CONF_PARTICIPANTS_COUNT 2", Ev(0), 0, nullptr},
      {"count of a call ringing here", Asked(0, call_status::kRingingIn),
       "CALL 12 CONF_PARTICIPANTS_COUNT 2", Ev(0), 0, nullptr},
      {"count that is no number", Asked(purpose::kStartConfCount),
       "CALL 12 CONF_PARTICIPANTS_COUNT x", Ev(0), 0,
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").participantCount, 0); }},
      {"negative count", Asked(purpose::kStartConfCount), "CALL 12 CONF_PARTICIPANTS_COUNT -3",
       Ev(0), 0, nullptr},
      {"participant refresh", Asked(purpose::kConfRefreshParticipant),
       "CALL 12 CONF_PARTICIPANT 1 carol INCOMING_P2P INPROGRESS Carol Cole",
       Ev(kConfParticipant1601, "", "12", "carol INCOMING_P2P INPROGRESS Carol Cole", "1"), 8,
       nullptr},
      {"participant of an incoming conference", Asked(purpose::kIncomingConfParticipant),
       "CALL 12 CONF_PARTICIPANT 0 bob INCOMING_P2P RINGING Bob",
       Ev(kConfParticipant1602, "", "12", "bob INCOMING_P2P RINGING Bob", "0"), 8, nullptr},
      {"participant found at start-up", Asked(purpose::kStartConfParticipant),
       "CALL 12 CONF_PARTICIPANT 9 x OUTGOING_P2P ROUTING X",
       Ev(kStartCallConfParticipant, "", "12", "x OUTGOING_P2P ROUTING X", "9"), 8, nullptr},
      {"participant after the count grew", Asked(purpose::kConfGrewParticipant),
       "CALL 12 CONF_PARTICIPANT 2 d OUTGOING_P2P ROUTING D",
       Ev(kConfParticipant1604, "", "12", "d OUTGOING_P2P ROUTING D", "2"), 8, nullptr},
      {"participant after the count stayed", Asked(purpose::kConfSameParticipant),
       "CALL 12 CONF_PARTICIPANT 2 d OUTGOING_P2P FINISHED D",
       Ev(kConfParticipant1605, "", "12", "d OUTGOING_P2P FINISHED D", "2"), 8, nullptr},
      {"participant nobody asked for", Asked(0),
       "CALL 12 CONF_PARTICIPANT 1 c INCOMING_P2P INPROGRESS C", Ev(0), 0, nullptr},
      {"participant beyond the slots", Asked(purpose::kConfRefreshParticipant),
       "CALL 12 CONF_PARTICIPANT 10 c INCOMING_P2P INPROGRESS C", Ev(0), 0, nullptr},
      {"participant index that is no number", Asked(purpose::kConfRefreshParticipant),
       "CALL 12 CONF_PARTICIPANT -1 c INCOMING_P2P INPROGRESS C", Ev(0), 0, nullptr},
      {"participant reply without its details", Asked(purpose::kConfRefreshParticipant),
       "CALL 12 CONF_PARTICIPANT 1", Ev(0), 0, nullptr},
      {"conference found at start-up, first leg", FoundAtStart(0), "CALL 40 CONF_ID 7",
       Ev(kStartCallConfId, "", "40", "7"), 25,
       [](const SkypeLink& l) {
         // With no legs counted before, the call goes into slot 0 and both counters go from 0 to
         // 1; the conference is marked active as well.
         EXPECT_EQ(l.calls.at("40").isConferenceLeg, 1);
         EXPECT_EQ(l.conferenceActive, 1);
         EXPECT_EQ(l.conferenceLegs[0].active, 1);
         EXPECT_EQ(l.conferenceLegs[0].callId, "40");
         EXPECT_EQ(l.conferenceLegCount, 1);
         EXPECT_EQ(l.conferenceLegsSeen, 1);
       }},
      {"conference found at start-up, further leg", FoundAtStart(2), "CALL 40 CONF_ID 7",
       Ev(kStartCallConfId, "", "40", "7"), 25,
       [](const SkypeLink& l) {
         // The count before is the index of the next free slot: with 2 legs the call lands in slot
         // 2 and the counters become 3.
         EXPECT_EQ(l.conferenceLegs[2].callId, "40");
         EXPECT_EQ(l.conferenceLegCount, 3);
         EXPECT_EQ(l.conferenceLegsSeen, 3);
       }},
      {"a leg found again on a later discovery is not added twice",
       [](SkypeLink& l) {
         // The helper makes the setter and runs it at once; slot 1 is then given the call's own
         // id, as an earlier discovery would have left it.
         FoundAtStart(2)(l);
         l.conferenceLegs[1] = {.active = 1, .partner = "", .callId = "40"};
       },
       "CALL 40 CONF_ID 7", Ev(kStartCallConfId, "", "40", "7"), 25,
       [](const SkypeLink& l) {
         // The leg is recognised by its call id, so both counters stay at 2 and slot 2, where it
         // would otherwise have gone, stays empty. The event is the same as for a new leg.
         EXPECT_EQ(l.conferenceLegCount, 2);
         EXPECT_EQ(l.conferenceLegsSeen, 2);
         EXPECT_EQ(l.conferenceLegs[2].callId, "");
       }},
      {"an eleventh leg found at start-up is not registered", FoundAtStart(10), "CALL 40 CONF_ID 7",
       Ev(kCallStatusOther), 25,
       [](const SkypeLink& l) {
         // Ten legs would take slots 0 to 9. The rule still takes the text but yields the plain
         // kCallStatusOther, and neither the count, the conference flag nor the call's leg mark
         // changes.
         EXPECT_EQ(l.conferenceLegCount, 10);
         EXPECT_EQ(l.conferenceActive, 0);
         EXPECT_EQ(l.calls.at("40").isConferenceLeg, 0);
       }},
      {"two-party call found at start-up", FoundAtStart(0), "CALL 40 CONF_ID 0",
       Ev(kStartCallConfId, "", "40", "0"), 25,
       [](const SkypeLink& l) {
         // Conference id 0 means the call belongs to no conference, so nothing is marked, yet the
         // event still goes out carrying the 0.
         EXPECT_EQ(l.conferenceActive, 0);
         EXPECT_EQ(l.calls.at("40").isConferenceLeg, 0);
       }},
      {"conference id of a call whose status is known", Asked(purpose::kStartConfId),
       "CALL 12 CONF_ID 7", Ev(0), 0, nullptr},
      {"conference id without purpose",
       [](SkypeLink& l) { Call(l, "40", "dave", call_status::kFoundAtStart); }, "CALL 40 CONF_ID 7",
       Ev(kCallStatusOther), 25, [](const SkypeLink& l) { EXPECT_EQ(l.conferenceActive, 0); }},
      {"video status asked at start-up", Asked(purpose::kStartVideoStatus),
       "CALL 12 VIDEO_STATUS VIDEO_BOTH_ENABLED",
       Ev(kVideoStatusAnswer, "bob", "12", "VIDEO_BOTH_ENABLED"), 27, nullptr},
      {"video status changed", Asked(0), "CALL 12 VIDEO_STATUS VIDEO_NONE",
       Ev(kVideoStatusChanged, "bob", "12", "VIDEO_NONE"), 27, nullptr},
      {"video sending", Asked(0), "CALL 12 VIDEO_SEND_STATUS RUNNING",
       Ev(kVideoSendStatus, "bob", "12", "RUNNING"), 28, nullptr},
  };
  return cases;
}

namespace {

TEST(CallQueryRules, Table) {
  RunRuleCases(CallQueryRuleCases());
}

// The rules read the type and video words once; their events carry the words as read, for the
// windows to compare.
TEST_F(SkypeLinkTest, CallQueryEventsCarryTheWordsRead) {
  // This test uses the shared fixture directly, without a class whose constructor attaches, so it
  // attaches here.
  Attach();
  Asked(purpose::kStartType)(link);
  EXPECT_EQ(Receive("CALL 12 TYPE OUTGOING_PSTN").callType, CallType::kOutgoingPstn);
  // The event reports the unknown word as kOther, while the record keeps the last type it
  // understood.
  EXPECT_EQ(Receive("CALL 12 TYPE VIDEO_P2P").callType, CallType::kOther);
  EXPECT_EQ(link.calls.at("12").callType, CallType::kOutgoingPstn) << "an unknown word changes it";
  // The status must be a ringing one here, since an incoming type is ignored for a call in
  // progress.
  Asked(purpose::kIncomingType, call_status::kRingingOut)(link);
  const SkypeEvent incoming = Receive("CALL 12 TYPE INCOMING_PSTN");
  EXPECT_EQ(incoming.code, kIncomingCallType);
  EXPECT_EQ(incoming.callType, CallType::kIncomingPstn);

  // Puts call 12 back in progress, with the purpose under which the video status is the answer to
  // a question.
  Asked(purpose::kStartVideoStatus)(link);
  EXPECT_EQ(Receive("CALL 12 VIDEO_STATUS VIDEO_SEND_ENABLED").video, CallVideo::kSendEnabled);
  // With purpose 0 the same property is a change notice; its word is decoded the same way, and an
  // unknown one becomes kOther.
  Asked(0)(link);
  EXPECT_EQ(Receive("CALL 12 VIDEO_STATUS VIDEO_RECV_ENABLED").video, CallVideo::kReceiveEnabled);
  EXPECT_EQ(Receive("CALL 12 VIDEO_STATUS UNKNOWN").video, CallVideo::kOther);
  // The sending state has its own field, videoSend, apart from the video field that VIDEO_STATUS
  // fills.
  EXPECT_EQ(Receive("CALL 12 VIDEO_SEND_STATUS STOPPING").videoSend, VideoStream::kStopping);
  EXPECT_EQ(Receive("CALL 12 VIDEO_SEND_STATUS RUNNING").videoSend, VideoStream::kRunning);
}

// A question about a call carries its purpose to its answer, which may come after the call ended
// and was forgotten: the answer does not bring the call back as a running one.
TEST_F(SkypeLinkTest, ALatePartnerAnswerOfAForgottenCallLearnsNothing) {
  Attach();
  // With a bound of 0 a call is forgotten as soon as it ends, so one FINISHED is enough. The bound
  // has to be set before that notice arrives.
  link.endedCallsKept = 0;
  // The question goes out before the end. For a call still known its answer would be
  // kStartCallPartner; here it must come out as kPartnerHandleOther, the same as an answer nobody
  // asked for.
  link.RequestPartnerHandle("12", purpose::kStartPartner);
  Receive("CALL 12 STATUS FINISHED");
  ASSERT_FALSE(link.calls.contains("12")) << "the ended call is forgotten";
  EXPECT_EQ(Receive("CALL 12 PARTNER_HANDLE carol").code, kPartnerHandleOther);
  // The check uses contains because operator[] would create the very record whose absence is
  // tested.
  EXPECT_FALSE(link.calls.contains("12"));
}

}  // namespace
}  // namespace parlino::testing
