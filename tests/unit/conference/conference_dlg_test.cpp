// The conference participant dialog through a fake window: its own copy of the contacts, Add,
// Remove and Confirm with their enabling by count, the error boxes, Enter in the lists, the
// presence poll, sorts, the display-name relabel and the Skype connection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calltable/call_table.h"
#include "conference/conference_dlg.h"
#include "contacts/contact_view_fixture.h"
#include "fakes/list_cell_width.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;
constexpr int kContacts = 1003;
constexpr int kInvitees = 1004;
constexpr int kAdd = 1001;
constexpr int kRemove = 1002;
constexpr int kConfirm = 1044;
constexpr int kVkReturn = 0x0D;
constexpr const char* kCo005 = "選択した相手は、現在通話中です。(Error:CO005)";
constexpr const char* kCa002 = "会議参加者を最低2名選択してください。(Error:CA002)";

class ConferenceDlgTest : public ContactViewTest {
 protected:
  ConferenceDlgTest() {
    Contacts({"hanako:ONLINE:佐藤 花子", "ichiro:ONLINE:鈴木 一郎", "Zed:OFFLINE:Zed Zulu",
              "bob:AWAY:"});
    link.friendStatusesKnown = 1;
    settings.ViewMode = 1;
    fake.dialogs.ownerSurfaces[kOwner] = &owner;
  }

  // The dialog's window, opened.
  FakeDialogSurface& Open() {
    EXPECT_TRUE(fake.dialogs.CreateModeless(dialog, kOwner, true));
    return *fake.dialogs.FakeSurfaceOf(dialog);
  }

  // Invites the contact shown in row `row` of the contact list.
  void AddRow(FakeDialogSurface& window, int row) {
    window.ListSelect(kContacts, row);
    dialog.OnCommand(kAdd, false);
  }

  // A world of twelve online contacts c01..c12.
  void TwelveContacts() {
    std::vector<std::string> entries;
    for (int i = 1; i <= 12; ++i)
      entries.push_back((i < 10 ? "c0" : "c") + std::to_string(i) + ":ONLINE:");
    Contacts(entries);
  }

  Texts Rows(const FakeDialogSurface& window, int list, int column = 0) const {
    Texts cells;
    for (int row = 0; row < window.ListRowCount(list); ++row)
      cells.push_back(window.ListCell(list, row, column));
    return cells;
  }

  struct Buttons {
    bool add, remove, confirm;
    bool operator==(const Buttons&) const = default;
  };
  static Buttons ButtonsOf(const FakeDialogSurface& window) {
    return {window.IsEnabled(kAdd), window.IsEnabled(kRemove), window.IsEnabled(kConfirm)};
  }

  FakeDialogSurface owner{kOwner};
  CallTable callTable;
  CConferenceDlg dialog{fake.platform, settings, link, callTable};
};

TEST_F(ConferenceDlgTest, OpeningShowsTheContactsAnEmptyInviteListAndTheOptionMarks) {
  settings.NoOffline = 1;
  FakeDialogSurface& window = Open();
  EXPECT_EQ(Rows(window, kContacts), (Texts{"佐藤 花子", "鈴木 一郎", "bob"}));
  EXPECT_EQ(Rows(window, kContacts, 1), (Texts{"オンライン", "オンライン", "一時退席中"}));
  EXPECT_EQ(window.lists[kContacts].columns, (Texts{"名前", "状態"}));
  EXPECT_EQ(window.lists[kInvitees].columns, (Texts{"名前"}));
  // The status column shows the longest presence whole (it showed two characters).
  EXPECT_GE(window.columnWidths[kContacts].at(1), ListCellWidth("一時退席中"));
  EXPECT_EQ(window.ListRowCount(kInvitees), 0);
  EXPECT_EQ(ButtonsOf(window), (Buttons{true, false, false}));
  EXPECT_TRUE(window.IsMenuItemChecked(32803));
  EXPECT_TRUE(window.IsMenuItemChecked(32857));
  EXPECT_EQ(window.controls[1086].font, 0);
  EXPECT_EQ(window.controls[kContacts].font, 1);
  EXPECT_EQ(window.controls[kConfirm].font, 3);
  EXPECT_TRUE(window.timers.empty()) << "presence is known: no poll";
  EXPECT_TRUE(dialog.WhiteStaticBackground());
}

