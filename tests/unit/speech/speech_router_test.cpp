#include "speech/speech_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_speech_library.h"
#include "speech/speech.h"

namespace parlino::testing {
namespace {

// Windows' own speech as the router sees it: openable or not (no voice on the system).
class FakeWindowsSpeech : public WindowsSpeech {
 public:
  bool Open() override {
    ++opens;
    return openable;
  }
  bool OutputVoiceText(std::string_view cp932Text, int flags) override {
    return voice.OutputVoiceText(cp932Text, flags);
  }
  bool StopSound() override { return voice.StopSound(); }
  bool IsFound() override { return voice.IsFound(); }

  bool openable = true;
  int opens = 0;
  FakeSpeechLibrary voice;
};

class SpeechRouterTest : public ::testing::Test {
 protected:
  FakeSpeechLibrary companion;
  FakeWindowsSpeech windows;
  SpeechRouter router{companion, windows};
};

TEST_F(SpeechRouterTest, SpeaksThroughTheCompanionUntilWindowsSpeechIsChosen) {
  SpeakText(router, "通話が終了しました");
  EXPECT_FALSE(router.UsesWindowsSpeech());
  EXPECT_EQ(windows.opens, 0);  // nothing of Windows' speech is touched by default

  // ASSERT rather than EXPECT: the checks below mean nothing if the switch failed.
  ASSERT_TRUE(router.UseWindowsSpeech(true));
  SpeakText(router, "保留状態になりました");
  StopSpeech(router);
  // Only the text from before the switch is here; the later text and the stop both went to
  // Windows' speech.
  EXPECT_EQ(companion.spoken, std::vector<std::string>{"通話が終了しました"});
  EXPECT_EQ(windows.voice.spoken,
            (std::vector<std::string>{"保留状態になりました", FakeSpeechLibrary::kStop}));
  EXPECT_EQ(windows.voice.lastFlags, 0);
}

TEST_F(SpeechRouterTest, WithoutAVoiceTheCompanionStays) {
  windows.openable = false;
  // A failed opening returns false and leaves the earlier output in use, so the next text is still
  // heard.
  EXPECT_FALSE(router.UseWindowsSpeech(true));
  EXPECT_FALSE(router.UsesWindowsSpeech());
  SpeakText(router, "こんにちは");
  EXPECT_EQ(companion.spoken, std::vector<std::string>{"こんにちは"});
  EXPECT_TRUE(windows.voice.spoken.empty());
}

TEST_F(SpeechRouterTest, BackToTheCompanionSilencesWindowsSpeechFirst) {
  ASSERT_TRUE(router.UseWindowsSpeech(true));
  SpeakText(router, "長いお知らせ");
  ASSERT_TRUE(router.UseWindowsSpeech(false));
  SpeakText(router, "次のお知らせ");
  // The stop comes from switching back, since the test never calls StopSpeech itself. Without it
  // the long text could go on sounding under the companion's next one.
  EXPECT_EQ(windows.voice.spoken,
            (std::vector<std::string>{"長いお知らせ", FakeSpeechLibrary::kStop}));
  EXPECT_EQ(companion.spoken, std::vector<std::string>{"次のお知らせ"});
}

}  // namespace
}  // namespace parlino::testing
