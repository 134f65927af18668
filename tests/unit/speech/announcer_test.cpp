#include "speech/announcer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "fakes/fake_speech_library.h"
#include "fakes/fake_system_services.h"

namespace parlino {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kStop = testing::FakeSpeechLibrary::kStop;

class AnnouncerTest : public ::testing::Test {
 protected:
  SpeechChoices AllOn() {
    SpeechChoices choices;
    choices.spoken.fill(true);
    return choices;
  }

  // Lets ms pass in steps of the main window's pump timer.
  void Pass(std::uint32_t ms) {
    for (std::uint32_t t = 0; t < ms; t += 100) {
      system.tickCount += 100;
      announcer.Pump();
    }
  }

  void Online(const std::string& name) {
    announcer.Announce(
        {AnnouncementKind::PresenceOnline, name + "さんがオンラインになりました", name});
  }
  void Offline(const std::string& name) {
    announcer.Announce(
        {AnnouncementKind::PresenceOffline, name + "さんがオフラインになりました", name});
  }
  void Chat(int window, const std::string& from) {
    announcer.Announce({AnnouncementKind::ChatMessage,
                        from + " さんから、チャット画面" + std::to_string(window) +
                            "に、メッセージが送られてきました",
                        std::to_string(window)});
  }
  void Call(const std::string& text) {
    announcer.Announce({AnnouncementKind::CallState, text, ""});
  }

  std::vector<std::string> HistoryTexts() const {
    std::vector<std::string> texts;
    for (const SpokenAnnouncement& s : announcer.History())
      texts.push_back(s.text);
    return texts;
  }

  static testing::FakeSystemServices NearTheWrap() {
    // Every test runs across the wrap of the tick count, a little over a minute from the start.
    testing::FakeSystemServices system;
    system.tickCount = 0xFFFF0000u;
    return system;
  }

