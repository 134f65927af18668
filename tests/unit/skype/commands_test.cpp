// The command catalogue: the exact bytes sent and what each operation records before sending,
// attached or not.
#include <optional>

#include "skype_link_fixture.h"

namespace parlino::testing {
namespace {

// One row of the catalogue: an operation, the command it must send and a check of the state it
// leaves in the link. RunCommandCases runs each row on a link of its own, so rows neither depend
// on their order nor see each other's state.
struct CommandCase {
  std::string name;
  std::function<void(SkypeLink&)> operation;
  // Written without the terminating zero byte, which RunCommandCases appends before comparing.
  std::optional<std::string> sent;  // nullopt: nothing may be sent
  // A nullptr in the table makes an empty function, which tests false and is skipped. Otherwise it
  // runs while the command is being sent, or after the operation when nothing may be sent.
  std::function<void(const SkypeLink&)> recorded;
};

const std::vector<std::string> kThree{"alice", "bob", "carol"};

// The table is built on the first call and shared by the attached and the detached run. Its
// lambdas capture nothing, so no state carries over from one run to the next.
const std::vector<CommandCase>& CommandCases() {
  static const std::vector<CommandCase> cases = {
      {"current user", [](SkypeLink& l) { l.RequestCurrentUserHandle(); }, "GET CURRENTUSERHANDLE",
       nullptr},
      {"own status", [](SkypeLink& l) { l.RequestUserStatus(); }, "GET USERSTATUS", nullptr},
      {"set own status", [](SkypeLink& l) { l.SetUserStatus("DND"); }, "SET USERSTATUS DND",
       nullptr},
      {"set empty status", [](SkypeLink& l) { l.SetUserStatus(""); }, std::nullopt, nullptr},
      {"active calls poll", [](SkypeLink& l) { l.SearchActiveCalls(kActiveCallsPollMode); },
       "SEARCH ACTIVECALLS", [](const SkypeLink& l) { EXPECT_EQ(l.activeCallsMode, 1001); }},
      {"ping", [](SkypeLink& l) { l.Ping(); }, "PING",
       [](const SkypeLink& l) { EXPECT_EQ(l.alivePingsAwaited, 0); }},
      {"is Skype alive", [](SkypeLink& l) { l.CheckSkypeAlive(); }, "PING",
       [](const SkypeLink& l) { EXPECT_EQ(l.alivePingsAwaited, 1); }},
      {"friends", [](SkypeLink& l) { l.SearchFriends(); }, "SEARCH FRIENDS",
       [](const SkypeLink& l) { EXPECT_EQ(l.friendSearchPending, 1); }},
      {"online status", [](SkypeLink& l) { l.RequestOnlineStatus("alice"); },
       "GET USER alice ONLINESTATUS", nullptr},
      {"friend full name", [](SkypeLink& l) { l.RequestFriendFullName("alice"); },
       "GET USER alice FULLNAME",
       [](const SkypeLink& l) { EXPECT_EQ(l.searchDetailRequest.active, 0); }},
      {"user search in Japanese", [](SkypeLink& l) { l.SearchUsers("山田 太郎"); },
       "SEARCH USERS \xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E",
       [](const SkypeLink& l) { EXPECT_EQ(l.userSearchPending, 1); }},
      {"search full name", [](SkypeLink& l) { l.RequestSearchFullName("taro1"); },
       "GET USER taro1 FULLNAME",
       [](const SkypeLink& l) {
         // "GET USER ... FULLNAME" is also what a friend's name request sends, and that one leaves
         // this mark at 0. The mark is what tells the two requests apart when the answer comes.
         EXPECT_EQ(l.searchDetailRequest.active, 1);
         EXPECT_EQ(l.searchDetailRequest.text1, "taro1");
         EXPECT_EQ(l.searchDetailRequest.text3, "FULLNAME");
       }},
      {"search country", [](SkypeLink& l) { l.RequestSearchCountry("taro1"); },
       "GET USER taro1 COUNTRY",
       [](const SkypeLink& l) { EXPECT_EQ(l.searchDetailRequest.text3, "COUNTRY"); }},
      {"search city", [](SkypeLink& l) { l.RequestSearchCity("taro1"); }, "GET USER taro1 CITY",
       nullptr},
      {"search language", [](SkypeLink& l) { l.RequestSearchLanguage("taro1"); },
       "GET USER taro1 LANGUAGE", nullptr},
      {"add contact", [](SkypeLink& l) { l.AddContact("taro1"); }, "SET USER taro1 BUDDYSTATUS 2",
       nullptr},
      {"remove contact", [](SkypeLink& l) { l.RemoveContact("taro1"); },
       "SET USER taro1 BUDDYSTATUS 1", nullptr},
      {"user property", [](SkypeLink& l) { l.RequestUserProperty("bob", "HOMEPAGE"); },
       "GET USER bob HOMEPAGE",
       [](const SkypeLink& l) {
         // Requests are kept by property name. Here and in the rows below, at() throws if the
         // entry was not recorded, which fails the test instead of creating an empty mark.
         const RequestMark& r = l.userPropertyRequests.at("HOMEPAGE");
         EXPECT_EQ(r.active, 1);
         EXPECT_EQ(r.text1, "bob");
         EXPECT_EQ(r.text3, "HOMEPAGE");
       }},
      {"own profile value", [](SkypeLink& l) { l.RequestOwnProfile("CITY"); }, "GET PROFILE CITY",
       [](const SkypeLink& l) { EXPECT_EQ(l.profileRequests.at("CITY").active, 1); }},
      {"own profile without property", [](SkypeLink& l) { l.RequestOwnProfile(""); }, std::nullopt,
       [](const SkypeLink& l) { EXPECT_TRUE(l.profileRequests.empty()); }},
      {"set own profile", [](SkypeLink& l) { l.SetOwnProfile("MOOD_TEXT", "休暇中"); },
       "SET PROFILE MOOD_TEXT 休暇中",
       [](const SkypeLink& l) {
         EXPECT_EQ(l.profileUpdates.at("MOOD_TEXT").active, 1);
         // The mark keeps the name of the property, not the new value.
         EXPECT_EQ(l.profileUpdates.at("MOOD_TEXT").text3, "MOOD_TEXT");
       }},
      {"set own profile empty value", [](SkypeLink& l) { l.SetOwnProfile("ABOUT", ""); },
       "SET PROFILE ABOUT ", nullptr},
      {"set own profile without property", [](SkypeLink& l) { l.SetOwnProfile("", "x"); },
       std::nullopt, [](const SkypeLink& l) { EXPECT_TRUE(l.profileUpdates.empty()); }},
      {"call", [](SkypeLink& l) { l.PlaceCall("bob"); }, "CALL bob",
       [](const SkypeLink& l) {
         // The handle is kept because a later ROUTING report carries only the call's number; the
         // last test in this file shows the partner being matched against it.
         EXPECT_EQ(l.pendingCall.active, 1);
         EXPECT_EQ(l.pendingCall.text1, "bob");
       }},
      {"conference of three", [](SkypeLink& l) { l.PlaceConferenceCall(kThree); },
       "CALL alice, bob, carol",
       [](const SkypeLink& l) {
         EXPECT_EQ(l.pendingConference.active, 1);
         // Only the first handle goes into the mark; the number of people called is kept apart as
         // the leg count, here 3, with no leg seen before Skype reports one.
         EXPECT_EQ(l.pendingConference.text1, "alice");
         EXPECT_EQ(l.conferenceActive, 1);
         EXPECT_EQ(l.conferenceLegCount, 3);
         EXPECT_EQ(l.conferenceLegsSeen, 0);
       }},
      {"conference list ends at the first empty handle",
       [](SkypeLink& l) {
         // The empty third entry ends the list, so "dave" after it is neither called nor counted:
         // two legs, not three.
         const std::vector<std::string> handles{"alice", "bob", "", "dave", "", "", "", "", "", ""};
         l.PlaceConferenceCall(handles);
       },
       "CALL alice, bob", [](const SkypeLink& l) { EXPECT_EQ(l.conferenceLegCount, 2); }},
      {"conference reads ten handles at most",
       [](SkypeLink& l) {
         std::vector<std::string> handles;
         // Eleven handles, u0 to u10, are offered; u10 must be missing from the command and from
         // the count.
         for (int i = 0; i < 11; ++i)
           handles.push_back("u" + std::to_string(i));
         l.PlaceConferenceCall(handles);
       },
       "CALL u0, u1, u2, u3, u4, u5, u6, u7, u8, u9",
       [](const SkypeLink& l) { EXPECT_EQ(l.conferenceLegCount, 10); }},
      {"hang up", [](SkypeLink& l) { l.EndCall("12", 0); }, "SET CALL 12 STATUS FINISHED",
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").purpose, 0); }},
      {"refuse", [](SkypeLink& l) { l.EndCall("12", purpose::kRefusedMarker); },
       "SET CALL 12 STATUS FINISHED",
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").purpose, 9001); }},
      {"hold", [](SkypeLink& l) { l.HoldCall("12"); }, "SET CALL 12 STATUS ONHOLD",
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").purpose, 1001); }},
      {"resume", [](SkypeLink& l) { l.ResumeCall("12"); }, "SET CALL 12 STATUS INPROGRESS",
       [](const SkypeLink& l) { EXPECT_TRUE(l.calls.empty()); }},
      {"call status", [](SkypeLink& l) { l.RequestCallStatus("12"); }, "GET CALL 12 STATUS",
       nullptr},
      {"partner handle", [](SkypeLink& l) { l.RequestPartnerHandle("12", 1203); },
       "GET CALL 12 PARTNER_HANDLE",
       [](const SkypeLink& l) {
         // The handle question has a slot of its own, so asking it leaves the call's general
         // purpose untouched at 0, whereas the display name, type and participant questions below
         // write to that purpose.
         EXPECT_EQ(l.calls.at("12").handlePurpose, 1203);
         EXPECT_EQ(l.calls.at("12").purpose, 0);
       }},
      {"display name", [](SkypeLink& l) { l.RequestPartnerDisplayName("12", 1302); },
       "GET CALL 12 PARTNER_DISPNAME",
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").purpose, 1302); }},
      {"type", [](SkypeLink& l) { l.RequestCallType("12", 1402); }, "GET CALL 12 TYPE",
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").purpose, 1402); }},
      {"participant count", [](SkypeLink& l) { l.RequestParticipantCount("12", 1503); },
       "GET CALL 12 CONF_PARTICIPANTS_COUNT",
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").purpose, 1503); }},
      {"participant", [](SkypeLink& l) { l.RequestParticipant("12", 3, 1601); },
       "GET CALL 12 CONF_PARTICIPANT 3",
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").purpose, 1601); }},
      {"conference id", [](SkypeLink& l) { l.RequestConferenceId("12", 1801); },
       "GET CALL 12 CONF_ID",
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").purpose, 1801); }},
      {"video status", [](SkypeLink& l) { l.RequestVideoStatus("12", 1701); },
       "GET CALL 12 VIDEO_STATUS",
       [](const SkypeLink& l) { EXPECT_EQ(l.calls.at("12").purpose, 1701); }},
      {"start video", [](SkypeLink& l) { l.StartVideo("12"); }, "ALTER CALL 12 START_VIDEO_SEND",
       nullptr},
      {"stop video", [](SkypeLink& l) { l.StopVideo("12"); }, "ALTER CALL 12 STOP_VIDEO_SEND",
       nullptr},
      {"create chat", [](SkypeLink& l) { l.CreateChat("bob"); }, "CHAT CREATE bob", nullptr},
      {"chat message", [](SkypeLink& l) { l.SendChatMessage("#bob/$alice;1", "こんにちは 世界"); },
       "CHATMESSAGE #bob/$alice;1 こんにちは 世界", nullptr},
      {"message chat name", [](SkypeLink& l) { l.RequestMessageChatName("4711"); },
       "GET CHATMESSAGE 4711 CHATNAME", nullptr},
      {"message sender", [](SkypeLink& l) { l.RequestMessageSender("4711"); },
       "GET CHATMESSAGE 4711 FROM_HANDLE", nullptr},
      {"message timestamp", [](SkypeLink& l) { l.RequestMessageTimestamp("4711"); },
       "GET CHATMESSAGE 4711 TIMESTAMP", nullptr},
      {"message body", [](SkypeLink& l) { l.RequestMessageBody("4711"); },
       "GET CHATMESSAGE 4711 BODY", nullptr},
      {"file transfer", [](SkypeLink& l) { l.OpenFileTransfer("bob"); }, "OPEN FILETRANSFER bob",
       nullptr},
  };
  return cases;
}

void RunCommandCases(bool attached) {
  for (const CommandCase& c : CommandCases()) {
    // Tags each failure, including those raised inside a row's recorded check, with the row's name
    // and the mode.
    SCOPED_TRACE(c.name + (attached ? " (attached)" : " (detached)"));
    // The fakes are declared before the link so that they are destroyed after it. New ones for
    // each row mean that the sent list and the files start empty.
    FakeSkypeTransport transport;
    FakeSystemServices system;
    SkypeLink link(transport, system, nullptr, kOwner, 0);
    // Without this step the link has no Skype window, and the command is expected to go out with
    // target 0.
    if (attached)
      link.OnAttachStatus(0, kSkypeWindow);
    // What the reply needs must be recorded when the command leaves: Skype may answer inside
    // the send.
    int checkedWhileSending = 0;
    transport.onSend = [&](const FakeSkypeTransport::Sent&) {
      // Counts the sends seen by this callback. Without the count, a callback that never ran would
      // skip the recorded check unnoticed.
      ++checkedWhileSending;
      if (c.recorded)
        c.recorded(link);
    };
    c.operation(link);
    // With nothing sent the callback never runs, so the recorded check is made here, after the
    // operation. No debug log may appear either.
    if (!c.sent) {
      EXPECT_TRUE(transport.sent.empty());
      EXPECT_EQ(system.files.count("debug.log"), 0u);
      if (c.recorded)
        c.recorded(link);
      // The checks below dereference the expected command, which this row does not have.
      continue;
    }
    // ASSERT leaves the function on failure, since sent[0] may not exist; the remaining rows are
    // then not run. The list is not cleared after attaching, so attaching itself must send
    // nothing.
    ASSERT_EQ(transport.sent.size(), 1u);
    // The terminating zero byte is part of the message: "PING" goes out as five bytes.
    EXPECT_EQ(transport.sent[0].bytes, *c.sent + '\0');
    EXPECT_EQ(transport.sent[0].target, attached ? kSkypeWindow : 0u);
    EXPECT_EQ(transport.sent[0].owner, kOwner);
    EXPECT_EQ(checkedWhileSending, 1);
  }
}

TEST(Commands, SendExactBytesAndRecordBeforeSending) {
  RunCommandCases(true);
}

// Being detached neither suppresses a command nor changes what is recorded; only the target
// differs.
TEST(Commands, RecordTheSameWhenSkypeIsNotAttached) {
  RunCommandCases(false);
}

// Skype may report the new call's ROUTING from inside the CALL command's send.
TEST_F(SkypeLinkTest, RoutingAnsweredInsideTheCallCommandRegistersTheCall) {
  Attach();
  SkypeEvent inside;
  // The prefix limits the simulated answer to the call itself. The later "GET CALL 12
  // PARTNER_HANDLE" starts with GET and so does not trigger a second ROUTING.
  transport.onSend = [&](const FakeSkypeTransport::Sent& sent) {
    if (sent.bytes.starts_with("CALL "))
      inside = Receive("CALL 12 STATUS ROUTING");
  };
  link.PlaceCall("bob");
  // ROUTING names call 12 but not whom it reaches, so it cannot yet be tied to the pending call to
  // bob, which has to stay active.
  EXPECT_EQ(inside, Ev(skype_event::kCallFoundRunning, "", "12")) << "its partner decides";
  EXPECT_EQ(link.pendingCall.active, 1);
  link.RequestPartnerHandle("12", purpose::kStartPartner);
  // The answer "bob" equals the handle recorded by PlaceCall, so call 12 is now reported as the
  // outgoing one and the pending mark is cleared.
  EXPECT_EQ(Receive("CALL 12 PARTNER_HANDLE bob"), Ev(skype_event::kOutgoingRouting, "bob", "12"));
  EXPECT_EQ(link.pendingCall.active, 0);
}

}  // namespace
}  // namespace parlino::testing
