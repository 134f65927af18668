// The shared contact list: the two fills, the row names, the refill that keeps the selection and
// the presence poll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contacts/contact_list_view.h"
#include "contacts/contact_view_fixture.h"
#include "fakes/list_cell_width.h"
#include "resource_script.h"
#include "skype/skype_vocabulary.h"
#include "test_paths.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;

class ContactListViewTest : public ContactViewTest {
 protected:
  ContactListViewTest() {
    Contacts({"hanako:ONLINE:佐藤 花子", "bob:OFFLINE:Bob", "echo123:ONLINE:", "ken:AWAY:"});
    settings.ViewMode = 1;
  }
  ContactListView view{link, settings, kList};
};

TEST_F(ContactListViewTest, NormalFillShowsNamesAndPresenceAndKeepsTheSkypeNames) {
  view.Fill(surface, FillForm::kNormal);
  EXPECT_EQ(Column(surface, 0), (Texts{"佐藤 花子", "Bob", "Skype通話音声テスト", "ken"}));
  EXPECT_EQ(Column(surface, 1), (Texts{"オンライン", "オフライン", "オンライン", "一時退席中"}));
  EXPECT_EQ(view.RowNames(), (Texts{"hanako", "bob", "echo123", "ken"}));

  settings.NoOffline = 1;
  settings.ViewMode = 0;
  view.Fill(surface, FillForm::kNormal);
  EXPECT_EQ(Column(surface, 0), (Texts{"hanako", "echo123", "ken"}));
  EXPECT_EQ(view.RowNames(), (Texts{"hanako", "echo123", "ken"}));
}

// The reset form lists everyone, hidden offline users included, as not yet known.
TEST_F(ContactListViewTest, ResetFillMarksEveryPresenceUnknownWithoutFiltering) {
  settings.NoOffline = 1;
  link.friendListUpdated = 1;
  view.Fill(surface, FillForm::kReset);
  EXPECT_EQ(view.RowNames(), (Texts{"hanako", "bob", "echo123", "ken"}));
  EXPECT_EQ(Column(surface, 1), (Texts{"確認中", "確認中", "確認中", "確認中"}));
  EXPECT_EQ(link.friends["bob"].onlineStatus, "UNKNOWN");
  EXPECT_EQ(link.friendListUpdated, 0);

  link.friends["bob"].onlineStatus = "OFFLINE";
  view.Fill(surface, FillForm::kNormal);
  EXPECT_EQ(view.RowNames(), (Texts{"hanako", "echo123", "ken"}));

  link.friendList.clear();
  link.friendListUpdated = 1;
  view.Fill(surface, FillForm::kReset);
  EXPECT_EQ(surface.ListRowCount(kList), 0);
  EXPECT_EQ(link.friendListUpdated, 0);
}

TEST_F(ContactListViewTest, RefillKeepsTheRowIndexOrTakesTheLastRow) {
  view.Fill(surface, FillForm::kNormal);
  view.RefillKeepingSelection(surface);
  EXPECT_EQ(surface.ListSelection(kList), 0) << "with nothing selected, the first row shows where "
                                                "the keyboard is";

  surface.ListSelect(kList, 3);
  settings.NoOffline = 1;  // bob drops out: three rows remain
  view.RefillKeepingSelection(surface);
  EXPECT_EQ(surface.ListSelection(kList), 2);
  EXPECT_EQ(view.SelectedName(surface), "ken");

  surface.ListSelect(kList, 0);
  link.friendList = {"ken", "hanako", "echo123"};
  view.RefillKeepingSelection(surface);
  EXPECT_EQ(view.SelectedName(surface), "ken") << "the index is kept, not the contact";

  link.friendList.clear();
  view.RefillKeepingSelection(surface);
  EXPECT_EQ(surface.ListSelection(kList), -1);
  EXPECT_EQ(view.SelectedName(surface), "");
}

// A view made to keep the contact follows it to its new row; when the contact is gone, nothing
// is selected: a neighbour in its place would be a contact the user never chose.
TEST_F(ContactListViewTest, RefillKeepingTheContactFollowsItsSkypeName) {
  ContactListView byContact{link, settings, kList, KeepSelection::kContact};
  byContact.Fill(surface, FillForm::kNormal);
  byContact.RefillKeepingSelection(surface);
  EXPECT_EQ(surface.ListSelection(kList), -1) << "nothing selected stays so";

  surface.ListSelect(kList, 3);
  settings.NoOffline = 1;  // bob, above ken, drops out
  byContact.RefillKeepingSelection(surface);
  EXPECT_EQ(byContact.SelectedName(surface), "ken");
  EXPECT_EQ(surface.ListSelection(kList), 2);

  link.friendList = {"ken", "hanako", "echo123"};
  byContact.RefillKeepingSelection(surface);
  EXPECT_EQ(surface.ListSelection(kList), 0);

  link.friendList = {"hanako", "echo123"};  // ken removed
  byContact.RefillKeepingSelection(surface);
  EXPECT_EQ(surface.ListSelection(kList), -1) << "ken is gone: no row in his place";
  EXPECT_EQ(byContact.SelectedName(surface), "");

  surface.ListSelect(kList, 1);
  link.friends["echo123"].onlineStatus = "OFFLINE";  // hidden by the option, still a contact
  byContact.RefillKeepingSelection(surface);
  EXPECT_EQ(surface.ListSelection(kList), -1) << "echo123 went offline: not listed, not chosen";

  link.friendList.clear();
  byContact.RefillKeepingSelection(surface);
  EXPECT_EQ(surface.ListSelection(kList), -1);
}

