// The contact list window through a fake window: opening, the profile and delete commands with
// their keys and errors, the selection that follows the chosen contact, sorts, options, the
// presence poll and the main window's calls.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "contacts/contact_list_dlg.h"
#include "contacts/contact_view_fixture.h"
#include "contacts/marked_contacts.h"
#include "speech/announcer.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;

constexpr int kViewProfile = 32794;
constexpr int kDelete = 32782;
constexpr int kMark = 3163;
constexpr int kKeyEnter = 0x0D, kKeyDelete = 0x2E;
constexpr const char* kPr001 = "プロフィールを取得するユーザを選択してください。(Error:PR001)";
constexpr const char* kDe001 = "削除するユーザを選択してください。(Error:DE001)";

class ContactListDlgTest : public ContactViewTest {
 protected:
  ContactListDlgTest() {
    Contacts({"hanako:ONLINE:佐藤 花子", "Zed:OFFLINE:Zed Zulu", "bob:AWAY:"});
    link.friendStatusesKnown = 1;
    settings.ViewMode = 1;
    fake.dialogs.ownerSurfaces[kOwner] = &owner;
  }

  // Shows the contact list; user plays the user on its window. A profile viewer opened meanwhile
  // is handed to viewer.
  int Show(std::function<void(FakeDialogSurface&)> user,
           std::function<void(FakeDialogSurface&)> viewer = nullptr) {
    fake.dialogs.onModal = [&, user, viewer](Dialog& shown, FakeDialogSurface& window) {
      if (&shown == &dlg)
        user(window);
      else if (viewer)
        viewer(window);
      return mb::kIdCancel;
    };
    return fake.dialogs.RunModal(dlg, kOwner);
  }

  FakeDialogSurface owner{kOwner};
  Announcer announcer{fake.speech, fake.system};
  MarkedContacts marks;
  CContactListDlg dlg{fake.platform, settings, link, announcer, marks};
  Texts viewerNames;  // the Skype name of each profile viewer shown
};

TEST_F(ContactListDlgTest, OpeningShowsTheContactsFontsAndOptionMarks) {
  settings.NoOffline = 1;
  Show([&](FakeDialogSurface& window) {
    EXPECT_EQ(window.lists[kList].columns, (Texts{"名前", "状態"}));
    EXPECT_EQ(Column(window, 0), (Texts{"佐藤 花子", "bob"}));
    EXPECT_EQ(Column(window, 1), (Texts{"オンライン", "一時退席中"}));
    EXPECT_EQ(window.controls[kList].font, 1);
    EXPECT_EQ(window.controls[2].font, 3);
    EXPECT_EQ(window.FocusedControl(), kList);
    EXPECT_TRUE(window.IsMenuItemChecked(32803));
    EXPECT_TRUE(window.IsMenuItemChecked(32857));
    EXPECT_TRUE(window.timers.empty()) << "presence is known: no poll";
  });
}

// Until every presence is known the list shows every contact as being checked and asks Skype
// every 2 s; the answers reach it through the main window's Refill.
TEST_F(ContactListDlgTest, OpenedBeforePresenceIsKnownShowsCheckingAndPolls) {
  link.friendStatusesKnown = 0;
  settings.NoOffline = 1;
  Show([&](FakeDialogSurface& window) {
    EXPECT_EQ(Column(window, 1), (Texts{"確認中", "確認中", "確認中"}));
    EXPECT_TRUE(window.TimerRunning(10));
    EXPECT_TRUE(window.TimerRunning(11));
    dlg.OnTimer(10);
    EXPECT_EQ(Sent(), (Texts{"GET USER hanako ONLINESTATUS", "GET USER Zed ONLINESTATUS",
                             "GET USER bob ONLINESTATUS"}));
    link.friends["hanako"].onlineStatus = "ONLINE";
    link.friends["Zed"].onlineStatus = "OFFLINE";
    link.friends["bob"].onlineStatus = "AWAY";
    dlg.Refill();
    EXPECT_EQ(Column(window, 0), (Texts{"佐藤 花子", "bob"}));
    dlg.OnTimer(10);
    EXPECT_FALSE(window.TimerRunning(10));
    EXPECT_EQ(link.friendStatusesKnown, 1);
    EXPECT_TRUE(window.TimerRunning(11));
  });
}

