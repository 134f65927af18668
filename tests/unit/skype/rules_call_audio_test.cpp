// The microphone and the keypad: MUTE ON/OFF as answer and as notice, the echo of a keypad tone
// (transcript G), and the refusals of both, inside the send and after it.
#include <string>
#include <vector>

#include "rule_case.h"
#include "skype/reply_rules.h"

namespace parlino::testing {

// Builds the rows once, on the first call, and hands out a reference that stays valid, since the
// chain test reads the same table to see which codes and rules are reached. Refusal rows carry
// rule 0 even where they yield an event.
const std::vector<RuleCase>& CallAudioRuleCases() {
  using namespace skype_event;
  const auto muteAsked = [](SkypeLink& l) { l.muteAnswersAwaited = 1; };
  // Two tones of one call, oldest first: the echo row must take out # from behind 7, the refusal
  // row must take 7 from the front.
  const auto tonesSent = [](SkypeLink& l) { l.dtmfAwaited = {{"32493", "7"}, {"32493", "#"}}; };
  static const std::vector<RuleCase> cases = {
      {"microphone off, answered", muteAsked, "MUTE ON", Ev(kMuteState, "answer", "", "ON"), 38,
       [](const SkypeLink& l) { EXPECT_EQ(l.muteAnswersAwaited, 0); }},
      {"microphone on, switched in Skype's window", nullptr, "MUTE OFF",
       Ev(kMuteState, "", "", "OFF"), 38,
       [](const SkypeLink& l) { EXPECT_EQ(l.muteAnswersAwaited, 0); }},
      {"another mute word is no state", nullptr, "MUTE MAYBE", Ev(0), 0, nullptr},
      {"a tone echoed whole", tonesSent, "SET CALL 32493 DTMF #", Ev(kDtmfEchoed, "", "32493", "#"),
       39,
       [](const SkypeLink& l) {
         // The size is asserted first, because indexing an empty container would be undefined.
         // What is left is 7, as the echo named #.
         ASSERT_EQ(l.dtmfAwaited.size(), 1u);
         EXPECT_EQ(l.dtmfAwaited[0].key, "7");
       }},
      {"an echo nobody waits for", nullptr, "SET CALL 9 DTMF 1", Ev(kDtmfEchoed, "", "9", "1"), 39,
       nullptr},
      {"another SET CALL echo", nullptr, "SET CALL 9 STATUS ONHOLD", Ev(0), 0, nullptr},
      // Later refusals: the oldest command waited for, unless Skype names another command.
      {"mute refused later", muteAsked, "ERROR 18 SET: invalid WHAT",
       Ev(kMuteRefused, "", "", "SET: invalid WHAT"), 0,
       [](const SkypeLink& l) { EXPECT_EQ(l.muteAnswersAwaited, 0); }},
      {"a refusal of another command is not mute's", muteAsked, "ERROR 7 GET: invalid WHAT", Ev(0),
       0, [](const SkypeLink& l) { EXPECT_EQ(l.muteAnswersAwaited, 1); }},
      {"tone refused later: the oldest", tonesSent, "ERROR 11 Invalid call id",
       Ev(kDtmfRefused, "7", "32493", "Invalid call id"), 0,
       [](const SkypeLink& l) { EXPECT_EQ(l.dtmfAwaited.size(), 1u); }},
      {"a refusal while nothing waits", nullptr, "ERROR 11 Invalid call id", Ev(0), 0, nullptr},
  };
  return cases;
}

namespace {

using namespace skype_event;

TEST(CallAudioRules, Table) {
  RunRuleCases(CallAudioRuleCases());
}

class CallAudioTest : public SkypeAnswersInsideTheSendTest {};

// The commands as Skype takes them, and a refusal inside the send matched to its own command.
TEST_F(CallAudioTest, CommandsAndRefusalsInsideTheSend) {
  // Answers are laid out by command text before anything is sent, as each one arrives during its
  // own send.
  replies["SET MUTE ON"] = "MUTE ON";
  replies["SET CALL 12 DTMF *"] = "SET CALL 12 DTMF *";
  // This refusal names neither call nor key; that it belongs to tone 5 of call 12 follows from the
  // send it arrives in.
  replies["SET CALL 12 DTMF 5"] = "ERROR 21 Unknown/disallowed call prop";
  replies["SET MUTE OFF"] = "ERROR 2 Invalid command";
  link.SetMute(true);
  link.SendDtmf("12", '*');
  link.SendDtmf("12", '5');
  link.SetMute(false);
  EXPECT_EQ(transport.Commands(), (std::vector<std::string>{"SET MUTE ON", "SET CALL 12 DTMF *",
                                                            "SET CALL 12 DTMF 5", "SET MUTE OFF"}));
  // Events come in command order, and a refusal's text is passed on without ERROR and its number.
  EXPECT_EQ(decoded,
            (std::vector<SkypeEvent>{Ev(kMuteState, "answer", "", "ON"),
                                     Ev(kDtmfEchoed, "", "12", "*"),
                                     Ev(kDtmfRefused, "5", "12", "Unknown/disallowed call prop"),
                                     Ev(kMuteRefused, "", "", "Invalid command")}));
  // Answers and refusals both end the wait, so no leftover entry could claim a later ERROR.
  EXPECT_TRUE(link.dtmfAwaited.empty());
  EXPECT_EQ(link.muteAnswersAwaited, 0);
}

}  // namespace
}  // namespace parlino::testing
