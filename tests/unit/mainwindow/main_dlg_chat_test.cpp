// The main window's chat commands: the chat window shown modally, and its option mirrored back.
#include "mainwindow/main_dlg_test_fixture.h"

namespace parlino::testing {
namespace {

TEST_F(MainDlgTest, OpenChatWindowShowsTheChatDialogWithoutAPartnerAndMirrorsItsOption) {
  StartAttached();
  ASSERT_EQ(dlg.Settings()->ViewMode, 1);
  surface.CheckMenuItem(32803, true);
  factory.chat->pendingPartner = "left over";
  Dialog* shown = nullptr;
  fake.dialogs.onModal = [&](Dialog& dialog, FakeDialogSurface&) {
    shown = &dialog;
    dlg.Settings()->ViewMode = 0;  // the user switched display names off in the chat window
    return 2;
  };
  dlg.OnCommand(32918, true);
  EXPECT_EQ(shown, factory.chat);
  EXPECT_EQ(factory.chat->pendingPartner, "");
  EXPECT_FALSE(surface.IsMenuItemChecked(32803));
}

}  // namespace
}  // namespace parlino::testing