// The profile of the contact in the selected row, by its Skype name, never the text shown.
TEST_F(ContactListDlgTest, ViewProfileShowsTheViewerForTheSelectedContact) {
  Show(
      [&](FakeDialogSurface& window) {
        window.ListSelect(kList, 1);
        dlg.OnCommand(kViewProfile, true);
        window.ListSelect(kList, 0);
        window.focus = kList;
        EXPECT_TRUE(dlg.OnKeyDown(kKeyEnter));
        EXPECT_EQ(window.repaints, 2) << "the list window is drawn again after each";
        EXPECT_TRUE(window.messageBoxes.empty());
      },
      [&](FakeDialogSurface& viewerWindow) {
        viewerNames.push_back(dlg.ProfileViewer().UserName());
        EXPECT_EQ(viewerWindow.owner, fake.dialogs.FakeSurfaceOf(dlg));
      });
  EXPECT_EQ(viewerNames, (Texts{"Zed", "hanako"}));
}

TEST_F(ContactListDlgTest, CommandsWithoutASelectionShowTheirErrors) {
  Show([&](FakeDialogSurface& window) {
    window.focus = kList;
    window.ListSelect(kList, -1);  // Ctrl+Space takes the first row's selection away
    EXPECT_TRUE(dlg.OnKeyDown(kKeyEnter));
    dlg.OnCommand(kViewProfile, true);
    EXPECT_TRUE(dlg.OnKeyDown(kKeyDelete));
    dlg.OnCommand(kDelete, true);
    std::vector<std::pair<std::string, unsigned>> boxes;
    for (const auto& box : window.messageBoxes) {
      EXPECT_EQ(box.caption, "エラー");
      boxes.push_back({box.text, box.flags});
    }
    const std::vector<std::pair<std::string, unsigned>> expected = {{kPr001, mb::kIconError},
                                                                    {kPr001, mb::kIconError},
                                                                    {kDe001, mb::kIconError},
                                                                    {kDe001, mb::kIconError}};
    EXPECT_EQ(boxes, expected);
    EXPECT_FALSE(window.closed);
  });
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(fake.dialogs.modalRuns.size(), 1u) << "no profile viewer";
}

// Enter and Delete are the list's keys only while it has the focus; other keys pass on.
TEST_F(ContactListDlgTest, KeysActOnlyOnTheFocusedList) {
  Show([&](FakeDialogSurface& window) {
    window.ListSelect(kList, 0);
    window.focus = 2;
    EXPECT_FALSE(dlg.OnKeyDown(kKeyEnter));
    EXPECT_FALSE(dlg.OnKeyDown(kKeyDelete));
    window.focus = kList;
    EXPECT_FALSE(dlg.OnKeyDown('A'));
    EXPECT_TRUE(window.messageBoxes.empty());
  });
  EXPECT_EQ(fake.dialogs.modalRuns.size(), 1u) << "no profile viewer";
}

