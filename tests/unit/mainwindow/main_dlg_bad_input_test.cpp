// Skype texts that do not fit: unknown calls, participant numbers beyond the ten slots, counts
// that are no numbers, more running calls than activeCallIds holds.
#include <string>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

using Names = std::vector<std::string>;

class BadInputTest : public MainDlgTest {
 protected:
  void SetUp() override { StartAttached(); }
};

TEST_F(BadInputTest, RepliesAboutUnknownCallsChangeNothing) {
  struct Case {
    std::function<void(SkypeLink&)> ask;  // the request whose purpose the reply's code follows
    std::string reply;
  };
  const std::vector<Case> cases = {
      {[](SkypeLink& l) { l.RequestCallType("999", 1401); }, "CALL 999 TYPE INCOMING_P2P"},
      {[](SkypeLink& l) { l.RequestParticipantCount("999", 1503); },
       "CALL 999 CONF_PARTICIPANTS_COUNT 3"},
      {[](SkypeLink& l) { l.RequestPartnerDisplayName("999", 1303); },
       "CALL 999 PARTNER_DISPNAME Somebody"},
      {[](SkypeLink& l) { l.RequestVideoStatus("999", 1701); }, "CALL 999 VIDEO_STATUS VIDEO_NONE"},
      {[](SkypeLink& l) { l.RequestParticipantCount("999", 0); },
       "CALL 999 CONF_PARTICIPANTS_COUNT 2"},
      {[](SkypeLink& l) { l.RequestParticipant("999", 1, 1601); },
       "CALL 999 CONF_PARTICIPANT 1 bob INCOMING_P2P INPROGRESS Bob"},
      {[](SkypeLink& l) { l.RequestParticipant("999", 1, 1604); },
       "CALL 999 CONF_PARTICIPANT 1 bob INCOMING_P2P INPROGRESS Bob"},
      {[](SkypeLink& l) { l.RequestParticipant("999", 2, 1602); },
       "CALL 999 CONF_PARTICIPANT 2 bob INCOMING_P2P RINGING Bob"},
  };
  for (const Case& c : cases) {
    c.ask(*dlg.Link());
    Clear();
    const CallTable before = dlg.Book().Calls();
    const std::size_t groups = dlg.Book().Groups().size();
    Skype(c.reply);
    EXPECT_TRUE(Sent().empty()) << c.reply;
    EXPECT_TRUE(factory.TakeCalls().empty()) << c.reply;
    // A participant reply names a participant (whose entry appears) but no group takes it.
    for (const auto& [key, entry] : dlg.Book().Calls()) {
      if (before.count(key) != 0) {
        EXPECT_EQ(entry.state, before.at(key).state) << c.reply << " " << key;
      }
    }
    EXPECT_EQ(dlg.Book().Groups().size(), groups) << c.reply;
    EXPECT_EQ(dlg.Book().NextGroupKey(), "1") << c.reply;
  }
}

TEST_F(BadInputTest, ParticipantNumbersOutsideTheTenSlotsAreIgnored) {
  // A conference ringing in whose count says 12: ten slots are asked for.
  Skype({"CALL 401 STATUS RINGING", "CALL 401 TYPE INCOMING_P2P", "CALL 401 PARTNER_HANDLE alice"});
  dlg.OnTimer(20);
  Sent();
  Skype("CALL 401 CONF_PARTICIPANTS_COUNT 12");
  const Names asked = Sent();
  ASSERT_EQ(asked.size(), 10u);
  EXPECT_EQ(asked.back(), "GET CALL 401 CONF_PARTICIPANT 9");
  EXPECT_EQ(dlg.Book().Call("alice").participantCount, 12);

  for (const std::string index : {"10", "-1", "x", "", "99999999999"}) {
    Skype("CALL 401 CONF_PARTICIPANT " + index + " mallory INCOMING_P2P INPROGRESS M");
    EXPECT_EQ(dlg.Book().Calls().count("mallory"), 0u) << index;
  }
  EXPECT_TRUE(dlg.Book().Groups().empty());

  // Slots 0 to 9 fill the group; the tenth reply completes it.
  for (int k = 0; k < 10; ++k) {
    const std::string name = k == 0 ? "alice" : "p" + std::to_string(k);
    Skype("CALL 401 CONF_PARTICIPANT " + std::to_string(k) + " " + name +
          " INCOMING_P2P INPROGRESS " + name);
  }
  const CallGroup& group = dlg.BookForTests().OpenGroup("1");
  EXPECT_EQ(group.memberCount, 10);
  EXPECT_EQ(group.members[9], "p9");
  EXPECT_EQ(dlg.Book().Call("alice").participants[9], "p8");  // slot 9 has no room there
  EXPECT_EQ(dlg.Book().Call("alice").state, 10);
  EXPECT_EQ(factory.TakeCalls(), Names{"incomingCalls.Present"});
}