  testing::FakeSpeechLibrary library;
  testing::FakeSystemServices system = NearTheWrap();
  Announcer announcer{library, system};
};

TEST_F(AnnouncerTest, DefaultsSpeakEveryKindAtOnceExceptPresence) {
  for (const AnnouncementKindInfo& info : kAnnouncementKinds) {
    SCOPED_TRACE(info.iniKey);
    library.spoken.clear();
    announcer.Announce({info.kind, info.example, "1"});
    if (info.priority == AnnouncementPriority::Presence) {
      EXPECT_FALSE(info.onByDefault);
      Pass(20000);
      EXPECT_THAT(library.spoken, IsEmpty());
    } else {
      EXPECT_TRUE(info.onByDefault);
      EXPECT_THAT(library.spoken, ElementsAre(info.example));
    }
    Pass(10000);
  }
  EXPECT_EQ(announcer.History().size(), kAnnouncementKindCount - 2);
}

TEST_F(AnnouncerTest, ASwitchedOffKindSaysNothingButItsExampleIsSpoken) {
  SpeechChoices choices = AllOn();
  choices.spoken[static_cast<std::size_t>(AnnouncementKind::ChatMessage)] = false;
  choices.spoken[static_cast<std::size_t>(AnnouncementKind::CallRinging)] = false;
  announcer.SetChoices(choices);
  Chat(1, "山田");
  announcer.Announce({AnnouncementKind::CallRinging, "山田さんから着信です", "yamada"});
  Pass(20000);
  EXPECT_THAT(library.spoken, IsEmpty());

  announcer.SpeakExample(AnnouncementKind::CallRinging);
  EXPECT_THAT(library.spoken, ElementsAre("山田さんから着信です"));
  EXPECT_THAT(announcer.History(), IsEmpty());
}

TEST_F(AnnouncerTest, SwitchingAKindOffDropsWhatOfItStillWaits) {
  announcer.SetChoices(AllOn());
  Online("a");
  SpeechChoices choices = AllOn();
  choices.spoken[static_cast<std::size_t>(AnnouncementKind::PresenceOnline)] = false;
  announcer.SetChoices(choices);
  EXPECT_FALSE(announcer.HasPending());
  Pass(20000);
  EXPECT_THAT(library.spoken, IsEmpty());
}

TEST_F(AnnouncerTest, APresenceFloodBecomesOneSummaryPerKindInTheirOrder) {
  announcer.SetChoices(AllOn());
  for (int i = 0; i < 12; ++i) {
    Online("user" + std::to_string(i));
    Pass(100);  // arriving over more than a second in all, never a second apart
  }
  for (int i = 0; i < 5; ++i)
    Offline("other" + std::to_string(i));
  EXPECT_THAT(library.spoken, IsEmpty());
  Pass(30000);
  EXPECT_THAT(library.spoken,
              ElementsAre("12人がオンラインになりました", "5人がオフラインになりました"));
  EXPECT_THAT(HistoryTexts(),
              ElementsAre("5人がオフラインになりました", "12人がオンラインになりました"));
}

TEST_F(AnnouncerTest, AFewPresenceChangesAreSpokenOneAfterAnotherAfterTheGatherWindow) {
  announcer.SetChoices(AllOn());
  Online("a");
  Online("b");
  Pass(Announcer::kPresenceQuietMs - 100);
  EXPECT_THAT(library.spoken, IsEmpty());
  Pass(100);
  EXPECT_THAT(library.spoken, ElementsAre("aさんがオンラインになりました"));
  // The second waits for the estimated end of the first.
  Pass(Announcer::EstimatedSpeakingMs("aさんがオンラインになりました") - 100);
  EXPECT_EQ(library.spoken.size(), 1u);
  Pass(100);
  EXPECT_THAT(library.spoken,
              ElementsAre("aさんがオンラインになりました", "bさんがオンラインになりました"));
}

TEST_F(AnnouncerTest, AnEndlessTrickleOfPresenceIsStillHeardAfterTheLongestWait) {
  announcer.SetChoices(AllOn());
  for (std::uint32_t t = 0; t < Announcer::kPresenceMaxWaitMs; t += 500) {
    Online("user" + std::to_string(t));
    Pass(500);
  }
  ASSERT_EQ(library.spoken.size(), 1u);
  EXPECT_EQ(library.spoken[0], "30人がオンラインになりました");
}

TEST_F(AnnouncerTest, APresenceThatBecameUntrueBeforeItWasSpokenIsDropped) {
  announcer.SetChoices(AllOn());
  Online("hanako");
  Online("taro");
  Offline("hanako");
  Pass(20000);
  EXPECT_THAT(library.spoken, ElementsAre("taroさんがオンラインになりました",
                                          "hanakoさんがオフラインになりました"));

  // The newer change drops the older one even when the newer kind is not spoken.
  SpeechChoices onlineOnly = AllOn();
  onlineOnly.spoken[static_cast<std::size_t>(AnnouncementKind::PresenceOffline)] = false;
  announcer.SetChoices(onlineOnly);
  library.spoken.clear();
  Online("jiro");
  Offline("jiro");
  Pass(20000);
  EXPECT_THAT(library.spoken, IsEmpty());

  // Contacts that change back and forth while many wait: each waits with its newest change only,
  // and a summary counts each contact once.
  announcer.SetChoices(AllOn());
  for (int i = 0; i < 100; ++i)
    Online("user" + std::to_string(i));
  for (int round = 0; round < 50; ++round) {
    Offline("user7");
    Online("user7");
    Offline("user8");
  }
  EXPECT_EQ(announcer.WaitingCount(), 100u);
  Pass(20000);
  EXPECT_THAT(library.spoken,
              ElementsAre("99人がオンラインになりました", "user8さんがオフラインになりました"));
}

TEST_F(AnnouncerTest, MarkedOnlyAnnouncesThePresenceOfMarkedContacts) {
  SpeechChoices choices = AllOn();
  choices.presenceMarkedOnly = true;
  announcer.SetChoices(choices);
  announcer.SetMarkedContacts({"hanako"});
  Online("taro");
  Online("hanako");
  Pass(20000);
  EXPECT_THAT(library.spoken, ElementsAre("hanakoさんがオンラインになりました"));
}

TEST_F(AnnouncerTest, ACallStopsPresenceBeingSpokenAndIsNeverQueuedBehindIt) {
  announcer.SetChoices(AllOn());
  for (int i = 0; i < 3; ++i)
    Online("user" + std::to_string(i));
  Pass(Announcer::kPresenceQuietMs);
  ASSERT_THAT(library.spoken, ElementsAre("3人がオンラインになりました"));
  Online("late");  // waits for its gather window when the call comes
  announcer.Announce({AnnouncementKind::CallRinging, "山田さんから着信です", "yamada"});
  EXPECT_THAT(library.spoken,
              ElementsAre("3人がオンラインになりました", kStop, "山田さんから着信です"));
  // The waiting presence is not lost: it follows once the call announcement is over.
  Pass(Announcer::EstimatedSpeakingMs("山田さんから着信です") - 100);
  EXPECT_EQ(library.spoken.size(), 3u);
  Pass(100);
  EXPECT_EQ(library.spoken.back(), "lateさんがオンラインになりました");
}

TEST_F(AnnouncerTest, ACallAfterLowerSpeechEndedOrAfterAnotherCallStopsNothing) {
  Chat(1, "山田");
  Pass(Announcer::EstimatedSpeakingMs(library.spoken.at(0)));
  Call("通話が終了しました");
  Call("呼び出しに失敗しました");
  EXPECT_THAT(library.spoken,
              ElementsAre(::testing::_, "通話が終了しました", "呼び出しに失敗しました"));
}

TEST_F(AnnouncerTest, ChatWaitsWhileACallIsAnnouncedAndKeepsItsOrder) {
  Call("相手が保留状態にしました");
  Chat(1, "山田");
  Chat(2, "佐藤");
  announcer.Announce({AnnouncementKind::KeyReadout, "00:12", ""});  // the user's key: at once
  ASSERT_THAT(library.spoken, ElementsAre("相手が保留状態にしました", "00:12"));
  Pass(20000);
  EXPECT_THAT(library.spoken,
              ElementsAre("相手が保留状態にしました", "00:12",
                          "山田 さんから、チャット画面1に、メッセージが送られてきました",
                          "佐藤 さんから、チャット画面2に、メッセージが送られてきました"));
}

// Only a message arriving into silence is said at once; what arrives while it plays waits, and a
// window's messages, on show or not, are said as one summary of that window.
TEST_F(AnnouncerTest, ChatArrivingWhileSpeechPlaysWaitsAndAWindowsBurstBecomesOneSummary) {
  Chat(2, "佐藤");
  for (int i = 0; i < 6; ++i) {
    Chat(3, "山田");
    announcer.Announce({AnnouncementKind::ChatMessageShown, "こんにちは", "3"});
  }
  ASSERT_EQ(library.spoken.size(), 1u);
  Chat(4, "鈴木");  // waits behind the burst to keep the order
  Pass(60000);
  EXPECT_THAT(library.spoken,
              ElementsAre("佐藤 さんから、チャット画面2に、メッセージが送られてきました",
                          "チャット画面3に12件のメッセージ",
                          "鈴木 さんから、チャット画面4に、メッセージが送られてきました"));
  EXPECT_EQ(HistoryTexts()[1], "チャット画面3に12件のメッセージ");
}

// Messages that come faster than they can be said wait as one count per group, so the waiting
// speech stays small however many arrive, and each summary counts every message, those of chats
// that got no window too. What is never summarised (a window added) is kept up to
// kMaxWaitingChat, the newest.
TEST_F(AnnouncerTest, ChatWaitingBehindSpeechStaysBoundedAndSummariesCountEveryMessage) {
  Call("相手が保留状態にしました");  // everything below waits behind it
  for (int i = 0; i < 1000; ++i) {
    Chat(1 + i % 2, "山田");
    announcer.Announce({AnnouncementKind::ChatMessage,
                        "連絡先" + std::to_string(i) + " さんから、メッセージが送られてきました",
                        ""});
  }
  EXPECT_LE(announcer.WaitingCount(), 3 * Announcer::kSummaryMinimum);
  for (int i = 0; i < 150; ++i) {
    announcer.Announce(
        {AnnouncementKind::ChatWindowAdded, "追加" + std::to_string(i), std::to_string(i)});
  }
  EXPECT_LE(announcer.WaitingCount(), Announcer::kMaxWaitingChat);
  Pass(100 * 60 * 1000);
  EXPECT_FALSE(announcer.HasPending());
  EXPECT_THAT(library.spoken,
              ::testing::IsSupersetOf({"チャット画面1に500件のメッセージ",
                                       "チャット画面2に500件のメッセージ",
                                       "チャット画面のないチャットに1000件のメッセージ"}));
  EXPECT_EQ(library.spoken.back(), "追加149");
  EXPECT_THAT(library.spoken, ::testing::Not(::testing::Contains("追加0")));
}

// A steady flood of chat for a minute: every message is covered by the announcement that says it
// or counts it (a window's summary covers its oldest messages not yet covered), that announcement
// starts within one message, one summary per window and one pump period of the message's arrival,
// and the counts add up to every message sent.
TEST_F(AnnouncerTest, AChatFloodYieldsSummariesInTurnWithinABoundAndCountsEveryMessage) {
  struct FloodCase {
    int windows;
    std::uint32_t intervalMs;  // between two messages of one window
  };
  const std::regex summary(R"(チャット画面(\d+)に(\d+)件のメッセージ)");
  const std::regex message(R"(さんから、チャット画面(\d+)に、メッセージ)");
  for (const FloodCase& flood : {FloodCase{1, 200}, FloodCase{3, 200}, FloodCase{3, 600}}) {
    SCOPED_TRACE(::testing::Message() << flood.windows << " windows, every " << flood.intervalMs);
    testing::FakeSpeechLibrary speech;
    Announcer flooded{speech, system};
    std::map<int, std::deque<std::uint32_t>> uncovered;  // arrival times by window
    std::uint32_t sent = 0, covered = 0, worstMs = 0;
    std::size_t heard = 0;
    const auto cover = [&](int window, std::uint32_t count) {
      for (std::uint32_t i = 0; i < count; ++i) {
        ASSERT_FALSE(uncovered[window].empty()) << "counted a message never sent";
        worstMs = std::max(worstMs, system.tickCount - uncovered[window].front());
        uncovered[window].pop_front();
        ++covered;
      }
    };
    const auto listen = [&] {
      for (; heard < speech.spoken.size(); ++heard) {
        std::smatch m;
        if (std::regex_search(speech.spoken[heard], m, summary))
          cover(std::stoi(m[1]), static_cast<std::uint32_t>(std::stoul(m[2])));
        else if (std::regex_search(speech.spoken[heard], m, message))
          cover(std::stoi(m[1]), 1);
        else
          ADD_FAILURE() << "unexpected " << speech.spoken[heard];
      }
    };
    const std::uint32_t start = system.tickCount;
    for (std::uint32_t t = 0; t < 120000; t += 20) {
      system.tickCount = start + t;
      for (int w = 1; w <= flood.windows && t < 60000; ++w) {
        // The windows' messages are spread over the interval.
        if (t % flood.intervalMs == (w - 1) * flood.intervalMs / flood.windows / 20 * 20) {
          const std::string text = "山田 さんから、チャット画面" + std::to_string(w) +
                                   "に、メッセージが送られてきました";
          uncovered[w].push_back(system.tickCount);
          ++sent;
          flooded.Announce({AnnouncementKind::ChatMessage, text, std::to_string(w)});
          listen();
        }
      }
      if (t % 100 == 0) {
        flooded.Pump();
        listen();
      }
    }
    EXPECT_FALSE(flooded.HasPending());
    EXPECT_EQ(covered, sent);
    const std::uint32_t messageMs = Announcer::EstimatedSpeakingMs(
        "山田 さんから、チャット画面1に、メッセージが送られてきました");
    const std::uint32_t summaryMs =
        Announcer::EstimatedSpeakingMs("チャット画面1に999件のメッセージ");
    EXPECT_LE(worstMs, messageMs + flood.windows * summaryMs + 100);
    // It is a flood: far fewer announcements than messages.
    EXPECT_LT(speech.spoken.size() * 5, sent);
  }
}

TEST_F(AnnouncerTest, ChatMessagesSpreadOverTimeAreNeverSummarised) {
  for (int i = 0; i < 10; ++i) {
    Chat(3, "山田");
    Pass(std::max<std::uint32_t>(Announcer::kChatBurstWindowMs / Announcer::kChatBurstCount,
                                 Announcer::EstimatedSpeakingMs(library.spoken.back())) +
         100);
  }
  EXPECT_EQ(library.spoken.size(), 10u);
  EXPECT_THAT(library.spoken, ::testing::Each(::testing::HasSubstr("山田 さんから")));
}

TEST_F(AnnouncerTest, HistoryKeepsTheNewest200WithTheirTimesAndRepeatLastAddsNothing) {
  std::vector<std::string> heard;
  announcer.SetHistoryListener([&heard](const SpokenAnnouncement& s) { heard.push_back(s.text); });
  for (int i = 0; i < 205; ++i) {
    system.now.second = i % 60;
    announcer.Announce({AnnouncementKind::KeyReadout, std::to_string(i), ""});
  }
  ASSERT_EQ(announcer.History().size(), Announcer::kHistorySize);
  EXPECT_EQ(announcer.History().front().text, "204");
  EXPECT_EQ(announcer.History().front().at.second, 204 % 60);
  EXPECT_EQ(announcer.History().front().kind, AnnouncementKind::KeyReadout);
  EXPECT_EQ(announcer.History().back().text, "5");
  EXPECT_EQ(heard.size(), 205u);

  library.spoken.clear();
  announcer.RepeatLast();
  announcer.RepeatLast();
  EXPECT_THAT(library.spoken, ElementsAre("204", "204"));
  EXPECT_EQ(announcer.History().size(), Announcer::kHistorySize);
  EXPECT_EQ(announcer.History().front().text, "204");
  EXPECT_EQ(heard.size(), 205u);  // nor does it reach the history window
}

TEST_F(AnnouncerTest, RepeatLastWithNothingSpokenSaysNothingAndStopOnlyStops) {
  announcer.RepeatLast();
  announcer.Stop();
  EXPECT_THAT(library.spoken, ElementsAre(kStop));
}

TEST_F(AnnouncerTest, TheOwnerHearsWhenSomethingStartsWaiting) {
  announcer.SetChoices(AllOn());
  int calls = 0;
  announcer.SetPendingListener([&calls] { ++calls; });
  Online("a");
  Online("b");
  EXPECT_EQ(calls, 1);
  Pass(20000);
  EXPECT_FALSE(announcer.HasPending());
  Online("c");
  EXPECT_EQ(calls, 2);
}

TEST(AnnouncerEstimate, GrowsWithTheCharactersNotTheBytes) {
  EXPECT_EQ(Announcer::EstimatedSpeakingMs(""), Announcer::kMsPerText);
  EXPECT_EQ(Announcer::EstimatedSpeakingMs("通話"), Announcer::EstimatedSpeakingMs("ab"));
  EXPECT_EQ(Announcer::EstimatedSpeakingMs("abc"),
            Announcer::kMsPerText + 3 * Announcer::kMsPerCharacter);
}

}  // namespace
}  // namespace parlino