// The status column shows every presence a contact can have whole, and both columns with the
// scroll bar fit the list of the partner picker and the contact list at 96 DPI (a dialog unit
// of their 9-point font is 1.5 pixels wide).
TEST_F(ContactListViewTest, TheColumnsShowEveryPresenceWholeAndFitTheirLists) {
  view.Open(surface);
  const std::vector<int>& widths = surface.columnWidths[kList];
  ASSERT_EQ(widths.size(), 2u);
  for (const char* word : {"ONLINE", "OFFLINE", "SKYPEME", "AWAY", "NA", "DND", "UNKNOWN"})
    EXPECT_GE(widths[1], ListCellWidth(PresenceLabel(word))) << word;
  const a11y::ResourceScript script =
      a11y::ReadResourceScript(test_paths::ReadSourceFile("resources/parlino.rc"),
                               test_paths::ReadSourceFile("resources/resource.h"));
  constexpr int kScrollBar = 16;
  for (const a11y::DialogTemplate& dialog : script.dialogs) {
    if (dialog.id != 139 && dialog.id != 140)  // the partner picker, the contact list
      continue;
    for (const a11y::ControlDescription& control : dialog.window.controls) {
      if (control.id == kList) {
        EXPECT_LE(widths[0] + widths[1] + kScrollBar,
                  (control.bounds.right - control.bounds.left) * 3 / 2)
            << dialog.name;
      }
    }
  }
}

TEST_F(ContactListViewTest, OpeningWhileSomePresenceIsUnknownPollsEveryTwoSecondsUntilKnown) {
  view.Open(surface);
  EXPECT_EQ(surface.lists[kList].columns, (Texts{"名前", "状態"}));
  EXPECT_EQ(surface.timers, (std::map<int, unsigned>{{10, 2000}, {11, 120000}}));
  EXPECT_EQ(Column(surface, 1), (Texts{"確認中", "確認中", "確認中", "確認中"}));

  // Polling waits while the link does not allow it.
  link.friendPollEnabled = 0;
  EXPECT_TRUE(view.OnTimer(surface, 10));
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(surface.TimerRunning(10));

  link.friendPollEnabled = 1;
  view.OnTimer(surface, 10);
  EXPECT_EQ(Sent(), (Texts{"GET USER hanako ONLINESTATUS", "GET USER bob ONLINESTATUS",
                           "GET USER echo123 ONLINESTATUS", "GET USER ken ONLINESTATUS"}));
  EXPECT_TRUE(surface.TimerRunning(10));

  for (const char* name : {"hanako", "bob", "echo123", "ken"})
    link.friends[name].onlineStatus = "ONLINE";
  view.OnTimer(surface, 10);
  EXPECT_EQ(Sent().size(), 4u);
  EXPECT_FALSE(surface.TimerRunning(10));
  EXPECT_EQ(link.friendStatusesKnown, 1);

  view.OnTimer(surface, 11);
  EXPECT_EQ(Sent().size(), 4u) << "the two-minute refresh asks for everyone";
  EXPECT_TRUE(surface.TimerRunning(11));
  EXPECT_FALSE(view.OnTimer(surface, 12));
}

TEST_F(ContactListViewTest, OpeningWithEveryPresenceKnownFillsNormallyWithoutTimers) {
  link.friendStatusesKnown = 1;
  settings.NoOffline = 1;
  view.Open(surface);
  EXPECT_TRUE(surface.timers.empty());
  EXPECT_EQ(view.RowNames(), (Texts{"hanako", "echo123", "ken"}));
}

TEST_F(ContactListViewTest, EmptyContactListIsKnownAtTheFirstTick) {
  link.friendList.clear();
  view.Open(surface);
  view.OnTimer(surface, 10);
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(surface.TimerRunning(10));
  EXPECT_EQ(link.friendStatusesKnown, 1);
}

// Contacts removed by Skype's answer inside a send are not asked for afterwards.
TEST_F(ContactListViewTest, PollFollowsContactsRemovedDuringTheWalk) {
  fake.transport.onSend = [this](const FakeSkypeTransport::Sent&) {
    std::erase(link.friendList, "bob");
    std::erase(link.friendList, "echo123");
  };
  view.OnTimer(surface, 11);
  EXPECT_EQ(Sent(), (Texts{"GET USER hanako ONLINESTATUS", "GET USER ken ONLINESTATUS"}));
}

// Names and full names of any length or make-up are shown; what a row stands for stays its
// Skype name.
TEST_F(ContactListViewTest, OddNamesAndPresenceWordsAreShownAsTheyAre) {
  const std::string longName(5000, 'x');
  Contacts({longName + ":ONLINE:" + std::string(3000, 'y'), "a, b:BRB:A and B",
            "tab\there:ONLINE:\xF0\x9F\x98\x80 emoji", "plain:"});
  settings.NoOffline = 1;  // an unknown word is not offline
  view.Fill(surface, FillForm::kNormal);
  EXPECT_EQ(Column(surface, 0), (Texts{longName, "A and B", "\xF0\x9F\x98\x80 emoji", "plain"}));
  EXPECT_EQ(Column(surface, 1), (Texts{"オンライン", "不明", "オンライン", ""}));
  EXPECT_EQ(view.RowNames()[1], "a, b");
}

}  // namespace
}  // namespace parlino::testing
