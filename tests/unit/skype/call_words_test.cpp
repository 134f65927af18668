// The parsers of Skype's call vocabularies: every word Skype sends, in any protocol, reads as its
// value; a word in other letters, a word that only begins like one, an empty value and an unknown
// word read as the explicit "other"; words after the first are ignored.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "skype/call_status_word.h"
#include "skype/call_type.h"
#include "skype/skype_vocabulary.h"
#include "skype/video_state.h"

namespace parlino {
namespace {

// One table row: a word as Skype would send it and the value it must read as. It stays a plain
// aggregate so that the tables can be written as nested braces, and the view is enough because the
// rows are built from string literals, which outlive the test.
template <typename Value>
struct WordCase {
  std::string_view text;
  Value expected;
};

// The row type cannot be deduced from a braced list, so each caller names Value, while Read is
// deduced from the parser passed in.
template <typename Value, typename Read>
void ExpectWords(const std::vector<WordCase<Value>>& cases, Read read) {
  // EXPECT lets the loop go on after a mismatch, so one run reports each misread word. The quotes
  // make an empty word or a leading space visible in the message.
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(read(text), expected) << '"' << text << '"';
}

// Each test opens its own enum inside its body because the enums share names such as kOther. The
// first word must match whole: "OUTGOING_PSTN +81312345678" still reads as kOutgoingPstn, whereas
// "INCOMING_P2PX" and " INCOMING_P2P" with its leading space read as kOther.
TEST(CallWords, CallTypes) {
  using enum CallType;
  ExpectWords<CallType>({{"INCOMING_P2P", kIncomingP2p},
                         {"OUTGOING_P2P", kOutgoingP2p},
                         {"INCOMING_PSTN", kIncomingPstn},
                         {"OUTGOING_PSTN", kOutgoingPstn},
                         {"OUTGOING_PSTN +81312345678", kOutgoingPstn},
                         {"UNKNOWN", kOther},
                         {"VIDEO_P2P", kOther},
                         {"incoming_p2p", kOther},
                         {"INCOMING", kOther},
                         {"INCOMING_P2PX", kOther},
                         {" INCOMING_P2P", kOther},
                         {"", kOther}},
                        ReadCallType);
  EXPECT_TRUE(IsIncoming(kIncomingP2p) && IsIncoming(kIncomingPstn));
  EXPECT_TRUE(IsOutgoing(kOutgoingP2p) && IsOutgoing(kOutgoingPstn));
  // Neither direction may be inferred from the absence of the other: a type not yet reported and
  // an unknown one answer false to both questions.
  for (const CallType neither : {kNotReported, kOther})
    EXPECT_FALSE(IsIncoming(neither) || IsOutgoing(neither));
  EXPECT_FALSE(IsIncoming(kOutgoingPstn) || IsOutgoing(kIncomingPstn));
}

// The protocol word is RECV although the value is spelled kReceiveEnabled, so
// "VIDEO_RECEIVE_ENABLED" has to read as kOther. NOT_AVAILABLE belongs to the stream vocabulary
// and is unknown here.
TEST(CallWords, CallVideo) {
  using enum CallVideo;
  ExpectWords<CallVideo>({{"VIDEO_NONE", kNone},
                          {"VIDEO_SEND_ENABLED", kSendEnabled},
                          {"VIDEO_RECV_ENABLED", kReceiveEnabled},
                          {"VIDEO_BOTH_ENABLED", kBothEnabled},
                          {"VIDEO_BOTH_ENABLED later", kBothEnabled},
                          {"NOT_AVAILABLE", kOther},
                          {"UNKNOWN", kOther},
                          {"video_both_enabled", kOther},
                          {"VIDEO_RECEIVE_ENABLED", kOther},
                          {"", kOther}},
                         ReadCallVideo);
  EXPECT_TRUE(CanSendVideo(kSendEnabled));
  EXPECT_TRUE(CanSendVideo(kBothEnabled));
  // Receiving alone does not count as being able to send, and an unknown word is taken as unable.
  for (const CallVideo cannot : {kNone, kReceiveEnabled, kOther})
    EXPECT_FALSE(CanSendVideo(cannot));
}

// NOT_AVAILABLE has a value of its own here, unlike in the call video vocabulary. "AVAILABLE_SOON"
// guards against matching by prefix.
TEST(CallWords, VideoStreams) {
  using enum VideoStream;
  ExpectWords<VideoStream>({{"NOT_AVAILABLE", kNotAvailable},
                            {"AVAILABLE", kAvailable},
                            {"STARTING", kStarting},
                            {"REJECTED", kRejected},
                            {"RUNNING", kRunning},
                            {"STOPPING", kStopping},
                            {"PAUSED", kPaused},
                            {"RUNNING 1", kRunning},
                            {"UNKNOWN", kOther},
                            {"running", kOther},
                            {"AVAILABLE_SOON", kOther},
                            {"", kOther}},
                           ReadVideoStream);
}

// Several words share one value: CANCELLED, VM_SENT and VM_CANCELLED read as kFinished, and
// VM_FAILED as kFailed.
TEST(CallWords, CallStatuses) {
  using enum CallStatusWord;
  ExpectWords<CallStatusWord>({{"UNPLACED", kUnplaced},
                               {"ROUTING", kRouting},
                               {"RINGING", kRinging},
                               {"INPROGRESS", kInProgress},
                               {"ONHOLD", kOnHold},
                               {"LOCALHOLD", kLocalHold},
                               {"REMOTEHOLD", kRemoteHold},
                               {"FINISHED", kFinished},
                               {"CANCELLED", kFinished},
                               {"VM_SENT", kFinished},
                               {"VM_CANCELLED", kFinished},
                               {"FAILED", kFailed},
                               {"VM_FAILED", kFailed},
                               {"REFUSED", kRefused},
                               {"MISSED", kMissed},
                               {"BUSY", kBusy},
                               {"RINGING again", kRinging},
                               {"EARLYMEDIA", kOther},
                               {"TRANSFERRING", kOther},
                               {"WAITING_REDIAL_COMMAND", kOther},
                               {"VM_RECORDING", kOther},
                               {"finished", kOther},
                               {"", kOther}},
                              ReadCallStatusWord);
  // This check takes the raw word, not the parsed value. The nine endings are the words that read
  // above as kFinished, kFailed, kRefused, kMissed or kBusy, so the two lists have to change
  // together.
  for (const std::string_view ending : {"FINISHED", "CANCELLED", "FAILED", "REFUSED", "MISSED",
                                        "BUSY", "VM_SENT", "VM_FAILED", "VM_CANCELLED"})
    EXPECT_TRUE(IsFinalStatusWord(ending)) << ending;
  // EARLYMEDIA and VM_RECORDING read as kOther above, so an unknown status must not be taken for
  // the end of a call.
  for (const std::string_view going : {"UNPLACED", "ROUTING", "RINGING", "INPROGRESS", "ONHOLD",
                                       "LOCALHOLD", "REMOTEHOLD", "EARLYMEDIA", "VM_RECORDING"})
    EXPECT_FALSE(IsFinalStatusWord(going)) << going;
}

}  // namespace
}  // namespace parlino
