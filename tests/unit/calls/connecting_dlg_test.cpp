// The call status list through a fake window: which calls are listed and how, one row per
// conference, the selection kept across refills, and the choice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calls/connecting_dlg.h"
#include "contacts/contact_view_fixture.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;

// Drives the call status list, CConnectingDlg, through a fake modal window. A test fills callTable
// and groupTable, sets during to play the user, and calls Open, which runs the dialog and stores
// its result. The dialog reads the tables live, so a test can change an entry while the window is
// open and call Fill to see the rows follow. Rows are copied into shown while the window is open
// and compared after Open returns.
class ConnectingDlgTest : public ContactViewTest {
 protected:
  ConnectingDlgTest() {
    // Carol's full name has 26 one-byte letters and 13 two-byte characters, 26 + 26 = 52 bytes in
    // code page 932, which is too long to be shown.
    Contacts({"alice:ONLINE:Alice", "bob:ONLINE:Bob",
              "carol:ONLINE:" + std::string(26, 'C') + "漢漢漢漢漢漢漢漢漢漢漢漢漢",
              "dave:ONLINE:Dave"});
    settings.ViewMode = 1;
    // The table holds this entry in every test, so each expected list also shows that it gets no
    // row.
    callTable[kNoPartner] = Entry(kNoPartner, "0", 0);
  }

  // The defaults describe a plain call: group key \"0\" means no group, just as call id \"0\"
  // means no call.
  static CallEntry Entry(const std::string& name, const std::string& callId, int state,
                         const std::string& groupKey = "0", int conference = 0) {
    CallEntry entry;
    entry.participants[0] = name;
    entry.callId = callId;
    entry.state = state;
    entry.groupKey = groupKey;
    entry.isConference = conference;
    return entry;
  }

  // Shows the list modally; `during` plays the user on its window.
  void Open() {
    fake.dialogs.onModal = [&](Dialog&, FakeDialogSurface& open) {
      // Without during the window is simply cancelled. The value returned here gives way to the
      // dialog's own result if it has closed itself.
      return during ? during(open) : mb::kIdCancel;
    };
    result = fake.dialogs.RunModal(list, kOwner);
  }
  // The rows as "name / status".
  Texts Rows(const FakeDialogSurface& open) const {
    Texts rows;
    for (int row = 0; row < open.ListRowCount(kList); ++row)
      rows.push_back(open.ListCell(kList, row, 0) + " / " + open.ListCell(kList, row, 1));
    return rows;
  }

  CallTable callTable;
  GroupTable groupTable;
  // Declared after the two tables because members are built in this order and the dialog is given
  // both of them.
  CConnectingDlg list{fake.platform, link, settings, callTable, groupTable};
  std::function<int(FakeDialogSurface&)> during;
  Texts shown;
  int result = 0;
};

TEST_F(ConnectingDlgTest, ListsCallsUnderWayAndJustEndedButNotIdleOrRingingHere) {
  const std::pair<int, std::string> states[] = {
      {0, ""},       {1, "通話中"},         {2, "接続中"},   {3, "呼出中"},
      {4, "保留"},   {5, "相手が応答保留"}, {6, "通話終了"}, {7, "呼び出し失敗"},
      {8, "話し中"}, {9, "呼び出し失敗"},   {10, ""},        {11, "不明"}};
  for (const auto& [state, text] : states) {
    // The call id stays valid throughout, so only the state decides whether bob gets a row.
    callTable["bob"] = Entry("bob", "17", state);
    during = [&](FakeDialogSurface& open) {
      shown = Rows(open);
      return mb::kIdCancel;
    };
    Open();
    // States 0 and 10 give no row at all, while an unknown state such as 11 is still listed, with
    // a text that says so.
    const bool listed = state != 0 && state != 10;
    EXPECT_EQ(shown, listed ? Texts{"Bob / " + text} : Texts{}) << "state " << state;
  }
}

TEST_F(ConnectingDlgTest, EntriesWithoutACallAreNotListed) {
  callTable["alice"] = Entry("alice", "0", 1);  // reset: no call
  callTable[""] = Entry("", "5", 1);
  // Even with a call id and an active state, the entry for no partner stays out of the list.
  callTable[kNoPartner].state = 1;
  callTable[kNoPartner].callId = "9";
  callTable["dave"] = Entry("dave", "", 2);  // prepared, not yet routed: an empty id is listed
  during = [&](FakeDialogSurface& open) {
    shown = Rows(open);
    return mb::kIdCancel;
  };
  Open();
  EXPECT_EQ(shown, (Texts{"Dave / 接続中"}));
}

