#include "driver/window_walk.h"

#include <vector>

#include "driver/files.h"
#include "driver/sim_control.h"
#include "driver/wait.h"
#include "driver/windows.h"

namespace parlino::e2e {
namespace {

constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "status ONLINE\n"
    "contact hanako.sato ONLINE 佐藤 花子\n"
    "contact ichiro.suzuki OFFLINE 鈴木 一郎\n"
    "contact keiko.ito ONLINE 伊藤 恵子\n";

// What an opener or a closer reaches: the attached main window, and Parlino's windows by the
// start of their caption once they show.
struct Walk {
  HWND main;
  std::function<HWND(const std::string& caption)> waitForWindow;
};
using Opener = std::function<void(const Walk& walk)>;
using Closer = std::function<void(const Walk& walk, HWND window)>;

constexpr int kChooseParticipantsCommand = 32817;
constexpr int kConferenceContacts = 1003;
constexpr int kConferenceInvitees = 1004;
constexpr int kConferenceAdd = 1001;
constexpr int kConferenceConfirm = 1044;
constexpr int kAddContactCommand = 32780;
constexpr int kSearchText = 1035;
constexpr int kSearchButton = 1001;
constexpr int kProfileCommand = 32771;
constexpr int kProfileSet = 1041;
constexpr char kProfileCaption[] = "Parlino - プロフィール設定";
constexpr char kParticipantsCaption[] = "Parlino - 会議参加者の選択";
constexpr char kAddContactCaption[] = "Parlino - コンタクトを追加";

Opener MenuCommand(int commandId) {
  return [commandId](const Walk& walk) { SendMenuCommand(walk.main, commandId); };
}

// The status window opens on a conference set up: the first two contacts the participant
// dialog lists invited, and the participants confirmed.
void OpenConferenceStatus(const Walk& walk) {
  SendMenuCommand(walk.main, kChooseParticipantsCommand);
  HWND dialog = walk.waitForWindow(kParticipantsCaption);
  ASSERT_NE(dialog, nullptr) << "the participant dialog did not open";
  for (size_t invited = 0; invited < 2; ++invited) {
    HWND contacts = Control(dialog, kConferenceContacts);
    ASSERT_TRUE(WaitUntil([&] { return !ListViewRows(contacts).empty(); }));
    ASSERT_TRUE(SelectListViewRow(contacts, 0));
    PressButton(dialog, kConferenceAdd);
    ASSERT_TRUE(WaitUntil([&] {
      return ListViewRows(Control(dialog, kConferenceInvitees)).size() == invited + 1;
    })) << "the contact was not invited";
  }
  PressButton(dialog, kConferenceConfirm);
}

// The progress window shows while a search waits for Skype; Skype holds back its answer so that
// the window stays while it is walked.
void OpenSearchProgress(const Walk& walk) {
  ASSERT_TRUE(SendSimControl("drop SEARCH USERS"));
  SendMenuCommand(walk.main, kAddContactCommand);
  HWND add = walk.waitForWindow(kAddContactCaption);
  ASSERT_NE(add, nullptr) << "the add contact dialog did not open";
  ASSERT_TRUE(SetControlText(Control(add, kSearchText), "kimura"));
  PressButton(add, kSearchButton);
}

// The profile editor is walked once Skype has filled it: until then its inputs are disabled.
void OpenFilledProfile(const Walk& walk) {
  SendMenuCommand(walk.main, kProfileCommand);
  HWND profile = walk.waitForWindow(kProfileCaption);
  ASSERT_NE(profile, nullptr) << "the profile editor did not open";
  ASSERT_TRUE(WaitUntil([&] { return IsControlEnabled(profile, kProfileSet); }))
      << "Skype did not fill the profile";
}

void CloseWithCancel(HWND window) {
  PressButton(window, IDCANCEL);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(window); })) << "did not close";
}

constexpr int kContactListCommand = 32804;
constexpr int kViewProfileCommand = 32794;
constexpr int kContactList = 1003;
constexpr char kContactListCaption[] = "Parlino - コンタクトリスト一覧";

// The viewer opens from the contact list on hanako.sato.
void OpenProfileViewer(const Walk& walk) {
  SendMenuCommand(walk.main, kContactListCommand);
  HWND list = walk.waitForWindow(kContactListCaption);
  ASSERT_NE(list, nullptr) << "the contact list did not open";
  int hanako = -1;
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<std::vector<std::string>> rows = ListViewRows(Control(list, kContactList));
    for (std::size_t row = 0; row < rows.size(); ++row)
      if (!rows[row].empty() && (rows[row][0] == "hanako.sato" || rows[row][0] == "佐藤 花子"))
        hanako = static_cast<int>(row);
    return hanako >= 0;
  })) << "hanako.sato is not listed";
  ASSERT_TRUE(SelectListViewRow(Control(list, kContactList), hanako));
  SendMenuCommand(list, kViewProfileCommand);
}

// The contact requests window opens from the contact list's menu.
void OpenContactRequests(const Walk& walk) {
  SendMenuCommand(walk.main, kContactListCommand);
  HWND list = walk.waitForWindow(kContactListCaption);
  ASSERT_NE(list, nullptr) << "the contact list did not open";
  SendMenuCommand(list, 3164);
}

