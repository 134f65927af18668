// The contact requests window through a fake window: the requests with their texts, accepting
// and declining the chosen one, the list following Skype's answers with the same person chosen,
// and the contact list window's menu command that opens it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contacts/contact_list_dlg.h"
#include "contacts/contact_requests_dlg.h"
#include "contacts/contact_view_fixture.h"
#include "contacts/marked_contacts.h"
#include "speech/announcer.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;

constexpr int kRequests = 3170, kAccept = 3171, kDecline = 3172, kOpenRequests = 3164;

class ContactRequestsDlgTest : public ContactViewTest {
 protected:
  FakeDialogSurface& Open() {
    EXPECT_TRUE(fake.dialogs.CreateModeless(dlg, kOwner, true));
    return *fake.dialogs.FakeSurfaceOf(dlg);
  }
  Texts Rows(const FakeDialogSurface& window, int column) const {
    Texts cells;
    for (int row = 0; row < window.ListRowCount(kRequests); ++row)
      cells.push_back(window.ListCell(kRequests, row, column));
    return cells;
  }
  Texts Spoken() {
    for (int tick = 0; tick < 1000 && announcer.HasPending(); ++tick) {
      fake.system.tickCount += 100;
      announcer.Pump();
    }
    return std::exchange(fake.speech.spoken, {});
  }

  Announcer announcer{fake.speech, fake.system};
  CContactRequestsDlg dlg{fake.platform, link, announcer};
};

TEST_F(ContactRequestsDlgTest, TheChosenRequestIsAcceptedOrDeclinedAndTheListFollows) {
  link.contactRequests = {{"hanako", "はじめまして、追加してください"}, {"jiro", "よろしく"}};
  FakeDialogSurface& window = Open();
  EXPECT_EQ(Rows(window, 0), (Texts{"hanako", "jiro"}));
  EXPECT_EQ(Rows(window, 1), (Texts{"はじめまして、追加してください", "よろしく"}));
  EXPECT_EQ(window.ListSelection(kRequests), 0);
  EXPECT_EQ(window.focus, kRequests);
  EXPECT_TRUE(window.IsEnabled(kAccept));

  window.ListSelect(kRequests, 1);
  dlg.OnCommand(kDecline, false);
  EXPECT_EQ(Sent(), Texts{"SET USER jiro ISAUTHORIZED FALSE"});
  EXPECT_EQ(Rows(window, 0).size(), 2u) << "the list follows Skype's answer, not the command";

  // A new request comes before jiro's: jiro stays chosen.
  link.contactRequests["aki"] = "こんにちは";
  dlg.Refill();
  EXPECT_EQ(window.ListCell(kRequests, window.ListSelection(kRequests), 0), "jiro");
  link.contactRequests.erase("jiro");
  dlg.Refill();
  EXPECT_EQ(Rows(window, 0), (Texts{"aki", "hanako"}));
  EXPECT_EQ(window.ListSelection(kRequests), 1);
  dlg.OnCommand(kAccept, false);
  EXPECT_EQ(Sent(), Texts{"SET USER hanako ISAUTHORIZED TRUE"});

  // Detached, nothing is sent and the user hears why.
  link.skypeWindow = 0;
  Spoken();
  dlg.OnCommand(kAccept, false);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Spoken(), Texts{"Skypeに接続していないため、リクエストに答えられません"});
}

TEST_F(ContactRequestsDlgTest, WithoutRequestsTheButtonsAreOffAndTheUserHearsSo) {
  FakeDialogSurface& window = Open();
  EXPECT_EQ(window.ListRowCount(kRequests), 0);
  EXPECT_FALSE(window.IsEnabled(kAccept));
  EXPECT_FALSE(window.IsEnabled(kDecline));
  EXPECT_EQ(Spoken(), Texts{"待っているリクエストはありません"});
  dlg.OnCommand(kAccept, false);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Spoken(), Texts{"待っているリクエストはありません"});
}

// The contact list window opens it from its menu, and passes the main window's word on while
// it is open.
TEST_F(ContactRequestsDlgTest, TheContactListOpensTheRequestsAndKeepsThemCurrent) {
  Contacts({"bob:ONLINE:"});
  link.friendStatusesKnown = 1;
  MarkedContacts marks;
  CContactListDlg list{fake.platform, settings, link, announcer, marks};
  link.contactRequests = {{"hanako", "追加してください"}};
  int rowsSeen = -1;
  fake.dialogs.onModal = [&](Dialog& shown, FakeDialogSurface& window) {
    if (&shown == &list) {
      list.OnCommand(kOpenRequests, true);
    } else if (&shown == &list.RequestsWindow()) {
      link.contactRequests["jiro"] = "よろしく";
      list.ContactRequestsChanged();
      rowsSeen = window.ListRowCount(kRequests);
    }
    return mb::kIdCancel;
  };
  fake.dialogs.RunModal(list, kOwner);
  EXPECT_EQ(rowsSeen, 2);
}

}  // namespace
}  // namespace parlino::testing
