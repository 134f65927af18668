// Conferences: started by this user, ringing in, ended, and the participant refresh.
#include <string>
#include <vector>

#include "calltable/call_probes.h"
#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

using Items = std::vector<int>;
using Names = std::vector<std::string>;

// Each test starts attached with four friends online, so that a conference can be formed and one
// friend still be left over as the outsider or newcomer. The helpers read a call group back from
// the book or play Skype's part. The tests expect the first group formed to have the key "1".
class ConferenceTest : public MainDlgTest {
 protected:
  // The full names set here are the ones the partner field later shows, as in "Bob Smith(その他 2人)",
  // so changing one breaks the expected texts.
  void SetUp() override {
    StartAttached();
    SkypeLink& link = *dlg.Link();
    link.friendList = {"alice", "bob", "carol", "dave"};
    link.friends["alice"] = Contact("Alice Liddell", "ONLINE");
    link.friends["bob"] = Contact("Bob Smith", "ONLINE");
    link.friends["carol"] = Contact("Carol King", "ONLINE");
    link.friends["dave"] = Contact("Dave Jones", "ONLINE");
  }

  // Returns all ten slots, the empty ones included. A comparison therefore also proves that a
  // leaver's slot was blanked and that the others closed up to the front.
  Names Members(const std::string& groupKey) {
    const CallGroup& group = dlg.BookForTests().OpenGroup(groupKey);
    return Names(group.members.begin(), group.members.end());
  }
  // The ids stand slot by slot beside the names of Members: the id in slot 1 belongs to the member
  // in slot 1. Checking both shows that the two lists shift together.
  Names CallIds(const std::string& groupKey) {
    const CallGroup& group = dlg.BookForTests().OpenGroup(groupKey);
    return Names(group.memberCallIds.begin(), group.memberCallIds.end());
  }

  // Skype's answers about calls that route, each with its partner (id, partner name).
  void AnswerAboutRoutingCalls(const std::vector<std::pair<std::string, std::string>>& calls) {
    // Each name has to be a friend from SetUp, because the display name in the answer is looked up
    // there.
    for (const auto& [id, name] : calls) {
      const std::string call = "CALL " + id;
      Answer("GET " + call + " PARTNER_HANDLE", {call + " PARTNER_HANDLE " + name});
      Answer("GET " + call + " PARTNER_DISPNAME",
             {call + " PARTNER_DISPNAME " + dlg.Link()->friends[name].fullName});
      // The status answered here is ROUTING whatever the notice that led to the question said; one
      // test first announces 301 as UNPLACED.
      Answer("GET " + call + " STATUS", {call + " STATUS ROUTING"});
    }
  }