// Remove from one invitee, Confirm from two, Add off at ten; and back again.
TEST_F(ConferenceDlgTest, ButtonsFollowTheNumberOfInvitees) {
  TwelveContacts();
  FakeDialogSurface& window = Open();
  const std::vector<std::pair<int, Buttons>> expected = {
      {1, {true, true, false}}, {2, {true, true, true}},   {3, {true, true, true}},
      {9, {true, true, true}},  {10, {false, true, true}},
  };
  int invited = 0;
  for (const auto& [count, buttons] : expected) {
    while (invited < count) {
      AddRow(window, 0);
      ++invited;
    }
    EXPECT_EQ(ButtonsOf(window), buttons) << count << " invitees";
    EXPECT_EQ(window.ListRowCount(kInvitees), count);
  }
  EXPECT_EQ(Rows(window, kContacts), (Texts{"c11", "c12"}));

  window.ListSelect(kInvitees, 0);
  dialog.OnCommand(kRemove, false);
  EXPECT_EQ(ButtonsOf(window), (Buttons{true, true, true})) << "nine: Add comes back";
  while (window.ListRowCount(kInvitees) > 1) {
    window.ListSelect(kInvitees, 0);
    dialog.OnCommand(kRemove, false);
  }
  EXPECT_EQ(ButtonsOf(window), (Buttons{true, true, false})) << "one invitee";
  window.focus = 0;
  window.ListSelect(kInvitees, 0);
  dialog.OnCommand(kRemove, false);
  EXPECT_EQ(ButtonsOf(window), (Buttons{true, false, false}));
  EXPECT_EQ(window.focus, kContacts) << "the last one removed: back to the contacts";
  EXPECT_EQ(window.ListRowCount(kContacts), 12);
}

// A presence refill keeps the contact the user chose, not the row number; once that contact has
// left the list nothing is chosen, so Add and Enter invite nobody the user did not hear.
TEST_F(ConferenceDlgTest, ARefillKeepsTheChosenContactByName) {
  settings.NoOffline = 1;
  FakeDialogSurface& window = Open();
  ASSERT_EQ(Rows(window, kContacts), (Texts{"佐藤 花子", "鈴木 一郎", "bob"}));
  window.ListSelect(kContacts, 1);  // ichiro
  link.friends["hanako"].onlineStatus = "OFFLINE";
  dialog.Refill();
  ASSERT_EQ(Rows(window, kContacts), (Texts{"鈴木 一郎", "bob"}));
  EXPECT_EQ(window.ListSelection(kContacts), 0);

  link.friends["ichiro"].onlineStatus = "OFFLINE";
  dialog.Refill();
  EXPECT_EQ(window.ListSelection(kContacts), -1);
  dialog.OnCommand(kAdd, false);
  window.focus = kContacts;
  dialog.OnKeyDown(kVkReturn);
  EXPECT_EQ(window.ListRowCount(kInvitees), 0);
}

// Even with Add left enabled (a command the window had queued), the eleventh name is refused.
TEST_F(ConferenceDlgTest, AFullInviteListTakesNoEleventhName) {
  TwelveContacts();
  FakeDialogSurface& window = Open();
  for (int i = 0; i < 10; ++i)
    AddRow(window, 0);
  window.Enable(kAdd, true);
  AddRow(window, 0);
  EXPECT_EQ(window.ListRowCount(kInvitees), 10);
  EXPECT_EQ(window.ListRowCount(kContacts), 2);
  dialog.OnCommand(kConfirm, false);
  const auto& chosen = dialog.ChosenNames();
  EXPECT_EQ(chosen[0], "c01");
  EXPECT_EQ(chosen[9], "c10");
}

