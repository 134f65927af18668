#pragma once

#include <string_view>

namespace parlino {

// The words of "CALL <id> VIDEO_STATUS <word>", read once: which ways video may flow in the call.
enum class CallVideo {
  kNone,            // VIDEO_NONE
  kSendEnabled,     // VIDEO_SEND_ENABLED
  kReceiveEnabled,  // VIDEO_RECV_ENABLED
  kBothEnabled,     // VIDEO_BOTH_ENABLED
  kOther,           // any word this program does not know
};

// The words of "CALL <id> VIDEO_SEND_STATUS <word>" and VIDEO_RECEIVE_STATUS, read once: where
// the video of one direction stands.
enum class VideoStream {
  kNotAvailable,
  kAvailable,  // may be started; also what a stopped stream returns to
  kStarting,
  kRejected,
  kRunning,
  kStopping,
  kPaused,
  kOther,  // any word this program does not know
};

// The state of a value (its first word; the rest is ignored).
CallVideo ReadCallVideo(std::string_view status);
VideoStream ReadVideoStream(std::string_view status);

// Whether the call lets this side send video.
constexpr bool CanSendVideo(CallVideo video) {
  return video == CallVideo::kSendEnabled || video == CallVideo::kBothEnabled;
}

}  // namespace parlino