  // The user's conference with bob and carol (calls 301, 302) while alice is called from Skype's
  // window (330), told in the order given.
  void WindowCallWhileTheConferenceRoutes(const Names& order) {
    // The conference is made of bob and carol only. Alice stays outside it, so any trace of 330 in
    // group "1" is a leg wrongly taken.
    SetUpConference({"bob", "carol"});
    Open(*factory.conferenceStatus);
    // The answers have to be in place before the notices are played, because a notice about a new
    // call id makes the link ask about it at once.
    AnswerAboutRoutingCalls({{"301", "bob"}, {"330", "alice"}, {"302", "carol"}});
    // Only 330 gets a type and a participant count: these belong to learning a call of its own,
    // and the count of 0 says it is no conference.
    Answer("GET CALL 330 TYPE", {"CALL 330 TYPE OUTGOING_P2P"});
    Answer("GET CALL 330 CONF_PARTICIPANTS_COUNT", {"CALL 330 CONF_PARTICIPANTS_COUNT 0"});
    const std::string names[] = {"bob", "carol"};
    dlg.Link()->PlaceConferenceCall(names);

    for (const std::string& text : order)
      Skype(text);
    // Bob and carol keep slots 0 and 1 with their own ids, even when 330 was told between their
    // legs or before them.
    EXPECT_EQ(Members("1"), (Names{"bob", "carol", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(CallIds("1"), (Names{"301", "302", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(dlg.Book().Call("carol").state, call_state::kConnecting);
    const CallEntry& alice = dlg.Book().Call("alice");
    EXPECT_EQ(alice.callId, "330");
    EXPECT_EQ(alice.isConference, 0);
    EXPECT_NE(alice.groupKey, "1");

    // What was sent while the calls were learned is dropped here, so that the list checked below
    // holds the commands of the ending alone.
    Clear();
    // The answer to the confirmation box is laid ready first, since the command asks its question
    // while it runs.
    surface.messageBoxAnswers = {mb::kIdYes};
    dlg.OnCommand(ID_CONFERENCE_END, true);
    // A conference started here has a call id for each leg, so ending it takes one command per
    // leg. A conference that rang in shares one id and needs a single command. Alice's 330 must
    // not be among them.
    EXPECT_EQ(Sent(), (Names{"SET CALL 301 STATUS FINISHED", "SET CALL 302 STATUS FINISHED"}));
    Skype({"CALL 301 STATUS FINISHED", "CALL 302 STATUS FINISHED"});
    EXPECT_EQ(dlg.Link()->conferenceActive, 0);
    EXPECT_EQ(dlg.Book().Call("alice").callId, "330");
    // The history is written apart from the call handling, so the file may be read only after the
    // writer has caught up.
    dlg.CallHistoryWriter()->WaitUntilWritten();
    // One line stands for the whole conference and names its first invitee, bob.
    EXPECT_EQ(fake.system.files[kHistoryOut], std::string(kNow) + ",bob\r\n");
  }

  // alice calls this user with bob and carol in her conference; asked about up to the last
  // participant.
  void ConferenceRingsIn() {
    // Leaves the conference gathered but unanswered, so that a test can go on with an answer, a
    // refusal or a missed call.
    Skype(
        {"CALL 401 STATUS RINGING", "CALL 401 TYPE INCOMING_P2P", "CALL 401 PARTNER_HANDLE alice"});
    // Timer 20 is fired by hand, after the partner is known and before the count is delivered. A
    // test that gathers the participants itself has to keep this order.
    dlg.OnTimer(20);
    Skype("CALL 401 CONF_PARTICIPANTS_COUNT 3");
    // Each line gives the slot, handle, call type, status and display name. Only alice still
    // rings; bob and carol are already talking to her, so their entries are in progress before
    // this user has answered.
    Skype({"CALL 401 CONF_PARTICIPANT 0 alice INCOMING_P2P RINGING Alice Liddell",
           "CALL 401 CONF_PARTICIPANT 1 bob INCOMING_P2P INPROGRESS Bob Smith",
           "CALL 401 CONF_PARTICIPANT 2 carol INCOMING_P2P INPROGRESS Carol King"});
  }
};

// Follows one conference from three members down to none. The number after その他 is the member count
// less the one shown: 3 gives 2, then 1, then 0 when dave is alone.
TEST_F(ConferenceTest, ThreePartyConferenceStartedHereWithOneLeavingAndTheEnd) {
  SetUpConference({"bob", "carol", "dave"});
  EXPECT_EQ(Fields(), "taro | オンライン | Bob Smith(その他 2人) | オンライン | 停止 | 00:00:00");
  EXPECT_EQ(Buttons(), "1117:on 1053:会議開始(&G):on 1001::off 1002::off");
  EXPECT_EQ(EnabledItems(kCallMenu), (Items{32903, 32817, 32848, 32878}));
  Open(*factory.conferenceStatus);

  AnswerAboutRoutingCalls({{"301", "bob"}, {"302", "carol"}, {"303", "dave"}});
  const std::string names[] = {"bob", "carol", "dave"};
  // The invitees go out in one CALL command, joined with a comma and a space, and not as three
  // separate calls.
  dlg.Link()->PlaceConferenceCall(names);
  EXPECT_EQ(Sent(), Names{"CALL bob, carol, dave"});
  Clear();

  Skype({"CALL 301 STATUS ROUTING", "CALL 302 STATUS ROUTING", "CALL 303 STATUS ROUTING"});
  // Each new id brings its three questions before the next notice is handled, so the legs are
  // matched to the invitees one after another.
  EXPECT_EQ(Sent(), (Names{"GET CALL 301 PARTNER_HANDLE", "GET CALL 301 PARTNER_DISPNAME",
                           "GET CALL 301 STATUS", "GET CALL 302 PARTNER_HANDLE",
                           "GET CALL 302 PARTNER_DISPNAME", "GET CALL 302 STATUS",
                           "GET CALL 303 PARTNER_HANDLE", "GET CALL 303 PARTNER_DISPNAME",
                           "GET CALL 303 STATUS"}));
  dlg.CallHistoryWriter()->WaitUntilWritten();
  EXPECT_EQ(fake.system.files[kHistoryOut], std::string(kNow) + ",bob\r\n");  // once
  EXPECT_EQ(CallIds("1"), (Names{"301", "302", "303", "", "", "", "", "", "", ""}));
  EXPECT_EQ(dlg.Book().Group("1").active, 1);
  for (const std::string& name : names) {
    // ROUTING gives state 2, connecting; the INPROGRESS notices below turn it into 1.
    EXPECT_EQ(dlg.Book().Call(name).state, 2) << name;
    EXPECT_EQ(dlg.Book().Call(name).isConference, 1) << name;
  }
  EXPECT_EQ(surface.Text(1137), "会議中");
  EXPECT_EQ(Buttons(), "1117:off 1053:会議終了(&E):on 1001:保留(&O):on 1002::off");
  EXPECT_EQ(EnabledItems(kCallMenu), (Items{32818, 32848, 32874, 32841}));

  Skype({"CALL 301 STATUS RINGING", "CALL 301 STATUS INPROGRESS", "CALL 302 STATUS INPROGRESS",
         "CALL 303 STATUS INPROGRESS"});
  EXPECT_EQ(dlg.Book().Call("dave").state, 1);
  EXPECT_EQ(surface.Text(1137), "会議中");
  // The log is emptied so that the window calls checked next come from carol's leaving alone.
  factory.log.clear();

  Skype("CALL 302 STATUS FINISHED");  // carol hangs up
  // Carol's slot 1 is closed up: dave moves from slot 2 to slot 1 and his id 303 moves with him. A
  // gap or an unmoved id would tie a member to another's call.
  EXPECT_EQ(Members("1"), (Names{"bob", "dave", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(CallIds("1"), (Names{"301", "303", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(dlg.Book().Group("1").memberCount, 2);
  EXPECT_EQ(dlg.Book().Call("carol").state, 0);
  // Without a group key carol's entry no longer belongs to the conference, so its later changes do
  // not touch her.
  EXPECT_FALSE(HasGroupKey(dlg.Book().Call("carol")));
  EXPECT_EQ(surface.Text(1135), "Bob Smith(その他 1人)");
  // The status window hears the new count before it is told to redraw.
  EXPECT_EQ(factory.TakeCalls(),
            (Names{"conferenceStatus.SetMemberCount(2)", "conferenceStatus.Refresh"}));

  Skype("CALL 301 STATUS FINISHED");  // bob, who was shown, leaves: dave is shown now
  // The shown partner has to be somebody still in the conference, so it passes to the member who
  // moves up into slot 0.
  EXPECT_EQ(dlg.currentPartner, "dave");
  EXPECT_EQ(Members("1")[0], "dave");
  // One remaining leg still counts as a conference: 1 member less the one shown gives 0 others,
  // and the state text stays 会議中.
  EXPECT_EQ(surface.Text(1135), "Dave Jones(その他 0人)");
  EXPECT_EQ(surface.Text(1137), "会議中");
  Clear();

  Skype("CALL 303 STATUS FINISHED");  // the last leg: the conference has ended
  EXPECT_EQ(dlg.Link()->conferenceActive, 0);
  EXPECT_EQ(dlg.Book().Group("1").active, 0);
  EXPECT_EQ(dlg.Book().Call("dave").state, 0);
  // Dave stays the shown partner after the end, now without the count of others, and the buttons
  // are back to those of a single call.
  EXPECT_EQ(Fields(), "taro | オンライン | Dave Jones | オンライン | 停止 | 00:00:00");
  EXPECT_EQ(Buttons(), "1117:on 1053:通話開始(&G):on 1001:保留(&O):off 1002::off");
  EXPECT_EQ(factory.TakeCalls(),
            (Names{"conferenceStatus.Refresh", "conferenceStatus.CloseAfterConference"}));
  EXPECT_FALSE(surface.IsMenuItemEnabled(32841));
  // The legs were ended on Skype's side, so this end must not send a finish command back.
  EXPECT_TRUE(Sent().empty());
}

// A call placed in Skype's own window while the user's conference routes is told in the words of
// a leg, before the first leg or between the legs: it is learned as a call of its own, and the
// conference keeps only the invitees' legs, ends with them and goes to the history once.
TEST_F(ConferenceTest, ACallFromSkypesWindowWhileTheConferenceRoutesIsNoLegOfIt) {
  // Here 330 arrives when bob's leg is bound and carol's is still awaited, so it must not be taken
  // for the second leg.
  WindowCallWhileTheConferenceRoutes(
      {"CALL 301 STATUS ROUTING", "CALL 330 STATUS ROUTING", "CALL 302 STATUS ROUTING"});
}

TEST_F(ConferenceTest, ACallFromSkypesWindowBeforeTheConferenceIsAnsweredIsNoLegOfIt) {
  // Here 330 is the first id heard after the CALL command. Taking the first id for the first
  // invitee would put alice in bob's slot.
  WindowCallWhileTheConferenceRoutes(
      {"CALL 330 STATUS ROUTING", "CALL 301 STATUS UNPLACED", "CALL 302 STATUS ROUTING"});
}

// Runs from the first ring through gathering, answer and one second of talk to the end. The three
// members share the one call id 401.
TEST_F(ConferenceTest, IncomingConferenceIsGatheredPresentedAnsweredAndEnded) {
  ConferenceRingsIn();
  EXPECT_EQ(Sent(),
            (Names{"GET CALL 401 TYPE", "GET CALL 401 PARTNER_HANDLE",
                   "GET CALL 401 CONF_PARTICIPANTS_COUNT", "GET CALL 401 CONF_PARTICIPANT 0",
                   "GET CALL 401 CONF_PARTICIPANT 1", "GET CALL 401 CONF_PARTICIPANT 2"}));
  const CallEntry& alice = dlg.BookForTests().Open("alice");
  // RINGING on an incoming leg gives state 10, while bob's INPROGRESS below gives 1.
  EXPECT_EQ(alice.state, 10);
  EXPECT_EQ(alice.isConference, 1);
  EXPECT_EQ(alice.participantCount, 3);
  // The entry's list runs one ahead of Skype's slots: bob is told in slot 1 and stands at index 2,
  // carol in slot 2 stands at index 3.
  EXPECT_EQ(alice.participants[2], "bob");
  EXPECT_EQ(alice.participants[3], "carol");
  EXPECT_EQ(dlg.Book().Call("bob").state, 1);
  EXPECT_EQ(dlg.Book().Call("carol").displayName, "Carol King");
  EXPECT_EQ(dlg.Book().Call("carol").groupKey, "1");
  EXPECT_EQ(Members("1"), (Names{"alice", "bob", "carol", "", "", "", "", "", "", ""}));
  EXPECT_EQ(dlg.Book().Group("1").ownerKey, "alice");
  EXPECT_EQ(dlg.Book().Group("1").memberCount, 3);
  // The conference has used up key "1", so the next group gets "2".
  EXPECT_EQ(dlg.Book().NextGroupKey(), "2");
  dlg.CallHistoryWriter()->WaitUntilWritten();
  // The incoming history gets one line for the call, with the caller's name and none of the other
  // participants.
  EXPECT_EQ(fake.system.files[kHistoryIn], std::string(kNow) + ",alice\r\n");
  EXPECT_EQ(factory.TakeCalls(), Names{"incomingCalls.Present"});
  EXPECT_TRUE(surface.IsMenuItemEnabled(32865));

  Skype("CALL 401 STATUS INPROGRESS");  // answered
  EXPECT_EQ(dlg.currentPartner, "alice");
  EXPECT_EQ(Fields(),
            "taro | オンライン | Alice Liddell(その他 2人) | オンライン | 会議中 | 00:00:00");
  EXPECT_EQ(surface.timers[3], 3000u);  // the participant refresh runs
  // One tick of timer 1 adds a second to the group and to its members alike, so 0 becomes 1 in
  // both.
  dlg.OnTimer(1);
  EXPECT_EQ(dlg.Book().Group("1").elapsedSeconds, 1);
  EXPECT_EQ(dlg.Book().Call("carol").elapsedSeconds, 1);
  EXPECT_EQ(surface.Text(1138), "00:00:01");
  Clear();

  Skype("CALL 401 STATUS FINISHED");  // the owner's call ends the whole conference
  EXPECT_FALSE(surface.TimerRunning(3));
  EXPECT_EQ(dlg.Book().Group("1").active, 0);
  // All three entries carried 401, so its one FINISHED has to clear each of them; an id left
  // behind would tie bob or carol to a dead call.
  for (const char* name : {"alice", "bob", "carol"}) {
    EXPECT_EQ(dlg.Book().Call(name).state, 0) << name;
    EXPECT_FALSE(HasCallId(dlg.Book().Call(name).callId)) << name;
  }
  EXPECT_EQ(Fields(), "taro | オンライン | Alice Liddell | オンライン | 停止 | 00:00:01");
  EXPECT_TRUE(Spoken().empty());
}

// Every participant of a conference that rang in has its one call: 会議終了 finishes it once.
TEST_F(ConferenceTest, EndingAnIncomingConferenceFinishesItsCallOnce) {
  ConferenceRingsIn();
  Skype("CALL 401 STATUS INPROGRESS");
  Clear();
  surface.messageBoxAnswers = {mb::kIdYes};
  dlg.OnCommand(ID_CONFERENCE_END, true);
  EXPECT_EQ(BoxTexts(), Names{"会議を終了してよろしいですか？"});
  // Three members hold the id 401, yet one command goes out: the legs are not finished one by one
  // here.
  EXPECT_EQ(Sent(), Names{"SET CALL 401 STATUS FINISHED"});
}

// The group is taken with the first participant: a partner chosen while the others are still
// asked for gets a group of its own, and the conference stays whole.
TEST_F(ConferenceTest, APartnerChosenWhileAConferenceIsGatheredTakesAnotherGroup) {
  // The steps of ConferenceRingsIn are repeated here because the test has to break in after the
  // first participant.
  Skype({"CALL 401 STATUS RINGING", "CALL 401 TYPE INCOMING_P2P", "CALL 401 PARTNER_HANDLE alice"});
  dlg.OnTimer(20);
  Skype("CALL 401 CONF_PARTICIPANTS_COUNT 3");
  Skype("CALL 401 CONF_PARTICIPANT 0 alice INCOMING_P2P RINGING Alice Liddell");
  // Alice already holds group "1" at this moment, so dave must get "2". If the key were still
  // free, he would land in the conference or split it.
  dlg.MakePartnerCurrent("dave");
  Skype({"CALL 401 CONF_PARTICIPANT 1 bob INCOMING_P2P INPROGRESS Bob Smith",
         "CALL 401 CONF_PARTICIPANT 2 carol INCOMING_P2P INPROGRESS Carol King"});
  EXPECT_EQ(Members("1"), (Names{"alice", "bob", "carol", "", "", "", "", "", "", ""}));
  EXPECT_EQ(dlg.Book().Call("dave").groupKey, "2");
  EXPECT_EQ(dlg.Book().NextGroupKey(), "3");
  Skype("CALL 401 STATUS FINISHED");  // alice gave up in her own way
  for (const char* name : {"alice", "bob", "carol"})
    EXPECT_EQ(dlg.Book().Call(name).state, call_state::kIdle) << name;
}

// A conference that rang in and was refused, or given up by its caller, ends whole: nobody stays
// in progress to refuse every later call with CA003.
class IncomingConferenceEndTest : public ConferenceTest,
                                  public ::testing::WithParamInterface<const char*> {};

// The notice comes without the call ever being answered. Bob and carol were set in progress by the
// gathering alone, so they need resetting as much as alice does.
TEST_P(IncomingConferenceEndTest, ARefusedOrMissedIncomingConferenceEndsWhole) {
  ConferenceRingsIn();
  Skype(std::string("CALL 401 STATUS ") + GetParam());
  for (const char* name : {"alice", "bob", "carol"}) {
    EXPECT_EQ(dlg.Book().Call(name).state, call_state::kIdle) << name;
    EXPECT_FALSE(HasCallId(dlg.Book().Call(name).callId)) << name;
  }
}
INSTANTIATE_TEST_SUITE_P(RefusedOrMissed, IncomingConferenceEndTest,
                         ::testing::Values("REFUSED", "MISSED"));

// Skype does not announce that bob left. It shows only in his missing from the new list, which is
// why the entries are compared with the group as it was before.
TEST_F(ConferenceTest, ParticipantRefreshResetsEveryoneWhoLeft) {
  ConferenceRingsIn();
  Skype("CALL 401 STATUS INPROGRESS");
  Open(*factory.conferenceStatus);
  Clear();
  // Skype's picture now: bob has left and carol holds. Slot 2 gets no answer; after the count
  // shrank to two, two slots are asked again and the group is rebuilt from them.
  Answer("GET CALL 401 CONF_PARTICIPANT 0",
         {"CALL 401 CONF_PARTICIPANT 0 alice INCOMING_P2P INPROGRESS Alice Liddell"});
  Answer("GET CALL 401 CONF_PARTICIPANT 1",
         {"CALL 401 CONF_PARTICIPANT 1 carol INCOMING_P2P ONHOLD Carol King"});
  Answer("GET CALL 401 CONF_PARTICIPANTS_COUNT", {"CALL 401 CONF_PARTICIPANTS_COUNT 2"});

  // The slots are first asked with the old count of 3, then the count comes back as 2 and slots 0
  // and 1 are asked again.
  dlg.OnTimer(3);
  EXPECT_EQ(Sent(),
            (Names{"GET CALL 401 CONF_PARTICIPANT 0", "GET CALL 401 CONF_PARTICIPANT 1",
                   "GET CALL 401 CONF_PARTICIPANT 2", "GET CALL 401 CONF_PARTICIPANTS_COUNT",
                   "GET CALL 401 CONF_PARTICIPANT 0", "GET CALL 401 CONF_PARTICIPANT 1"}));
  EXPECT_EQ(Members("1"), (Names{"alice", "carol", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(dlg.Book().Group("1").memberCount, 2);
  EXPECT_EQ(dlg.Book().Call("alice").participantCount, 2);
  // Carol's ONHOLD in the participant line becomes state 5 for her alone; alice goes on talking.
  EXPECT_EQ(dlg.Book().Call("carol").state, 5);
  const CallEntry& bob = dlg.BookForTests().Open("bob");
  // Bob's state, call id and group key all have to go. With 401 left in his entry he would still
  // pass for a leg of the running conference.
  EXPECT_EQ(bob.state, 0);
  EXPECT_FALSE(HasCallId(bob.callId));
  EXPECT_FALSE(HasGroupKey(bob));
  EXPECT_EQ(surface.Text(1135), "Alice Liddell(その他 1人)");
  EXPECT_EQ(factory.TakeCalls(),
            (Names{"conferenceStatus.SetMemberCount(2)", "conferenceStatus.Refresh"}));

  // A second cycle with nobody leaving changes nobody.
  dlg.OnTimer(3);
  EXPECT_EQ(Members("1"), (Names{"alice", "carol", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(dlg.Book().Call("carol").callId, "401");
}

TEST_F(ConferenceTest, ParticipantRefreshOfAGrownConferenceAddsTheNewcomer) {
  ConferenceRingsIn();
  Skype("CALL 401 STATUS INPROGRESS");
  Clear();
  // The conference was gathered with three slots, 0 to 2. The new count of 4 is what brings in
  // slot 3, where dave stands.
  Answer("GET CALL 401 CONF_PARTICIPANTS_COUNT", {"CALL 401 CONF_PARTICIPANTS_COUNT 4"});
  const Names now = {"alice", "bob", "carol", "dave"};
  for (std::size_t k = 0; k < now.size(); ++k) {
    const std::string slot = std::to_string(k);
    // For k = 3 this gives "CALL 401 CONF_PARTICIPANT 3 dave INCOMING_P2P INPROGRESS X". The name
    // X is told for everybody, yet the partner field goes on showing Alice Liddell.
    Answer("GET CALL 401 CONF_PARTICIPANT " + slot,
           {"CALL 401 CONF_PARTICIPANT " + slot + " " + now[k] + " INCOMING_P2P INPROGRESS X"});
  }
  dlg.OnTimer(3);
  EXPECT_EQ(Members("1"), (Names{"alice", "bob", "carol", "dave", "", "", "", "", "", ""}));
  EXPECT_EQ(dlg.Book().Group("1").memberCount, 4);
  EXPECT_EQ(dlg.Book().Call("dave").state, 1);
  EXPECT_EQ(dlg.Book().Call("bob").callId, "401");  // nobody left
  EXPECT_EQ(surface.Text(1135), "Alice Liddell(その他 3人)");
  // The newcomer is a leg like the others: the conference's call, group and flag.
  const CallEntry& dave = dlg.BookForTests().Open("dave");
  EXPECT_EQ(dave.callId, "401");
  EXPECT_EQ(dave.groupKey, "1");
  EXPECT_EQ(dave.isConference, 1);
  EXPECT_EQ(dave.participants[0], "dave");

  // Held and resumed as one conference: the newcomer is no other call in progress.
  Clear();
  dlg.OnCommand(ID_CALL_HOLD, true);
  // Skype's word that the call is held has to come before the resume, which acts on a held
  // conference.
  Skype("CALL 401 STATUS ONHOLD");
  EXPECT_EQ(Sent(), Names{"SET CALL 401 STATUS ONHOLD"});
  dlg.OnCommand(ID_CALL_RESUME, true);
  // No box may appear: if dave lacked the conference's id, group or flag, resuming would find him
  // as another call in progress.
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(Sent(), Names{"SET CALL 401 STATUS INPROGRESS"});
}

// The number of members stays at three while one is exchanged, so a change of count cannot give
// the newcomer away. The answer for the slot itself has to make dave a leg.
TEST_F(ConferenceTest, ANewcomerSeenByTheStateRefreshIsALegToo) {
  ConferenceRingsIn();
  Skype("CALL 401 STATUS INPROGRESS");
  // bob's slot is dave's now; the count is not answered yet.
  Answer("GET CALL 401 CONF_PARTICIPANT 1",
         {"CALL 401 CONF_PARTICIPANT 1 dave INCOMING_P2P INPROGRESS Dave Jones"});
  dlg.OnTimer(3);
  EXPECT_EQ(dlg.Book().Call("dave").groupKey, "1");
  EXPECT_EQ(dlg.Book().Call("dave").callId, "401");
  EXPECT_EQ(dlg.Book().Call("dave").displayName, "Dave Jones");
}

TEST_F(ConferenceTest, HoldingTheConferenceStopsItsRefreshAndShowsItHeld) {
  ConferenceRingsIn();
  Skype("CALL 401 STATUS INPROGRESS");
  // If the refresh were not running here, finding it stopped below would prove nothing.
  ASSERT_TRUE(surface.TimerRunning(3));
  dlg.Link()->HoldCall("401");
  Skype("CALL 401 STATUS ONHOLD");
  EXPECT_FALSE(surface.TimerRunning(3));
  EXPECT_EQ(surface.Text(1137), "会議保留中");
  EXPECT_EQ(Buttons(), "1117:off 1053:会議終了(&E):on 1001:保留解除(&I):on 1002::off");
  EXPECT_EQ(EnabledItems({32818, 32819, 32848, 32874}), (Items{32819, 32848, 32874}));
}

// The call was already running when the program attached, so the group is built from answers
// alone, with no ringing or routing notice before it.
TEST_F(ConferenceTest, ConferenceFoundAtAttachBecomesOneGroup) {
  Attach();
  Answer("GET CALL 31 PARTNER_HANDLE", {"CALL 31 PARTNER_HANDLE alice"});
  Answer("GET CALL 31 TYPE", {"CALL 31 TYPE OUTGOING_P2P"});
  Answer("GET CALL 31 CONF_PARTICIPANTS_COUNT", {"CALL 31 CONF_PARTICIPANTS_COUNT 3"});
  Answer("GET CALL 31 CONF_PARTICIPANT 0",
         {"CALL 31 CONF_PARTICIPANT 0 alice OUTGOING_P2P INPROGRESS Alice Liddell"});
  Answer("GET CALL 31 CONF_PARTICIPANT 1",
         {"CALL 31 CONF_PARTICIPANT 1 bob OUTGOING_P2P RINGING Bob Smith"});
  Answer("GET CALL 31 CONF_PARTICIPANT 2",
         {"CALL 31 CONF_PARTICIPANT 2 carol OUTGOING_P2P ONHOLD Carol King"});
  // The listed call sets off the whole chain of questions, so the answers above have to be ready
  // by now.
  Skype("CALLS 31");
  EXPECT_EQ(Sent(), (Names{"GET CALL 31 PARTNER_HANDLE", "GET CALL 31 TYPE",
                           "GET CALL 31 CONF_PARTICIPANTS_COUNT", "GET CALL 31 CONF_PARTICIPANT 0",
                           "GET CALL 31 CONF_PARTICIPANT 1", "GET CALL 31 CONF_PARTICIPANT 2",
                           "GET CALL 31 STATUS"}))
      << "the status of the call is asked once its last participant is known";
  EXPECT_EQ(Members("1"), (Names{"alice", "bob", "carol", "", "", "", "", "", "", ""}));
  EXPECT_EQ(dlg.Book().Group("1").ownerKey, "alice");
  EXPECT_EQ(dlg.Book().Group("1").active, 1);
  // The members' states come from their participant lines, as the call's own STATUS question gets
  // no answer here: INPROGRESS gives 1, RINGING on an outgoing leg 2, and ONHOLD 5.
  EXPECT_EQ(dlg.Book().Call("alice").state, 1);
  EXPECT_EQ(dlg.Book().Call("bob").state, 2);  // ringing at the partner: connecting
  EXPECT_EQ(dlg.Book().Call("carol").state, 5);
  EXPECT_EQ(dlg.Book().NextGroupKey(), "2");
}

}  // namespace
}  // namespace parlino::testing