// A three-party conference appears once, under its group's first member.
TEST_F(ConnectingDlgTest, ConferenceIsOneRowUnderItsFirstMember) {
  CallGroup& group = groupTable["C42"];
  // bob comes first here although alice is entered first in the call table below, so the row's
  // name can only come from the group.
  group.members = {"bob", "alice", "dave"};
  group.memberCount = 3;
  for (const std::string name : {"alice", "bob", "dave"})
    callTable[name] = Entry(name, "3" + name, 1, "C42", 1);
  callTable["carol"] = Entry("carol", "40", 4);
  during = [&](FakeDialogSurface& open) {
    shown = Rows(open);
    for (const std::string name : {"alice", "bob", "dave"})
      callTable[name].state = 4;
    // All three members are on hold by now. The refill changes the conference's text, and its
    // single row is added to shown as the third string.
    list.Fill();
    shown.push_back(Rows(open)[0]);
    return mb::kIdCancel;
  };
  Open();
  // carol's full name is 52 code page 932 bytes: her Skype name stands in for it.
  EXPECT_EQ(shown, (Texts{"Bob / 会議中", "carol / 保留", "Bob / 会議中(保留)"}));
}

TEST_F(ConnectingDlgTest, SelectChoosesTheRowsPartnerOrShowsCa004) {
  callTable["alice"] = Entry("alice", "11", 4);
  callTable["bob"] = Entry("bob", "12", 1);
  during = [&](FakeDialogSurface& open) {
    EXPECT_EQ(open.ListSelection(kList), 0) << "the first row shows where the keyboard is";
    // Takes away the preselected row, so the first attempt shows the error and leaves the window
    // open for the second.
    open.ListSelect(kList, -1);
    list.OnCommand(1044, false);
    EXPECT_FALSE(open.closed);
    for (const auto& box : open.messageBoxes)
      shown.push_back(box.caption + ": " + box.text);
    open.ListSelect(kList, 0);
    list.OnCommand(1044, false);
    return mb::kIdCancel;
  };
  Open();
  EXPECT_EQ(shown, Texts{"エラー: 切り替える通話先の相手を選択してください。(Error:CA004)"});
  // The dialog closed itself with OK, which wins over the kIdCancel that during returns.
  EXPECT_EQ(result, mb::kIdOk);
  EXPECT_EQ(list.ChosenName(), "alice");
}

TEST_F(ConnectingDlgTest, FillKeepsTheRowIndexAndTheHeaderSortsTheContacts) {
  callTable["alice"] = Entry("alice", "11", 4);
  callTable["bob"] = Entry("bob", "12", 1);
  during = [&](FakeDialogSurface& open) {
    open.ListSelect(kList, 1);
    // A changed state alone keeps both rows, so the selection stays on row 1.
    callTable["alice"].state = 2;
    list.Fill();
    EXPECT_EQ(open.ListSelection(kList), 1);
    callTable["bob"] = Entry("bob", "0", 0);  // bob's call was reset
    list.Fill();
    // Only alice's row is left, so index 1 no longer exists and the last remaining row is
    // selected.
    EXPECT_EQ(open.ListSelection(kList), 0);
    EXPECT_EQ(Rows(open), (Texts{"Alice / 接続中"}));

    list.OnListEvent(kList, ListEvent::kHeaderClicked, 0);
    const Texts first = link.friendList;
    list.OnListEvent(kList, ListEvent::kHeaderClicked, 0);
    EXPECT_NE(link.friendList, first);
    EXPECT_EQ(Rows(open), (Texts{"Alice / 接続中"})) << "rows keep the call table's order";
    // Closes the window as cancelled, and that result must win over the kIdOk returned next.
    list.OnCommand(2, false);
    return mb::kIdOk;
  };
  Open();
  EXPECT_EQ(result, mb::kIdCancel);
  list.Fill();  // no window: nothing happens
}

}  // namespace
}  // namespace parlino::testing
