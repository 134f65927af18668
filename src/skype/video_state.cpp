/*
 * Reads Skype's video status words into enums by handing a constant table to ReadWord, which
 * compares only the value's first word.
 */
#include "skype/video_state.h"

#include "skype/word_table.h"

namespace parlino {

CallVideo ReadCallVideo(std::string_view status) {
  // The count must match the rows: too small does not compile, too large adds rows pairing an
  // empty keyword with kNone.
  static constexpr WordTable<CallVideo, 4> kWords{{
      {"VIDEO_NONE", CallVideo::kNone},
      {"VIDEO_SEND_ENABLED", CallVideo::kSendEnabled},
      {"VIDEO_RECV_ENABLED", CallVideo::kReceiveEnabled},
      {"VIDEO_BOTH_ENABLED", CallVideo::kBothEnabled},
  }};
  return ReadWord(kWords, status, CallVideo::kOther);
}

VideoStream ReadVideoStream(std::string_view status) {
  static constexpr WordTable<VideoStream, 7> kWords{{
      {"NOT_AVAILABLE", VideoStream::kNotAvailable},
      {"AVAILABLE", VideoStream::kAvailable},
      {"STARTING", VideoStream::kStarting},
      {"REJECTED", VideoStream::kRejected},
      {"RUNNING", VideoStream::kRunning},
      {"STOPPING", VideoStream::kStopping},
      {"PAUSED", VideoStream::kPaused},
  }};
  // The fallback keeps an unlisted word distinct from NOT_AVAILABLE.
  return ReadWord(kWords, status, VideoStream::kOther);
}

}  // namespace parlino
