#include "speech/speech.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_speech_library.h"

namespace parlino {
namespace {

// Keeps the exact bytes the library receives.
class RecordingLibrary : public SpeechLibrary {
 public:
  bool OutputVoiceText(std::string_view cp932Text, int flags) override {
    texts.emplace_back(cp932Text);
    this->flags.push_back(flags);
    return true;
  }
  bool StopSound() override {
    ++stops;
    return true;
  }
  bool IsFound() override { return true; }
  std::vector<std::string> texts;
  std::vector<int> flags;
  int stops = 0;
};

TEST(Speech, TextReachesTheLibraryInCodePage932WithFlagsZero) {
  RecordingLibrary library;
  SpeakText(library, "通話が終了しました");
  // The literal is split because a hex escape takes every hex digit after it: unsplit, \x9C would
  // swallow the 20.
  SpeakText(library,
            "10\xE3\x80\x9C"
            "20");  // WAVE DASH
  SpeakText(library, "");
  ASSERT_EQ(library.texts.size(), 3u);
  // Nine characters at two bytes each, 18 bytes in all.
  EXPECT_EQ(library.texts[0],
            "\x92\xca\x98\x62\x82\xaa\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd");
  // WAVE DASH (U+301C) has to arrive as 81 60, not as a replacement character.
  EXPECT_EQ(library.texts[1],
            "10\x81\x60"
            "20");
  EXPECT_EQ(library.texts[2], "");  // an empty text is still handed over
  EXPECT_EQ(library.flags, (std::vector<int>{0, 0, 0}));
}

TEST(Speech, StopAndSpeakGoThroughTheSameLibrary) {
  RecordingLibrary library;
  StopSpeech(library);
  SpeakText(library, "\xE3\x80\x80");  // full-width space
  EXPECT_EQ(library.stops, 1);
  EXPECT_EQ(library.texts, (std::vector<std::string>{"\x81\x40"}));
}

TEST(Speech, MissingLibraryIsASilentNoOp) {
  testing::FakeSpeechLibrary library;
  library.present = false;
  SpeakText(library, "保留状態になりました");
  StopSpeech(library);
  // Text spoken while the library is absent is dropped, not queued: once it is present, only the
  // second call's text appears.
  EXPECT_TRUE(library.spoken.empty());
  library.present = true;
  SpeakText(library, "保留状態になりました");
  EXPECT_EQ(library.spoken, (std::vector<std::string>{"保留状態になりました"}));
}

}  // namespace
}  // namespace parlino