// The contact list under the viewer (or the requests window) is closed with it.
void CloseWithTheContactList(const Walk& walk, HWND window) {
  CloseWithCancel(window);
  HWND list = walk.waitForWindow(kContactListCaption);
  ASSERT_NE(list, nullptr);
  CloseWithCancel(list);
}

// The add contact dialog under the progress window is closed with it; the search it waits for
// ends with the dialog.
void CloseSearchProgress(const Walk& walk, HWND window) {
  CloseWithCancel(window);
  HWND add = walk.waitForWindow(kAddContactCaption);
  ASSERT_NE(add, nullptr);
  CloseWithCancel(add);
}

// One line per window: its template, how it opens from the attached main window (nothing: it
// is open from the start), the caption it opens with, and how it closes when closing it takes
// more than its Close button. A window's keys and name for the manual are in
// tests/a11y/window_catalogue.cpp.
struct WindowToWalk {
  int templateId;
  Opener open;
  const char* caption;
  Closer close = nullptr;
};
const WindowToWalk kWindows[] = {
    {102, nullptr, "Parlino: taro.yamada"},
    {139, MenuCommand(32903), "通話先の選択"},
    {147, MenuCommand(32841), "Parlino - 通話状態一覧"},
    {168, MenuCommand(32865), "Parlino - 着信一覧"},
    {169, MenuCommand(32893), "Parlino - 発信履歴"},
    {145, MenuCommand(kChooseParticipantsCommand), kParticipantsCaption},
    {141, OpenConferenceStatus, "Parlino - 会議ステータス"},
    {171, MenuCommand(32918), "Parlino - チャット画面1"},
    {133, MenuCommand(kAddContactCommand), kAddContactCaption},
    {134, OpenSearchProgress, "Parlino - コンタクト検索中", CloseSearchProgress},
    {101, OpenFilledProfile, kProfileCaption},
    {140, MenuCommand(kContactListCommand), kContactListCaption},
    {135, OpenProfileViewer, "Parlino - hanako.satoのプロフィール", CloseWithTheContactList},
    {3102, OpenContactRequests, "Parlino - コンタクト追加のリクエスト", CloseWithTheContactList},
    {3100, MenuCommand(3160), "Parlino - 読み上げ設定"},
    {3101, MenuCommand(3162), "Parlino - 読み上げ履歴"},
    {167, nullptr, "Parlino - デバッグウィンドウ"},
    {100, MenuCommand(32773), "バージョン情報 Parlino"},
};

const WindowToWalk* FindWalked(int templateId) {
  for (const WindowToWalk& window : kWindows)
    if (window.templateId == templateId)
      return &window;
  return nullptr;
}
}  // namespace

HWND WindowWalkTest::StartForWalk(StartedProcess& parlino, const std::string& extraWorld) {
  // The debug window is on; a chat has begun, so that the chat window opens on it.
  EXPECT_TRUE(WriteFileBytes(InFolder(L"Parlino.ini"), "[General]\r\ndebugMode=1\r\n"));
  EXPECT_TRUE(WriteFileBytes(InFolder(L"world.txt"), std::string(kWorld) + extraWorld));
  StartCompanion();
  StartSimulator({L"--scenario", InFolder(L"world.txt")});
  parlino = StartParlino();
  HWND main = WaitForWindow(parlino, "Parlino: taro.yamada (オンライン)");
  EXPECT_NE(main, nullptr) << "Parlino did not attach";
  if (main == nullptr)
    return nullptr;
  EXPECT_TRUE(SendSimControl("chat-message hanako.sato こんにちは"));
  const bool chatBegun = WaitUntil([&] {
    for (const std::string& line : ReadTranscript(TranscriptPath()))
      if (line.find("チャット画面1") != std::string::npos)
        return true;
    return false;
  });
  EXPECT_TRUE(chatBegun) << "the chat did not begin";
  return chatBegun ? main : nullptr;
}

void WindowWalkTest::WalkEveryWindow(const StartedProcess& parlino, HWND main, const Visit& visit) {
  int number = 0;
  for (const a11y::CatalogueEntry& entry : a11y::WindowCatalogue()) {
    ++number;
    const WindowToWalk* walked = FindWalked(entry.templateId);
    if (walked == nullptr)
      continue;
    SCOPED_TRACE("dialog " + std::to_string(entry.templateId) + " (" + entry.title + ")");
    const Walk walk{main,
                    [&](const std::string& caption) { return WaitForWindow(parlino, caption); }};
    if (walked->open)
      walked->open(walk);
    HWND window = WaitForWindow(parlino, walked->caption);
    if (window == nullptr) {
      ADD_FAILURE() << "did not open";
      continue;
    }
    visit(entry, number, window);
    if (walked->close)
      walked->close(walk, window);
    else if (walked->open)
      CloseWithCancel(window);
  }
}

bool WindowWalkTest::Walks(int templateId) {
  return FindWalked(templateId) != nullptr;
}

}  // namespace parlino::e2e
