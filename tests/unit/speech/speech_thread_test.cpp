#include "speech/speech_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "fakes/worker_gate.h"

namespace parlino::testing {
namespace {

using namespace std::chrono_literals;

// What a library on the speech thread did, seen from the test's thread. The library blocks in
// every call while the gate is shut, as a companion that answers late (or never) does.
struct LibraryProbe : WorkerGate {
  int callsEntered = 0;
  bool destroyed = false;
  std::vector<std::string> calls;  // the texts, and "<stop>" for a stop

  void Record(std::string call) {
    std::unique_lock lock(mutex);
    ++callsEntered;
    changed.notify_all();
    changed.wait(lock, [this] { return gateOpen; });
    calls.push_back(std::move(call));
  }
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex);
    return calls;
  }
};

class GatedLibrary : public SpeechLibrary {
 public:
  explicit GatedLibrary(std::shared_ptr<LibraryProbe> probe) : probe_(std::move(probe)) {}
  ~GatedLibrary() override {
    {
      std::lock_guard lock(probe_->mutex);
      probe_->destroyed = true;
    }
    probe_->changed.notify_all();
  }
  bool OutputVoiceText(std::string_view cp932Text, int /*flags*/) override {
    probe_->Record(std::string(cp932Text));
    return true;
  }
  bool StopSound() override {
    probe_->Record("<stop>");
    return true;
  }
  bool IsFound() override { return true; }

 private:
  std::shared_ptr<LibraryProbe> probe_;
};

class SpeechThreadTest : public ::testing::Test {
 protected:
  // The speech thread is inside the library's first call, with the gate shut.
  std::unique_ptr<SpeechThread> StartBlocked(
      std::chrono::milliseconds closingWait = SpeechThread::kClosingWait) {
    probe->Shut();
    auto speech =
        std::make_unique<SpeechThread>(std::make_unique<GatedLibrary>(probe), closingWait);
    speech->OutputVoiceText("first", 0);
    EXPECT_TRUE(probe->WaitFor([this] { return probe->callsEntered == 1; }));
    return speech;
  }

  std::shared_ptr<LibraryProbe> probe = std::make_shared<LibraryProbe>();
};

TEST_F(SpeechThreadTest, CallsReturnAtOnceWhileTheLibraryBlocksAndKeepTheirOrder) {
  auto speech = StartBlocked();
  // Made on this thread while the library has not come back from "first".
  EXPECT_TRUE(speech->OutputVoiceText("a", 0));
  EXPECT_TRUE(speech->OutputVoiceText("b", 0));
  EXPECT_TRUE(speech->OutputVoiceText("c", 0));
  EXPECT_TRUE(speech->IsFound());  // finding the library does not wait behind the call either
  EXPECT_EQ(probe->Calls(), std::vector<std::string>{});
  probe->Open();
  speech.reset();  // closing hands over what waits
  EXPECT_EQ(probe->Calls(), (std::vector<std::string>{"first", "a", "b", "c"}));
  EXPECT_TRUE(probe->destroyed);
}

TEST_F(SpeechThreadTest, AStopDropsTheTextsWaitingBeforeIt) {
  auto speech = StartBlocked();
  speech->OutputVoiceText("a", 0);
  speech->StopSound();
  speech->OutputVoiceText("b", 0);
  speech->OutputVoiceText("c", 0);
  speech->StopSound();
  speech->OutputVoiceText("d", 0);
  probe->Open();
  speech.reset();
  EXPECT_EQ(probe->Calls(), (std::vector<std::string>{"first", "<stop>", "d"}));
}

TEST_F(SpeechThreadTest, AFullQueueDropsItsOldestTextsButNeverAStop) {
  auto speech = StartBlocked();
  speech->StopSound();
  const std::size_t extra = 5;
  for (std::size_t i = 0; i < SpeechThread::kMaxWaitingTexts + extra; ++i)
    speech->OutputVoiceText(std::to_string(i), 0);
  probe->Open();
  speech.reset();
  std::vector<std::string> expected{"first", "<stop>"};
  for (std::size_t i = extra; i < SpeechThread::kMaxWaitingTexts + extra; ++i)
    expected.push_back(std::to_string(i));
  EXPECT_EQ(probe->Calls(), expected);
}

TEST_F(SpeechThreadTest, ClosingDoesNotWaitForALibraryThatNeverAnswers) {
  auto speech = StartBlocked(1ms);
  speech->OutputVoiceText("never said", 0);
  speech.reset();  // returns although the library still has not come back from "first"
  EXPECT_EQ(probe->Calls(), std::vector<std::string>{});
  EXPECT_FALSE(probe->destroyed);
  // When the library answers at last, the thread left behind ends without another call and
  // frees the library.
  probe->Open();
  EXPECT_TRUE(probe->WaitFor([this] { return probe->destroyed; }));
  EXPECT_EQ(probe->Calls(), std::vector<std::string>{"first"});
}

// A text the library cannot take (it throws, as a failed allocation would) is lost alone; the
// thread goes on with the next call instead of ending the program.
class ThrowingLibrary : public GatedLibrary {
 public:
  using GatedLibrary::GatedLibrary;
  bool OutputVoiceText(std::string_view cp932Text, int flags) override {
    if (cp932Text == "throws")
      throw std::bad_alloc();
    return GatedLibrary::OutputVoiceText(cp932Text, flags);
  }
};

TEST_F(SpeechThreadTest, ACallThatThrowsLosesOnlyItsOwnText) {
  auto speech = std::make_unique<SpeechThread>(std::make_unique<ThrowingLibrary>(probe));
  speech->OutputVoiceText("throws", 0);
  speech->OutputVoiceText("after", 0);
  speech.reset();
  EXPECT_EQ(probe->Calls(), std::vector<std::string>{"after"});
}

}  // namespace
}  // namespace parlino::testing