// A reconnection works the buttons out from the invite list; Skype may attach again without a
// disconnection in between, so nothing remembered from before is trusted.
TEST_F(ConferenceDlgTest, ConnectionDisablesEverythingAndReconnectionFollowsTheCount) {
  TwelveContacts();
  FakeDialogSurface& window = Open();
  for (int i = 0; i < 10; ++i)
    AddRow(window, 0);
  dialog.EnableSkypeFunctions(false);
  for (int id : {kContacts, kInvitees, kAdd, kRemove, kConfirm})
    EXPECT_FALSE(window.IsEnabled(id)) << id;
  EXPECT_TRUE(window.IsEnabled(2)) << "the user can always close it";
  window.SetFocus(kContacts);
  EXPECT_FALSE(dialog.OnKeyDown(kVkReturn));
  EXPECT_EQ(window.ListRowCount(kInvitees), 10);

  dialog.EnableSkypeFunctions(true);
  EXPECT_TRUE(window.IsEnabled(kContacts));
  EXPECT_TRUE(window.IsEnabled(kInvitees));
  EXPECT_EQ(ButtonsOf(window), (Buttons{false, true, true}));

  window.Enable(kAdd, true);  // a stale state from before
  dialog.EnableSkypeFunctions(true);
  EXPECT_EQ(ButtonsOf(window), (Buttons{false, true, true}));
  fake.dialogs.Destroy(dialog);
  dialog.EnableSkypeFunctions(false);  // no window: nothing happens
  dialog.Refill();
}

// In a call means in progress, connecting, ringing out or held by either side.
TEST_F(ConferenceDlgTest, AContactInACallIsRefusedWithCo005AndStaysListed) {
  for (int state = 0; state <= 10; ++state) {
    callTable["ichiro"].state = state;
    FakeDialogSurface& window = Open();
    AddRow(window, 1);
    if (state >= 1 && state <= 5) {
      ASSERT_EQ(window.messageBoxes.size(), 1u) << state;
      EXPECT_EQ(window.messageBoxes[0].text, kCo005);
      EXPECT_EQ(window.messageBoxes[0].caption, "エラー");
      EXPECT_EQ(window.messageBoxes[0].flags, mb::kIconError);
      EXPECT_EQ(Rows(window, kContacts)[1], "鈴木 一郎") << state;
      EXPECT_EQ(window.ListRowCount(kInvitees), 0) << state;
    } else {
      EXPECT_TRUE(window.messageBoxes.empty()) << state;
      EXPECT_EQ(Rows(window, kInvitees), (Texts{"鈴木 一郎"})) << state;
    }
    fake.dialogs.Destroy(dialog);
  }
  FakeDialogSurface& window = Open();
  window.ListSelect(kContacts, -1);
  dialog.OnCommand(kAdd, false);
  EXPECT_EQ(window.ListRowCount(kInvitees), 0) << "no selection: nothing";
  EXPECT_FALSE(callTable.count("hanako")) << "the look-up added no entry";
}

TEST_F(ConferenceDlgTest, ConfirmNeedsTwoAndHandsOverTheNamesInTheOrderAdded) {
  FakeDialogSurface& window = Open();
  dialog.OnCommand(kConfirm, false);
  AddRow(window, 3);  // bob
  dialog.OnCommand(kConfirm, false);
  ASSERT_EQ(window.messageBoxes.size(), 2u);
  for (const auto& box : window.messageBoxes) {
    EXPECT_EQ(box.text, kCa002);
    EXPECT_EQ(box.caption, "エラー");
    EXPECT_EQ(box.flags, mb::kIconError);
  }
  EXPECT_FALSE(window.closed);

  AddRow(window, 0);  // hanako
  AddRow(window, 1);  // Zed (ichiro moved up to row 0)
  EXPECT_EQ(Rows(window, kInvitees), (Texts{"bob", "佐藤 花子", "Zed Zulu"}));
  dialog.OnCommand(kConfirm, false);
  EXPECT_TRUE(window.closed);
  EXPECT_EQ(window.closeResult, mb::kIdOk);
  const auto& chosen = dialog.ChosenNames();
  EXPECT_EQ(Texts(chosen.begin(), chosen.begin() + 4), (Texts{"bob", "hanako", "Zed", ""}));
  EXPECT_EQ(chosen[9], "");
}

