// The main window against the Skype side of calls recorded against a real Skype
// (tests/unit/data/recorded): every text Skype sent reaches the window in the recorded order;
// the recorded client's commands are the user's actions where Parlino sends the same command
// (placing, ending, answering, refusing a call), and otherwise questions of that client, whose
// answers Parlino never sees. Parlino's own questions are answered as Skype answers them.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "mainwindow/main_dlg_test_fixture.h"
#include "recorded/recorded_transcript.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;
using Actions = std::map<std::string, std::function<void()>>;

constexpr int kCallButton = 1053;
constexpr int kCallStatus = 1137;
constexpr int kParticipantCountDelayTimer = 20;

class RecordedCallsTest : public MainDlgTest {
 protected:
  void SetUp() override {
    StartAttached();
    SkypeLink& link = *dlg.Link();
    link.friendList = {"bob", "echo123"};
    link.friends["bob"] = Contact("Bob Builder", "ONLINE");
    link.friends["echo123"] = Contact("Echo / Sound Test Service", "ONLINE");
  }

  // Plays the recorded Skype side of file; actions runs the user's action for each recorded
  // command that is one, which must make Parlino send that command. Returns what was spoken.
  Texts Play(const std::string& file, const Actions& actions) {
    const recorded::Transcript transcript =
        recorded::Load(test_paths::TestDataDir() / "recorded" / (file + ".txt"));
    EXPECT_EQ(transcript.error, "");
    std::vector<std::string> unseenAnswers;  // starts of answers to the recorded client alone
    Texts spoken;
    for (const recorded::Line& line : transcript.lines) {
      SCOPED_TRACE(file + ":" + std::to_string(line.number) + ": " + line.text);
      if (line.fromClient) {
        const auto action = actions.find(line.text);
        if (action == actions.end()) {
          unseenAnswers.push_back(AnswerStart(line.text));
          continue;
        }
        action->second();
        const Texts sent = Sent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), line.text), 1)
            << ::testing::PrintToString(sent);
        continue;
      }
      const auto unseen =
          std::find_if(unseenAnswers.begin(), unseenAnswers.end(),
                       [&](const std::string& start) { return line.text.starts_with(start); });
      if (unseen != unseenAnswers.end()) {
        unseenAnswers.erase(unseen);
        continue;
      }
      Skype(line.text);
      dlg.OnTimer(kParticipantCountDelayTimer);  // as time passes between Skype's texts
      for (std::string& text : Spoken())
        spoken.push_back(std::move(text));
    }
    EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
    return spoken;
  }

  // How Skype's answer to a command of the recorded client begins.
  static std::string AnswerStart(const std::string& command) {
    if (command == "SEARCH FRIENDS")
      return "USERS ";
    if (command.starts_with("GET "))
      return command.substr(4) + " ";
    return command;
  }

  // Skype answers Parlino's questions about the incoming call id from bob.
  void SkypeKnowsBobsCall(const std::string& id) {
    Answer("GET CALL " + id + " TYPE", {"CALL " + id + " TYPE INCOMING_P2P"});
    Answer("GET CALL " + id + " PARTNER_HANDLE", {"CALL " + id + " PARTNER_HANDLE bob"});
    Answer("GET CALL " + id + " CONF_PARTICIPANTS_COUNT",
           {"CALL " + id + " CONF_PARTICIPANTS_COUNT 1"});
    Answer("GET CALL " + id + " PARTNER_DISPNAME",
           {"CALL " + id + " PARTNER_DISPNAME Bob Builder"});
  }

  void PressCallButton() { dlg.OnCommand(kCallButton, false); }
};

TEST_F(RecordedCallsTest, AnOutgoingCallHungUpIsToldOnceThroughRepeatedNotices) {
  ChoosePartner("echo123");
  AnswerPartner("8345", "echo123");  // as Skype later answers the recorded client
  const Texts spoken = Play("f_outgoing_call_hung_up",
                            {
                                {"CALL echo123", [&] { PressCallButton(); }},
                                {"SET CALL 8345 STATUS FINISHED", [&] { PressCallButton(); }},
                            });
  EXPECT_EQ(spoken, (Texts{"呼び出しています", "Echo / Sound Test Serviceさんと通話中です",
                           "通話が終了しました"}));
  EXPECT_EQ(surface.Text(kCallStatus), "通話終了");
  EXPECT_EQ(surface.Text(kCallButton), "通話開始(&G)");
  EXPECT_EQ(dlg.currentPartner, "echo123");
}

TEST_F(RecordedCallsTest, ACallToAnOfflineUserFailsAndTheNextGoesOut) {
  ChoosePartner("bob");
  AnswerPartner("216", "bob");
  const Texts spoken =
      Play("i_outgoing_call_fails_offline", {{"CALL bob", [&] { PressCallButton(); }}});
  EXPECT_EQ(spoken, Texts{"呼び出しに失敗しました"});
  EXPECT_EQ(surface.Text(kCallStatus), "呼び出し失敗");
  EXPECT_EQ(surface.Text(kCallButton), "通話開始(&G)");
  EXPECT_EQ(Sent(), Texts{"GET CALL 216 PARTNER_HANDLE"}) << "asked as UNPLACED came";
  PressCallButton();
  EXPECT_EQ(Sent(), Texts{"CALL bob"});
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(RecordedCallsTest, AnOutgoingCallCancelledWhileItRingsEnds) {
  ChoosePartner("bob");
  AnswerPartner("178", "bob");  // as Skype answers the recorded client
  const Texts spoken = Play("j_outgoing_call_cancelled_while_ringing",
                            {{"CALL bob", [&] { PressCallButton(); }},
                             {"SET CALL 178 STATUS FINISHED", [&] { PressCallButton(); }}});
  EXPECT_EQ(spoken, (Texts{"呼び出しています", "通話が終了しました"}));
  EXPECT_EQ(surface.Text(kCallStatus), "通話終了");
  EXPECT_EQ(surface.Text(kCallButton), "通話開始(&G)");
}

TEST_F(RecordedCallsTest, AnIncomingCallIsPresentedAndAnswered) {
  SkypeKnowsBobsCall("208");
  const Texts spoken =
      Play("k_incoming_call_answered", {{"SET CALL 208 STATUS INPROGRESS", [&] {
                                           dlg.Link()->ResumeCall("208");  // as the list answers
                                         }}});
  EXPECT_EQ(spoken, (Texts{"Bob Builderさんから着信です", "Bob Builderさんと通話中です"}));
  EXPECT_EQ(dlg.currentPartner, "bob");
  EXPECT_EQ(surface.Text(kCallStatus), "通話中");
  EXPECT_EQ(surface.Text(kCallButton), "通話終了(&E)");
}

TEST_F(RecordedCallsTest, AnIncomingCallRefusedHereIsToldAsRefusedHere) {
  SkypeKnowsBobsCall("212");
  const Texts spoken =
      Play("k_incoming_call_refused", {{"SET CALL 212 STATUS FINISHED", [&] {
                                          dlg.Link()->EndCall("212", 9001);  // as the list refuses
                                        }}});
  EXPECT_EQ(spoken,
            (Texts{"Bob Builderさんから着信です", "Bob Builder からの着信を応答拒否しました。"}));
}

}  // namespace
}  // namespace parlino::testing
