// The partner picker through a fake window: caption by mode, the list and its options, sorts,
// the selection rule and the presence poll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/call_dlg.h"
#include "contacts/contact_view_fixture.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;
// Drives the partner picker, CCallDlg, through a fake modal window. Show sets the mode and runs
// the dialog, and the function passed to it plays the user while the window is open, sending
// commands, timers and list events straight to the picker. Results are then read from the fake
// window, from the shared settings and link objects, and from ChosenName. Settings and contact
// state that opening should show must be set before Show.
constexpr const char* kCa001 = "電話を掛ける相手を選択してください。(Error:CA001)";

class CallDlgTest : public ContactViewTest {
 protected:
  CallDlgTest() {
    // Each contact is given as name, presence and full name. bob has no full name, so his row
    // shows the Skype name even when full names are on.
    Contacts({"hanako:ONLINE:佐藤 花子", "Zed:OFFLINE:Zed Zulu", "bob:AWAY:"});
    // Presence counts as known, so opening starts no poll; the polling test sets this back to 0.
    link.friendStatusesKnown = 1;
    settings.ViewMode = 1;
    // Registers the window that stands for the main window, so that the ticks the picker mirrors
    // can be read from it.
    fake.dialogs.ownerSurfaces[kOwner] = &owner;
  }

  // Shows the picker in mode; user plays the user on its window. Returns the result.
  int Show(int mode, std::function<void(FakeDialogSurface&)> user) {
    // Has to come before the run, as the caption is chosen while the window opens.
    picker.SetMode(mode);
    fake.dialogs.onModal = [&](Dialog&, FakeDialogSurface& window) {
      user(window);
      // Counts only when the dialog has not closed itself: a picker that closes with OK still
      // makes Show return kIdOk.
      return mb::kIdCancel;
    };
    return fake.dialogs.RunModal(picker, kOwner);
  }

  FakeDialogSurface owner{kOwner};
  CCallDlg picker{fake.platform, settings, link};
};

TEST_F(CallDlgTest, CaptionFollowsTheMode) {
  // Mode 7 is none of the three known modes and gives an empty caption.
  const std::pair<int, std::string> cases[] = {
      {0, "通話先の選択"}, {1, "チャット相手の選択"}, {2, "ファイル転送相手の選択"}, {7, ""}};
  for (const auto& c : cases) {
    Show(c.first,
         [&](FakeDialogSurface& window) { EXPECT_EQ(window.caption, c.second) << c.first; });
  }
}

TEST_F(CallDlgTest, OpeningShowsTheContactsFontsAndOptionMarks) {
  // Drops Zed, the only offline contact, which leaves two of the three rows.
  settings.NoOffline = 1;
  Show(0, [&](FakeDialogSurface& window) {
    EXPECT_EQ(Column(window, 0), (Texts{"佐藤 花子", "bob"}));
    EXPECT_EQ(Column(window, 1), (Texts{"オンライン", "一時退席中"}));
    EXPECT_EQ(window.lists[kList].columns, (Texts{"名前", "状態"}));
    EXPECT_EQ(window.controls[1003].font, 1);
    EXPECT_EQ(window.controls[1044].font, 3);
    EXPECT_EQ(window.controls[2].font, 3);
    EXPECT_TRUE(window.IsMenuItemChecked(32803));
    EXPECT_TRUE(window.IsMenuItemChecked(32857));
    EXPECT_TRUE(window.timers.empty()) << "presence is known: no poll";
  });
}

// The name comes from the row's Skype name, never from the text the row shows.
TEST_F(CallDlgTest, SelectReturnsTheSkypeNameOfTheSelectedRow) {
  const int result = Show(0, [&](FakeDialogSurface& window) {
    window.ListSelect(kList, 1);
    picker.OnCommand(1044, false);
  });
  EXPECT_EQ(result, mb::kIdOk);
  // Row 1 shows \"Zed Zulu\", because ViewMode is 1, yet the choice is \"Zed\".
  EXPECT_EQ(picker.ChosenName(), "Zed");
}

TEST_F(CallDlgTest, SelectWithoutASelectionShowsCa001InEveryModeAndStaysOpen) {
  for (int mode : {0, 1, 2}) {
    Show(mode, [&](FakeDialogSurface& window) {
      EXPECT_EQ(window.ListSelection(kList), 0) << "the first row shows where the keyboard is";
      window.ListSelect(kList, -1);  // Ctrl+Space takes the selection away
      picker.OnCommand(1044, false);
      // One box in each mode, since every run opens a fresh window with no boxes left from the run
      // before.
      ASSERT_EQ(window.messageBoxes.size(), 1u);
      EXPECT_EQ(window.messageBoxes[0].text, kCa001);
      EXPECT_EQ(window.messageBoxes[0].caption, "エラー");
      EXPECT_EQ(window.messageBoxes[0].flags, mb::kIconError);
      EXPECT_FALSE(window.closed);
    });
  }
  // With no contacts there is no first row to preselect, so the same error comes without clearing
  // anything.
  link.friendList.clear();
  Show(0, [&](FakeDialogSurface& window) {
    picker.OnCommand(1044, false);
    EXPECT_EQ(window.messageBoxes.size(), 1u) << "an empty list has nothing to choose";
  });
  EXPECT_EQ(picker.ChosenName(), "");
}