TEST_F(BadInputTest, CountsThatAreNoNumbersAreDroppedAndSmallCountsMeanOneCaller) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"abc", {}},
      {"-5", {}},
      {"", {}},
      {"0", {"GET CALL 201 PARTNER_DISPNAME"}},
      {"1", {"GET CALL 201 PARTNER_DISPNAME"}}};
  // The count is asked about a call that rings here.
  CallRecord& ringing = dlg.Link()->calls["201"];
  ringing.callId = "201";
  ringing.status = call_status::kRingingIn;
  for (const auto& [count, commands] : cases) {
    dlg.Link()->RequestParticipantCount("201", 1502);
    Sent();
    Skype("CALL 201 CONF_PARTICIPANTS_COUNT " + count);
    EXPECT_EQ(Sent(), commands) << count;
  }
  // The refresh's count: a count that is no number leaves the conference as it was.
  dlg.BookForTests().Open("alice").callId = "401";
  dlg.BookForTests().Open("alice").groupKey = "1";
  dlg.BookForTests().OpenGroup("1").ownerKey = "alice";
  dlg.BookForTests().Open("alice").participantCount = 3;
  dlg.Link()->calls["401"].status = 1;
  for (const std::string count : {"-4", "3x"}) {
    dlg.Link()->RequestParticipantCount("401", 0);
    Sent();
    Skype("CALL 401 CONF_PARTICIPANTS_COUNT " + count);
    EXPECT_TRUE(Sent().empty()) << count;
    EXPECT_EQ(dlg.Book().Call("alice").participantCount, 3) << count;
  }
}

TEST_F(BadInputTest, MoreThanAHundredRunningCallsFillTheHundredSlots) {
  std::string list = "CALLS ";
  for (int id = 1; id <= 150; ++id)
    list += (id == 1 ? "" : ", ") + std::to_string(id);
  Skype(list);
  const Names asked = Sent();
  ASSERT_EQ(asked.size(), 100u);
  EXPECT_EQ(asked.front(), "GET CALL 1 PARTNER_HANDLE");
  EXPECT_EQ(asked.back(), "GET CALL 100 PARTNER_HANDLE");
  EXPECT_EQ(dlg.activeCallIds[99], "100");

  // A shorter list later leaves no ids of the longer one behind; empty pieces are no ids.
  Skype("CALLS 7,, 8 ,");
  EXPECT_EQ(Sent(), (Names{"GET CALL 7 PARTNER_HANDLE", "GET CALL 8 PARTNER_HANDLE"}));
  EXPECT_EQ(dlg.activeCallIds[1], "8");
  EXPECT_EQ(dlg.activeCallIds[2], "");
}

TEST_F(BadInputTest, AConferenceGroupWithAllSlotsTakenTakesNoEleventhLeg) {
  for (int leg = 0; leg < 11; ++leg) {
    const std::string id = std::to_string(50 + leg);
    const std::string name = "m" + std::to_string(leg);
    dlg.BookForTests().Open(name).callId = id;
    dlg.Link()->RequestConferenceId(id, 1801);
    dlg.Link()->calls[id].status = -1;
    Skype("CALL " + id + " CONF_ID 77");
  }
  const CallGroup& group = dlg.BookForTests().OpenGroup("C77");
  EXPECT_EQ(group.memberCount, 10);
  EXPECT_EQ(group.members[9], "m9");
  EXPECT_EQ(dlg.Book().Call("m10").groupKey, "");  // no leg slot, no group
}

TEST_F(BadInputTest, LongAndBrokenTextsFromSkypeAreTakenWithoutHarm) {
  const std::string longName(5000, 'n');
  dlg.Link()->PlaceCall(longName);
  SkypeRoutes("101", longName);
  EXPECT_EQ(dlg.currentPartner, longName);
  Skype(std::string("CALL 101 STATUS \xFF\xFE"));
  Skype("MESSAGE 9 BODY");
  Skype("CALL  STATUS FINISHED");
  EXPECT_TRUE(Receive(kSkypeWindow, ""));
  // The call goes on as before.
  EXPECT_EQ(dlg.Book().Call(longName).state, 2);
  Skype("CALL 101 STATUS FINISHED");
  EXPECT_EQ(dlg.Book().Call(longName).callId, "0");
  EXPECT_EQ(surface.Text(1137), "通話終了");
}

}  // namespace
}  // namespace parlino::testing