// The question names the contact as the row shows it, with the Skype name after it; only Yes
// sends the removal, and the list waits for Skype.
TEST_F(ContactListDlgTest, DeleteAsksAndSendsTheRemovalOnYes) {
  Show([&](FakeDialogSurface& window) {
    window.ListSelect(kList, 1);
    window.messageBoxAnswers = {mb::kIdNo, mb::kIdYes};
    dlg.OnCommand(kDelete, true);
    EXPECT_TRUE(Sent().empty());
    window.focus = kList;
    EXPECT_TRUE(dlg.OnKeyDown(kKeyDelete));
    ASSERT_EQ(window.messageBoxes.size(), 2u);
    EXPECT_EQ(window.messageBoxes[1].text, "Zed Zulu（Zed）を削除してもよろしいですか？");
    EXPECT_EQ(window.messageBoxes[1].caption, "削除確認");
    EXPECT_EQ(window.messageBoxes[1].flags, mb::kYesNo | mb::kIconQuestion);
    EXPECT_EQ(Sent(), Texts{"SET USER Zed BUDDYSTATUS 1"});
    EXPECT_EQ(Column(window, 0), (Texts{"佐藤 花子", "Zed Zulu", "bob"}));

    // Skype's notice: the main window drops the contact, then reloads the list.
    link.friendList = {"hanako", "bob"};
    link.friends.erase("Zed");
    dlg.ReloadContacts();
    EXPECT_EQ(Column(window, 0), (Texts{"佐藤 花子", "bob"}));
    EXPECT_TRUE(window.timers.empty());
  });
}

// A presence refill, with hide offline on, moves the chosen contact up a row: the selection
// goes with it, also while the question is open, and the removal is for that contact.
TEST_F(ContactListDlgTest, DeleteActsOnTheChosenContactAfterAPresenceRefill) {
  settings.NoOffline = 1;
  Show([&](FakeDialogSurface& window) {
    ASSERT_EQ(Column(window, 0), (Texts{"佐藤 花子", "bob"}));
    window.ListSelect(kList, 1);
    link.friends["hanako"].onlineStatus = "OFFLINE";
    dlg.Refill();
    EXPECT_EQ(window.ListSelection(kList), 0);
    window.onMessageBox = [&](const FakeDialogSurface::MessageBoxCall&) {
      link.friends["hanako"].onlineStatus = "ONLINE";
      dlg.Refill();  // hanako is back above bob while the question is open
    };
    window.messageBoxAnswers = {mb::kIdYes};
    dlg.OnCommand(kDelete, true);
    EXPECT_EQ(window.messageBoxes.back().text, "bobを削除してもよろしいですか？");
    EXPECT_EQ(window.ListSelection(kList), 1);
  });
  EXPECT_EQ(Sent(), Texts{"SET USER bob BUDDYSTATUS 1"});
}

// With hide-offline on, the chosen contact going offline leaves the list: nothing is chosen
// then, and Delete asks for a choice instead of naming the neighbour that took the row.
TEST_F(ContactListDlgTest, DeleteAfterTheChosenContactLeftTheListAsksForAChoice) {
  settings.NoOffline = 1;
  link.friends["Zed"].onlineStatus = "ONLINE";
  Show([&](FakeDialogSurface& window) {
    ASSERT_EQ(Column(window, 0), (Texts{"佐藤 花子", "Zed Zulu", "bob"}));
    window.ListSelect(kList, 1);
    link.friends["Zed"].onlineStatus = "OFFLINE";
    dlg.Refill();
    EXPECT_EQ(Column(window, 0), (Texts{"佐藤 花子", "bob"}));
    EXPECT_EQ(window.ListSelection(kList), -1);
    window.focus = kList;
    EXPECT_TRUE(dlg.OnKeyDown(kKeyDelete));
    ASSERT_EQ(window.messageBoxes.size(), 1u);
    EXPECT_EQ(window.messageBoxes[0].text, kDe001);

    // Chosen again: the question names what the row shows; without display names, the Skype
    // name alone.
    window.ListSelect(kList, 0);
    window.messageBoxAnswers = {mb::kIdNo, mb::kIdNo};
    dlg.OnCommand(kDelete, true);
    settings.ViewMode = 0;
    dlg.OnCommand(kDelete, true);
    ASSERT_EQ(window.messageBoxes.size(), 3u);
    EXPECT_EQ(window.messageBoxes[1].text, "佐藤 花子（hanako）を削除してもよろしいですか？");
    EXPECT_EQ(window.messageBoxes[2].text, "hanakoを削除してもよろしいですか？");
  });
  EXPECT_TRUE(Sent().empty());
}