TEST_F(ConferenceDlgTest, EachShowingStartsAfreshAndClosingCancels) {
  FakeDialogSurface* window = &Open();
  AddRow(*window, 0);
  AddRow(*window, 0);
  dialog.OnCommand(kConfirm, false);
  ASSERT_EQ(dialog.ChosenNames()[0], "hanako");
  fake.dialogs.Destroy(dialog);

  window = &Open();
  EXPECT_EQ(dialog.ChosenNames()[0], "") << "emptied at each start";
  EXPECT_EQ(window->ListRowCount(kContacts), 4);
  EXPECT_EQ(window->ListRowCount(kInvitees), 0);
  EXPECT_EQ(link.friendList, (Texts{"hanako", "ichiro", "Zed", "bob"}));
  dialog.OnCommand(1, false);
  EXPECT_FALSE(window->closed) << "Enter never closes the dialog";
  for (int command : {2, 32836}) {
    window->closed = false;
    dialog.OnCommand(command, command != 2);
    EXPECT_TRUE(window->closed);
    EXPECT_EQ(window->closeResult, mb::kIdCancel);
  }
}

// Enter in a list moves its selected contact while that list's button is enabled; the key goes
// on to the dialog.
TEST_F(ConferenceDlgTest, EnterInEitherListMovesTheSelectedContact) {
  FakeDialogSurface& window = Open();
  window.ListSelect(kContacts, 1);
  window.SetFocus(kContacts);
  EXPECT_FALSE(dialog.OnKeyDown(kVkReturn));
  EXPECT_EQ(Rows(window, kInvitees), (Texts{"鈴木 一郎"}));
  EXPECT_FALSE(dialog.OnKeyDown('A')) << "other keys are left alone";
  EXPECT_EQ(window.ListRowCount(kInvitees), 1);

  window.SetFocus(2);
  dialog.OnKeyDown(kVkReturn);
  EXPECT_EQ(window.ListRowCount(kInvitees), 1) << "Enter on another control adds nobody";

  window.SetFocus(kInvitees);
  window.ListSelect(kInvitees, 0);
  EXPECT_FALSE(dialog.OnKeyDown(kVkReturn));
  EXPECT_EQ(window.ListRowCount(kInvitees), 0);
  EXPECT_EQ(Rows(window, kContacts).back(), "鈴木 一郎") << "back at the end of the list";

  window.SetFocus(kContacts);
  window.Enable(kAdd, false);
  dialog.OnKeyDown(kVkReturn);
  EXPECT_EQ(window.ListRowCount(kInvitees), 0) << "Add disabled: Enter adds nobody";
}

// A removed invitee goes to the end of the contact list, unless hide-offline hides it there.
TEST_F(ConferenceDlgTest, RemovedInviteesReturnToTheEndUnlessHiddenAsOffline) {
  FakeDialogSurface& window = Open();
  AddRow(window, 0);  // hanako
  AddRow(window, 1);  // Zed
  window.ListSelect(kInvitees, 0);
  dialog.OnCommand(kRemove, false);
  EXPECT_EQ(Rows(window, kContacts), (Texts{"鈴木 一郎", "bob", "佐藤 花子"}));
  dialog.OnCommand(32857, true);
  window.ListSelect(kInvitees, 0);
  dialog.OnCommand(kRemove, false);
  EXPECT_EQ(Rows(window, kContacts), (Texts{"鈴木 一郎", "bob", "佐藤 花子"}))
      << "Zed is offline and hidden";
  EXPECT_EQ(window.ListRowCount(kInvitees), 0);
  dialog.OnCommand(32857, true);
  EXPECT_EQ(Rows(window, kContacts).back(), "Zed Zulu");

  window.ListSelect(kInvitees, -1);
  dialog.OnCommand(kRemove, false);  // nothing selected: only the refill
  EXPECT_EQ(window.ListRowCount(kContacts), 4);
}

