// The user's CALL and the call Skype gives for it. Skype answers a CALL with UNPLACED or ROUTING
// and no command id, and a call placed meanwhile in Skype's own window routes in the same words,
// before the answer, after it or inside the CALL's send: only the partner tells them apart.
#include "skype/reply_rules.h"
#include "skype_link_fixture.h"

namespace parlino::testing {
namespace {

using namespace skype_event;

class AnsweredCallTest : public SkypeLinkTest {
 protected:
  AnsweredCallTest() { Attach(); }

  // Decodes Skype's texts in turn; a call found running is asked about as the main window asks
  // (GET CALL <id> PARTNER_HANDLE). The events, in order, those that change nothing left out.
  std::vector<SkypeEvent> Play(const std::vector<std::string>& texts) {
    std::vector<SkypeEvent> events;
    for (const std::string& text : texts) {
      SkypeEvent event = Receive(text);
      if (event.code == kCallFoundRunning)
        link.RequestPartnerHandle(event.callId, purpose::kStartPartner);
      if (event.code == kConfFirstLegRouting || event.code == kConfLegRouting)
        link.RequestPartnerHandle(event.callId, purpose::kConfLegPartner);
      if (event.code != 0 && event.code != kCallStatusOther)
        events.push_back(std::move(event));
    }
    return events;
  }