// After a removal while presence is still unknown, the reload starts over: every contact as
// being checked, and the poll.
TEST_F(ContactListDlgTest, ReloadBeforePresenceIsKnownResetsAndPolls) {
  Show([&](FakeDialogSurface& window) {
    link.friendStatusesKnown = 0;
    link.friendList = {"hanako", "bob"};
    dlg.ReloadContacts();
    EXPECT_EQ(Column(window, 1), (Texts{"確認中", "確認中"}));
    EXPECT_TRUE(window.TimerRunning(10));
    EXPECT_TRUE(window.TimerRunning(11));
  });
}

// Sorting reorders the contacts themselves, by Skype name in byte order; only the name header
// sorts, each click the other way. The chosen contact stays selected.
TEST_F(ContactListDlgTest, SortCommandsAndTheNameHeaderSortTheContacts) {
  Show([&](FakeDialogSurface& window) {
    window.ListSelect(kList, 2);  // bob
    dlg.OnCommand(32838, true);
    EXPECT_EQ(link.friendList, (Texts{"Zed", "bob", "hanako"}));
    EXPECT_EQ(Column(window, 0), (Texts{"Zed Zulu", "bob", "佐藤 花子"}));
    EXPECT_EQ(window.ListSelection(kList), 1);
    dlg.OnCommand(32839, true);
    EXPECT_EQ(link.friendList, (Texts{"hanako", "bob", "Zed"}));

    dlg.OnListEvent(kList, ListEvent::kHeaderClicked, 1);
    EXPECT_EQ(link.friendList, (Texts{"hanako", "bob", "Zed"}))
        << "the status header sorts nothing";
    dlg.OnListEvent(kList, ListEvent::kHeaderClicked, 0);
    EXPECT_EQ(link.friendList, (Texts{"Zed", "bob", "hanako"})) << "the first click ascends";
    dlg.OnListEvent(kList, ListEvent::kHeaderClicked, 0);
    EXPECT_EQ(link.friendList, (Texts{"hanako", "bob", "Zed"}));
  });
}

// Each option is flipped here, stored and mirrored in the main window's menu; the list follows.
TEST_F(ContactListDlgTest, ViewOptionsFlipStoreMirrorAndRefill) {
  owner.CheckMenuItem(32803, true);
  Show([&](FakeDialogSurface& window) {
    dlg.OnCommand(32803, true);
    EXPECT_FALSE(window.IsMenuItemChecked(32803));
    EXPECT_FALSE(owner.IsMenuItemChecked(32803));
    EXPECT_EQ(settings.ViewMode, 0);
    EXPECT_EQ(Column(window, 0), (Texts{"hanako", "Zed", "bob"}));

    window.ListSelect(kList, 2);
    dlg.OnCommand(32857, true);
    EXPECT_TRUE(owner.IsMenuItemChecked(32857));
    EXPECT_EQ(settings.NoOffline, 1);
    EXPECT_EQ(Column(window, 0), (Texts{"hanako", "bob"}));
    EXPECT_EQ(window.ListSelection(kList), 1);
  });
}

TEST_F(ContactListDlgTest, EnterDoesNothingAndEscapeOrCloseCancels) {
  for (int command : {2, 32836}) {
    const int result = Show([&](FakeDialogSurface& window) {
      dlg.OnCommand(1, false);
      EXPECT_FALSE(window.closed);
      dlg.OnCommand(command, command != 2);
      EXPECT_TRUE(window.closed);
    });
    EXPECT_EQ(result, mb::kIdCancel);
  }
}

