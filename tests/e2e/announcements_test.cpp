// The announcement policy heard through the speech stand-in: a flood of contacts coming online
// is one summary, and a call ringing in cuts short the presence being spoken and goes ahead of
// the presence still waiting.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/sim_control.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr char kPresenceOn[] = "[Speech]\r\nSpeakPresenceOnline=1\r\nSpeakPresenceOffline=1\r\n";

// A name long enough that its presence announcement is still being said seconds later.
constexpr char kLongName[] =
    "寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末食う寝る処に住む処"
    "やぶら小路の藪柑子パイポパイポパイポのシューリンガン";

std::string ContactName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "p%03d", i);
  return name;
}

class AnnouncementsTest : public E2eTest {
 protected:
  // Parlino attached to a world of the own user, contacts extra (a text of contact lines) and
  // count contacts p001.. all offline, with the presence announcements switched on; false after
  // a test failure.
  bool StartWithContacts(int count, const std::string& extra) {
    std::string world = "me taro.yamada 山田 太郎\nstatus ONLINE\nremove-contact echo123\n" + extra;
    for (int i = 1; i <= count; ++i)
      world += "contact " + ContactName(i) + " OFFLINE 利用者 " + std::to_string(i) + "\n";
    if (!WriteFileBytes(InFolder(L"world.txt"), world) ||
        !WriteFileBytes(InFolder(L"Parlino.ini"), kPresenceOn))
      return false;
    StartCompanion();
    StartSimulator({L"--scenario", InFolder(L"world.txt")});
    parlino_ = StartParlino();
    HWND main = WaitForWindow(parlino_, "Parlino: taro.yamada (オンライン)");
    EXPECT_NE(main, nullptr) << "Parlino did not attach";
    // Every contact's first presence fills the list, unannounced; changes come after it.
    const std::size_t contacts =
        static_cast<std::size_t>(count) + std::count(extra.begin(), extra.end(), '\n');
    EXPECT_TRUE(
        WaitUntil([&] { return PresenceAsked() >= contacts; }, std::chrono::milliseconds(60000)))
        << "not every contact's presence was asked";
    Sleep(500);  // the last answers handled
    return main != nullptr && !HasFailure();
  }

  // The contacts whose presence Parlino asked for.
  std::size_t PresenceAsked() {
    std::set<std::string> asked;
    for (const std::string& line : ReadSimLog(SimLogPath())) {
      if (line.starts_with("GET USER ") && line.ends_with(" ONLINESTATUS"))
        asked.insert(line);
    }
    return asked.size();
  }

  std::vector<std::string> Heard() { return ReadTranscript(TranscriptPath()); }
  std::ptrdiff_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    const auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : it - lines.begin();
  }
  bool WasHeard(const std::string& line) { return IndexOf(Heard(), line) >= 0; }

  StartedProcess parlino_;
};

TEST_F(AnnouncementsTest, ThreeHundredContactsComingOnlineAreHeardAsOneSummary) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  constexpr int kContacts = 300;
  ASSERT_TRUE(StartWithContacts(kContacts, ""));
  for (int i = 1; i <= kContacts; ++i)
    ASSERT_TRUE(SendSimControl("presence " + ContactName(i) + " ONLINE"));

  ASSERT_TRUE(WaitUntil([&] { return WasHeard("SPEAK 300人がオンラインになりました"); },
                        std::chrono::milliseconds(30000)))
      << "heard: " << ::testing::PrintToString(Heard());
  Sleep(3000);  // anything said after the summary would be heard by now
  const std::vector<std::string> heard = Heard();
  EXPECT_EQ(
      std::count_if(heard.begin(), heard.end(),
                    [](const std::string& line) { return line.find("オンライン") != line.npos; }),
      1)
      << "heard: " << ::testing::PrintToString(heard);
}

TEST_F(AnnouncementsTest, ACallRingingInStopsThePresenceBeingSaidAndGoesAheadOfWhatWaits) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  ASSERT_TRUE(
      StartWithContacts(2, "contact alice ONLINE Alice Liddell\ncontact long.name OFFLINE " +
                               std::string(kLongName) + "\n"));
  const std::string longOnline = "SPEAK " + std::string(kLongName) + "さんがオンラインになりました";
  ASSERT_TRUE(SendSimControl("presence long.name ONLINE"));
  ASSERT_TRUE(WaitUntil([&] { return WasHeard(longOnline); }))
      << "heard: " << ::testing::PrintToString(Heard());

  // While that is being said (some ten seconds), two contacts come online and wait, and a call
  // rings in.
  ASSERT_TRUE(SendSimControl("presence p001 ONLINE"));
  ASSERT_TRUE(SendSimControl("presence p002 ONLINE"));
  ASSERT_TRUE(SendSimControl("incoming-call alice 60"));
  const std::string ringing = "SPEAK Alice Liddellさんから着信です";
  const std::string first = "SPEAK 利用者 1さんがオンラインになりました";
  const std::string second = "SPEAK 利用者 2さんがオンラインになりました";
  ASSERT_TRUE(WaitUntil([&] { return WasHeard(second); }, std::chrono::milliseconds(30000)))
      << "heard: " << ::testing::PrintToString(Heard());

  const std::vector<std::string> heard = Heard();
  const std::ptrdiff_t ringingAt = IndexOf(heard, ringing);
  ASSERT_GT(ringingAt, 1) << ::testing::PrintToString(heard);
  EXPECT_EQ(heard[static_cast<std::size_t>(ringingAt - 1)], "STOP")
      << ::testing::PrintToString(heard);
  EXPECT_LT(IndexOf(heard, longOnline), ringingAt - 1);
  EXPECT_GT(IndexOf(heard, first), ringingAt);
  EXPECT_GT(IndexOf(heard, second), IndexOf(heard, first));
}

}  // namespace
}  // namespace parlino::e2e