  std::vector<std::string> LegCallIds() const {
    std::vector<std::string> ids;
    for (int i = 0; i < link.conferenceLegsSeen; ++i)
      ids.push_back(link.conferenceLegs[i].callId);
    return ids;
  }
};

TEST_F(AnsweredCallTest, OnlyTheCallWithTheCalleeIsTheUsersCall) {
  struct Case {
    const char* order;
    std::string callee;
    std::vector<std::string> texts;
    std::vector<SkypeEvent> events;
    int pendingAfter;
  };
  const std::vector<Case> cases = {
      {"answered ROUTING",
       "bob",
       {"CALL 12 STATUS ROUTING", "CALL 12 PARTNER_HANDLE bob", "CALL 12 STATUS ROUTING"},
       {Ev(kCallFoundRunning, "", "12"), Ev(kOutgoingRouting, "bob", "12")},
       0},
      {"answered UNPLACED, ROUTING while its partner is asked",
       "bob",
       {"CALL 12 STATUS UNPLACED", "CALL 12 STATUS ROUTING", "CALL 12 PARTNER_HANDLE bob"},
       {Ev(kCallFoundRunning, "", "12"), Ev(kOutgoingRouting, "bob", "12")},
       0},
      {"a call from Skype's window routes before the answer",
       "bob",
       {"CALL 30 STATUS ROUTING", "CALL 12 STATUS UNPLACED", "CALL 30 PARTNER_HANDLE carol",
        "CALL 12 PARTNER_HANDLE bob"},
       {Ev(kCallFoundRunning, "", "30"), Ev(kCallFoundRunning, "", "12"),
        Ev(kStartCallPartner, "carol", "30"), Ev(kOutgoingRouting, "bob", "12")},
       0},
      {"a call from Skype's window routes and the answer has not come",
       "bob",
       {"CALL 30 STATUS ROUTING", "CALL 30 STATUS RINGING", "CALL 30 PARTNER_HANDLE carol"},
       {Ev(kCallFoundRunning, "", "30"), Ev(kStartCallPartner, "carol", "30")},
       1},
      {"a phone number, told without its blanks and dashes",
       "+81 3-1234-5678",
       {"CALL 12 STATUS ROUTING", "CALL 12 PARTNER_HANDLE +81312345678"},
       {Ev(kCallFoundRunning, "", "12"), Ev(kOutgoingRouting, "+81 3-1234-5678", "12")},
       0},
      {"Skype names without ASCII case",
       "Bob",
       {"CALL 12 STATUS UNPLACED", "CALL 12 PARTNER_HANDLE bob"},
       {Ev(kCallFoundRunning, "", "12"), Ev(kOutgoingRouting, "Bob", "12")},
       0},
      {"failed before its partner was told",
       "bob",
       {"CALL 12 STATUS UNPLACED", "CALL 12 FAILUREREASON 3", "CALL 12 STATUS FAILED",
        "CALL 12 PARTNER_HANDLE bob"},
       {Ev(kCallFoundRunning, "", "12"), Ev(kOutgoingRouting, "bob", "12", "FAILED")},
       0},
      {"the CALL refused, then a call from Skype's window",
       "bob",
       {"ERROR 92 CALL: Unrecognised identity", "CALL 30 STATUS ROUTING",
        "CALL 30 PARTNER_HANDLE bob"},
       {Ev(kCallRefusedBySkype, "bob", "", "CALL: Unrecognised identity"),
        Ev(kCallFoundRunning, "", "30"), Ev(kStartCallPartner, "bob", "30")},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    link.calls.clear();
    link.PlaceCall(c.callee);
    EXPECT_EQ(Play(c.texts), c.events);
    EXPECT_EQ(link.pendingCall.active, c.pendingAfter);
  }
}

// A status told while the partner was asked is read again once the call is known as the user's;
// a status told since binding is newer, and the old one is not read again.
TEST_F(AnsweredCallTest, AStatusToldWhileThePartnerWasAskedIsReadOnceTheCallIsKnown) {
  link.PlaceCall("bob");
  Play({"CALL 12 STATUS UNPLACED", "CALL 12 STATUS FAILED", "CALL 12 PARTNER_HANDLE bob"});
  EXPECT_EQ(link.RetellStatus("12", "FAILED"), Ev(kCallFailed, "bob", "12"));

  link.PlaceCall("carol");
  Play({"CALL 13 STATUS ROUTING", "CALL 13 STATUS RINGING", "CALL 13 PARTNER_HANDLE carol",
        "CALL 13 STATUS INPROGRESS"});
  EXPECT_EQ(link.RetellStatus("13", "RINGING"), SkypeEvent{});
  EXPECT_EQ(link.calls.at("13").status, call_status::kInProgress);
}

// The conference's CALL is answered with its first leg, and the further legs follow; a call
// placed meanwhile in Skype's own window routes in the same words, also before the answer, and
// only the partner tells them apart. The conference goes to the history once.
TEST_F(AnsweredCallTest, OnlyACallWithAnInviteeNoOtherLegHasIsALegOfTheUsersConference) {
  struct Case {
    const char* order;
    std::vector<std::string> texts;
    std::vector<SkypeEvent> events;
    std::vector<std::string> legs;
  };
  const std::vector<Case> cases = {
      {"every leg with an invitee, named as the user wrote them",
       {"CALL 12 STATUS UNPLACED", "CALL 12 PARTNER_HANDLE bob", "CALL 13 STATUS ROUTING",
        "CALL 13 PARTNER_HANDLE Carol", "CALL 14 STATUS ROUTING",
        "CALL 14 PARTNER_HANDLE +81312345678"},
       {Ev(kConfFirstLegRouting, "bob", "12"), Ev(kPartnerHandle1201, "bob", "12"),
        Ev(kConfLegRouting, "", "13", "bob"), Ev(kPartnerHandle1201, "carol", "13"),
        Ev(kConfLegRouting, "", "14", "bob"), Ev(kPartnerHandle1201, "+81 3-1234-5678", "14")},
       {"12", "13", "14"}},
      {"a call from Skype's window routes between the legs",
       {"CALL 12 STATUS UNPLACED", "CALL 30 STATUS ROUTING", "CALL 13 STATUS ROUTING",
        "CALL 30 PARTNER_HANDLE dave", "CALL 13 PARTNER_HANDLE carol", "CALL 30 STATUS INPROGRESS"},
       {Ev(kConfFirstLegRouting, "bob", "12"), Ev(kConfLegRouting, "", "30", "bob"),
        Ev(kConfLegRouting, "", "13", "bob"), Ev(kStartCallPartner, "dave", "30"),
        Ev(kPartnerHandle1201, "carol", "13"), Ev(kCallInProgress, "dave", "30")},
       {"12", "13"}},
      {"a call from Skype's window routes before the CALL's answer",
       {"CALL 30 STATUS ROUTING", "CALL 12 STATUS UNPLACED", "CALL 30 PARTNER_HANDLE dave",
        "CALL 12 PARTNER_HANDLE bob"},
       {Ev(kConfFirstLegRouting, "bob", "30"), Ev(kConfLegRouting, "", "12", "bob"),
        Ev(kStartCallPartner, "dave", "30"), Ev(kPartnerHandle1201, "bob", "12")},
       {"12"}},
      {"a call from Skype's window is told apart before the CALL's answer",
       {"CALL 30 STATUS ROUTING", "CALL 30 PARTNER_HANDLE dave", "CALL 12 STATUS UNPLACED",
        "CALL 12 PARTNER_HANDLE bob", "CALL 13 STATUS ROUTING", "CALL 13 PARTNER_HANDLE carol"},
       {Ev(kConfFirstLegRouting, "bob", "30"), Ev(kStartCallPartner, "dave", "30"),
        Ev(kConfLegRouting, "", "12", "bob"), Ev(kPartnerHandle1201, "bob", "12"),
        Ev(kConfLegRouting, "", "13", "bob"), Ev(kPartnerHandle1201, "carol", "13")},
       {"12", "13"}},
      {"a call from Skype's window is told apart, then the CALL is refused",
       {"CALL 30 STATUS ROUTING", "CALL 30 PARTNER_HANDLE dave",
        "ERROR 92 CALL: Unrecognised identity"},
       {Ev(kConfFirstLegRouting, "bob", "30"), Ev(kStartCallPartner, "dave", "30"),
        Ev(kConferenceRefusedBySkype, "bob", "", "CALL: Unrecognised identity")},
       {}},
      {"a call from Skype's window with an invitee who has a leg already",
       {"CALL 12 STATUS UNPLACED", "CALL 12 PARTNER_HANDLE bob", "CALL 13 STATUS ROUTING",
        "CALL 13 PARTNER_HANDLE carol", "CALL 30 STATUS ROUTING", "CALL 30 PARTNER_HANDLE Bob"},
       {Ev(kConfFirstLegRouting, "bob", "12"), Ev(kPartnerHandle1201, "bob", "12"),
        Ev(kConfLegRouting, "", "13", "bob"), Ev(kPartnerHandle1201, "carol", "13"),
        Ev(kConfLegRouting, "", "30", "bob"), Ev(kStartCallPartner, "Bob", "30")},
       {"12", "13"}},
      {"a call from Skype's window that fails before its partner is told",
       {"CALL 12 STATUS UNPLACED", "CALL 30 STATUS ROUTING", "CALL 30 STATUS FAILED",
        "CALL 30 PARTNER_HANDLE dave", "CALL 13 STATUS ROUTING", "CALL 13 PARTNER_HANDLE carol"},
       {Ev(kConfFirstLegRouting, "bob", "12"), Ev(kConfLegRouting, "", "30", "bob"),
        Ev(kConfLegFailed, "", "30"), Ev(kPartnerHandleOther, "dave", "30"),
        Ev(kConfLegRouting, "", "13", "bob"), Ev(kPartnerHandle1201, "carol", "13")},
       {"12", "13"}},
  };
  const std::string invitees[] = {"bob", "carol", "+81 3-1234-5678"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    link.calls.clear();
    link.conferenceLegs = {};
    link.PlaceConferenceCall(invitees);
    EXPECT_EQ(Play(c.texts), c.events);
    EXPECT_EQ(LegCallIds(), c.legs);
  }
}

}  // namespace
}  // namespace parlino::testing