// The dialog sorts its own copy: the link's list, which the other windows show, keeps its order.
TEST_F(ConferenceDlgTest, SortsReorderOnlyTheDialogsOwnCopy) {
  FakeDialogSurface& window = Open();
  AddRow(window, 0);  // hanako is invited: she is not in the copy any more
  dialog.OnCommand(32838, true);
  EXPECT_EQ(Rows(window, kContacts), (Texts{"Zed Zulu", "bob", "鈴木 一郎"}));
  dialog.OnCommand(32839, true);
  EXPECT_EQ(Rows(window, kContacts), (Texts{"鈴木 一郎", "bob", "Zed Zulu"}));
  dialog.OnListEvent(kContacts, ListEvent::kHeaderClicked, 1);
  EXPECT_EQ(Rows(window, kContacts), (Texts{"鈴木 一郎", "bob", "Zed Zulu"}))
      << "the status header sorts nothing";
  dialog.OnListEvent(kContacts, ListEvent::kHeaderClicked, 0);
  const Texts first = Rows(window, kContacts);
  dialog.OnListEvent(kContacts, ListEvent::kHeaderClicked, 0);
  EXPECT_NE(Rows(window, kContacts), first) << "each click reverses the one before";
  EXPECT_EQ(link.friendList, (Texts{"hanako", "ichiro", "Zed", "bob"}));
}

TEST_F(ConferenceDlgTest, DisplayNameToggleRelabelsBothLists) {
  FakeDialogSurface& window = Open();
  AddRow(window, 0);
  AddRow(window, 0);
  dialog.OnCommand(32803, true);
  EXPECT_EQ(settings.ViewMode, 0);
  EXPECT_FALSE(owner.IsMenuItemChecked(32803));
  EXPECT_EQ(Rows(window, kContacts), (Texts{"Zed", "bob"}));
  EXPECT_EQ(Rows(window, kInvitees), (Texts{"hanako", "ichiro"}));
  dialog.OnCommand(32803, true);
  EXPECT_TRUE(owner.IsMenuItemChecked(32803));
  EXPECT_EQ(Rows(window, kInvitees), (Texts{"佐藤 花子", "鈴木 一郎"}));
}

// Names too long for a row, and names outside code page 932, in both lists.
TEST_F(ConferenceDlgTest, LongAndForeignNamesAreShownWhole) {
  const std::string longName(51, 'x');
  Contacts({"long:ONLINE:" + longName, "foreign:ONLINE:Ωmega 😀 김", "amp:ONLINE:A&B"});
  FakeDialogSurface& window = Open();
  EXPECT_EQ(Rows(window, kContacts), (Texts{"long", "Ωmega 😀 김", "A&B"}));
  for (int i = 0; i < 3; ++i)
    AddRow(window, 0);
  EXPECT_EQ(Rows(window, kInvitees), (Texts{"long", "Ωmega 😀 김", "A&B"}));
}

// Before any presence is known every contact shows "確認中"; the poll asks for the contacts
// that are not invited and stops once each has another word.
TEST_F(ConferenceDlgTest, FirstFillMarksEveryoneCheckingAndPollsTheCandidates) {
  link.friendStatusesKnown = 0;
  FakeDialogSurface& window = Open();
  EXPECT_EQ(Rows(window, kContacts, 1), (Texts{"確認中", "確認中", "確認中", "確認中"}));
  EXPECT_TRUE(window.TimerRunning(10));
  EXPECT_TRUE(window.TimerRunning(11));
  EXPECT_EQ(link.friendListUpdated, 0);

  AddRow(window, 0);  // hanako
  Sent();
  dialog.OnTimer(10);
  EXPECT_EQ(Sent(), (Texts{"GET USER ichiro ONLINESTATUS", "GET USER Zed ONLINESTATUS",
                           "GET USER bob ONLINESTATUS"}));
  EXPECT_TRUE(window.TimerRunning(10));
  for (const char* name : {"ichiro", "Zed", "bob"})
    link.friends[name].onlineStatus = "ONLINE";
  dialog.Refill();
  EXPECT_EQ(Rows(window, kContacts, 1), (Texts{"オンライン", "オンライン", "オンライン"}));
  dialog.OnTimer(10);
  EXPECT_FALSE(window.TimerRunning(10)) << "every candidate known";
  EXPECT_EQ(link.friendStatusesKnown, 1);
  Sent();
  dialog.OnTimer(11);
  EXPECT_EQ(Sent().size(), 3u) << "the two-minute refresh goes on";
}

}  // namespace
}  // namespace parlino::testing