TEST_F(ContactListDlgTest, ProfileDeleteAndListFollowTheConnection) {
  Show([&](FakeDialogSurface& window) {
    dlg.EnableSkypeFunctions(false);
    EXPECT_FALSE(window.IsMenuItemEnabled(kViewProfile));
    EXPECT_FALSE(window.IsMenuItemEnabled(kDelete));
    EXPECT_FALSE(window.IsEnabled(kList));
    EXPECT_TRUE(window.IsEnabled(2)) << "the user can always close it";
    dlg.EnableSkypeFunctions(true);
    EXPECT_TRUE(window.IsMenuItemEnabled(kViewProfile));
    EXPECT_TRUE(window.IsMenuItemEnabled(kDelete));
    EXPECT_TRUE(window.IsEnabled(kList));
  });
  // No window: nothing to do.
  dlg.EnableSkypeFunctions(false);
  dlg.ReloadContacts();
  dlg.Refill();
  EXPECT_TRUE(Sent().empty());
}

// Ctrl+M (or the menu) marks the chosen contact for presence announcements and again unmarks it:
// the row shows it, the user hears it, the file keeps it and the announcer knows it at once.
// The selection stays on the contact.
TEST_F(ContactListDlgTest, MarkingAContactShowsSaysStoresAndHandsItOn) {
  constexpr const char* kMarksFile = "C:\\Parlino\\MarkedContacts.txt";
  Show([&](FakeDialogSurface& window) {
    window.focus = kList;
    window.ListSelect(kList, 2);
    window.heldKeys.insert(0x11);
    EXPECT_TRUE(dlg.OnKeyDown('M'));
    window.heldKeys.clear();
    EXPECT_EQ(Column(window, 0), (Texts{"佐藤 花子", "Zed Zulu", "★bob"}));
    EXPECT_EQ(window.ListSelection(kList), 2);
    EXPECT_EQ(fake.speech.spoken.back(), "bobに読み上げの印を付けました");
    EXPECT_EQ(fake.system.files[kMarksFile], "bob\r\n");
    EXPECT_EQ(announcer.MarkedContacts(), (std::set<std::string>{"bob"}));

    window.ListSelect(kList, 0);
    dlg.OnCommand(kMark, true);
    EXPECT_EQ(Column(window, 0), (Texts{"★佐藤 花子", "Zed Zulu", "★bob"}));
    EXPECT_EQ(fake.speech.spoken.back(), "佐藤 花子に読み上げの印を付けました");
    EXPECT_EQ(fake.system.files[kMarksFile], "bob\r\nhanako\r\n");

    window.ListSelect(kList, 2);
    dlg.OnCommand(kMark, true);
    EXPECT_EQ(Column(window, 0), (Texts{"★佐藤 花子", "Zed Zulu", "bob"}));
    EXPECT_EQ(fake.speech.spoken.back(), "bobの読み上げの印を外しました");
    EXPECT_EQ(announcer.MarkedContacts(), (std::set<std::string>{"hanako"}));
    EXPECT_FALSE(dlg.OnKeyDown('M')) << "M alone finds a row by its first letter";
    EXPECT_TRUE(window.messageBoxes.empty());
  });
}

TEST_F(ContactListDlgTest, MarkingWithoutAChoiceOrAFileSaysWhy) {
  marks.Toggle("Zed");
  fake.system.unwritable.insert("C:\\Parlino\\MarkedContacts.txt");
  Show([&](FakeDialogSurface& window) {
    EXPECT_EQ(Column(window, 0), (Texts{"佐藤 花子", "★Zed Zulu", "bob"})) << "marks show at once";
    window.ListSelect(kList, -1);
    dlg.OnCommand(kMark, true);
    EXPECT_EQ(fake.speech.spoken.back(), "印を付けるコンタクトを選んでください");
    window.ListSelect(kList, 0);
    dlg.OnCommand(kMark, true);
    ASSERT_EQ(window.messageBoxes.size(), 1u);
    EXPECT_EQ(window.messageBoxes[0].text, CContactListDlg::kMarkSaveFailedText);
    EXPECT_EQ(window.messageBoxes[0].flags, mb::kIconError);
    EXPECT_TRUE(marks.IsMarked("hanako")) << "the mark holds for this run";
  });
}

}  // namespace
}  // namespace parlino::testing
