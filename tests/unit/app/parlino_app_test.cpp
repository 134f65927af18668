#include "app/parlino_app.h"

#include <gtest/gtest.h>

#include "fakes/fake_platform.h"

namespace parlino::testing {
namespace {

constexpr const char* kIniPath = "C:\\Parlino\\Parlino.ini";

// The program is the main window run modally: it ends when the user confirms the exit.
TEST(ParlinoApp, RunsTheMainWindowUntilTheUserQuits) {
  FakePlatform fake;
  fake.system.existingMutexes.insert("Mutex:Lumivox");
  int shownTemplate = 0;
  fake.dialogs.onModal = [&](Dialog& main, FakeDialogSurface& surface) {
    shownTemplate = main.TemplateId();
    surface.messageBoxAnswers = {mb::kIdYes};
    main.OnSysCommand(0xF060);
    return -1;  // what the host would report if the window had not closed itself
  };
  CParlinoApp app(fake.platform);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(shownTemplate, 102);
  ASSERT_EQ(fake.dialogs.modalRuns.size(), 1u);
  EXPECT_EQ(fake.dialogs.modalRuns[0].owner, 0u);
  EXPECT_EQ(fake.system.files.count(kIniPath), 1u);
  EXPECT_TRUE(fake.system.ownedMutexes.empty());
}

TEST(ParlinoApp, RefusedStartEndsWithoutTheUser) {
  FakePlatform fake;  // the companion is not running
  bool userReached = false;
  fake.dialogs.onModal = [&](Dialog&, FakeDialogSurface&) {
    userReached = true;
    return 0;
  };
  CParlinoApp app(fake.platform);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_FALSE(userReached);
  EXPECT_TRUE(fake.system.files.empty());
}

}  // namespace
}  // namespace parlino::testing
