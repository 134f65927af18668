// Parlino attaching to the Skype simulator when the Skype user has to allow the connection first.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/sim_control.h"
#include "driver/wait.h"

namespace parlino::e2e {
namespace {

class SkypeSimAttachTest : public E2eTest {
 protected:
  std::wstring TracePath() const { return InFolder(L"skype-sim-trace.log"); }

  bool TraceHas(const std::string& fragment) {
    for (const std::string& line : ReadLines(TracePath())) {
      if (line.find(fragment) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
};

TEST_F(SkypeSimAttachTest, APendingConnectionStartsTheConversationOnceAllowed) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartCompanion();
  StartSimulator({L"--attach-status", L"1", L"--trace", TracePath()});
  StartedProcess parlino = StartParlino();
  ASSERT_NE(WaitForWindow(parlino, "Parlino"), nullptr) << "no main window";

  ASSERT_TRUE(WaitUntil([&] { return TraceHas("DISCOVER, attach status 1"); }))
      << "Parlino's discover was not answered";
  EXPECT_TRUE(ReadSimLog(SimLogPath()).empty()) << "commands arrived before the attach";

  ASSERT_TRUE(SendSimControl("attach-status 0"));
  const std::vector<std::string> queries = {"CONTROL attach-status 0", "GET CURRENTUSERHANDLE",
                                            "GET USERSTATUS", "SEARCH FRIENDS",
                                            "SEARCH ACTIVECALLS"};
  // In this order; the questions that answers bring (a contact's full name after the contact
  // list, say) may come in between.
  EXPECT_TRUE(WaitUntil([&] {
    std::vector<std::string> log = ReadSimLog(SimLogPath());
    std::size_t next = 0;
    for (const std::string& line : log) {
      if (next < queries.size() && line == queries[next])
        ++next;
    }
    return !log.empty() && log.front() == queries.front() && next == queries.size();
  })) << "Parlino did not start asking once the connection was allowed";
  // And every one of them was answered.
  for (const char* reply :
       {"<- CURRENTUSERHANDLE me", "<- USERSTATUS ONLINE", "<- USERS echo123", "<- CALLS "}) {
    EXPECT_TRUE(TraceHas(reply)) << reply;
  }
}

}  // namespace
}  // namespace parlino::e2e