TEST_F(CallDlgTest, EnterDoesNothingAndEscapeOrCloseCancels) {
  for (int command : {2, 32836}) {
    const int result = Show(0, [&](FakeDialogSurface& window) {
      picker.OnCommand(1, false);
      EXPECT_FALSE(window.closed);
      // A selected row must not become the choice when the window is cancelled; ChosenName is
      // checked to be empty after both runs.
      window.ListSelect(kList, 0);
      picker.OnCommand(command, command != 2);
      // Show falls back to kIdCancel as well, so this flag is what proves that the command closed
      // the window.
      EXPECT_TRUE(window.closed);
    });
    EXPECT_EQ(result, mb::kIdCancel);
  }
  EXPECT_EQ(picker.ChosenName(), "");
}

// Each option is flipped here, stored, and mirrored in the main window's menu; the list follows
// at once and keeps the row index (the last row when fewer remain).
TEST_F(CallDlgTest, ViewOptionsFlipStoreMirrorAndRefill) {
  // Starts the main window's tick in step with ViewMode 1, so the flip to 0 can be seen to clear
  // it.
  owner.CheckMenuItem(32803, true);
  Show(0, [&](FakeDialogSurface& window) {
    picker.OnCommand(32803, true);
    EXPECT_FALSE(window.IsMenuItemChecked(32803));
    EXPECT_FALSE(owner.IsMenuItemChecked(32803));
    EXPECT_EQ(settings.ViewMode, 0);
    EXPECT_EQ(Column(window, 0), (Texts{"hanako", "Zed", "bob"}));

    // Row 2 is the last of three. Hiding offline contacts removes Zed and leaves rows 0 and 1, so
    // the selection moves to 1.
    window.ListSelect(kList, 2);
    picker.OnCommand(32857, true);
    EXPECT_TRUE(window.IsMenuItemChecked(32857));
    EXPECT_TRUE(owner.IsMenuItemChecked(32857));
    EXPECT_EQ(settings.NoOffline, 1);
    EXPECT_EQ(Column(window, 0), (Texts{"hanako", "bob"}));
    EXPECT_EQ(window.ListSelection(kList), 1);

    picker.OnCommand(32803, true);
    EXPECT_EQ(settings.ViewMode, 1);
    EXPECT_TRUE(owner.IsMenuItemChecked(32803));
  });
}

// Sorting reorders the contacts themselves, by Skype name in byte order.
TEST_F(CallDlgTest, SortCommandsAndTheNameHeaderSortTheContacts) {
  Show(0, [&](FakeDialogSurface& window) {
    picker.OnCommand(32838, true);
    // In byte order the capital Z comes before the small letters, so Zed precedes bob and hanako.
    EXPECT_EQ(link.friendList, (Texts{"Zed", "bob", "hanako"}));
    EXPECT_EQ(Column(window, 0), (Texts{"Zed Zulu", "bob", "佐藤 花子"}));
    picker.OnCommand(32839, true);
    EXPECT_EQ(link.friendList, (Texts{"hanako", "bob", "Zed"}));

    picker.OnListEvent(kList, ListEvent::kHeaderClicked, 1);
    EXPECT_EQ(link.friendList, (Texts{"hanako", "bob", "Zed"}))
        << "the status header sorts nothing";
    picker.OnListEvent(kList, ListEvent::kHeaderClicked, 0);
    // Which direction the first header click gives is left open; the checks below accept either
    // order but require the second click to reverse it.
    const Texts first = link.friendList;
    picker.OnListEvent(kList, ListEvent::kHeaderClicked, 0);
    EXPECT_NE(link.friendList, first) << "each click reverses the one before";
    EXPECT_TRUE(first == (Texts{"Zed", "bob", "hanako"}) ||
                first == (Texts{"hanako", "bob", "Zed"}));
  });
}

TEST_F(CallDlgTest, OpenedBeforePresenceIsKnownShowsCheckingAndPolls) {
  link.friendStatusesKnown = 0;
  Show(0, [&](FakeDialogSurface& window) {
    EXPECT_EQ(Column(window, 1), (Texts{"確認中", "確認中", "確認中"}));
    EXPECT_TRUE(window.TimerRunning(10));
    EXPECT_TRUE(window.TimerRunning(11));
    picker.OnTimer(10);
    // One request went out for each of the three contacts.
    EXPECT_EQ(Sent().size(), 3u);
    link.friends["hanako"].onlineStatus = "ONLINE";
    picker.Refill();  // the main window passes on the presence answers
    // Only hanako's row changes; the others go on showing that presence is being checked.
    EXPECT_EQ(Column(window, 1), (Texts{"オンライン", "確認中", "確認中"}));
  });
}

TEST_F(CallDlgTest, SelectAndListFollowTheConnection) {
  Show(0, [&](FakeDialogSurface& window) {
    picker.EnableSkypeFunctions(false);
    EXPECT_FALSE(window.IsEnabled(1044));
    EXPECT_FALSE(window.IsEnabled(1003));
    EXPECT_TRUE(window.IsEnabled(2)) << "the user can always close it";
    picker.EnableSkypeFunctions(true);
    EXPECT_TRUE(window.IsEnabled(1044));
  });
  // The picker object outlives its window, so these calls must also work between two openings.
  picker.EnableSkypeFunctions(false);  // no window: nothing to do
  picker.Refill();
}

}  // namespace
}  // namespace parlino::testing
