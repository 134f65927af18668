// The chat window and the debug window under Wine with the Skype simulator: messages announced
// with the window closed, shown and read out with it open, an answer sent, a second chat, the log
// saved through the Save As dialog; the debug window turned on by the settings file.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "driver/e2e_test.h"
#include "driver/files.h"
#include "driver/process_group.h"
#include "driver/sim_control.h"
#include "driver/wait.h"
#include "driver/wide_text.h"
#include "driver/windows.h"
#include "text/encoding.h"

namespace parlino::e2e {
namespace {

constexpr char kWorld[] =
    "me taro.yamada 山田 太郎\n"
    "status ONLINE\n"
    "contact hanako.sato ONLINE 佐藤 花子\n"
    "contact ichiro.suzuki ONLINE 鈴木 一郎\n"
    "on-chat hanako.sato reply 1 はい、読みました。\n";

constexpr int kChatOpen = 32918;
constexpr int kChatWithPartner = 32919;
constexpr int kPickerList = 1003, kPickerSelect = 1044;
constexpr int kSaveLog = 32933;
constexpr int kChatWindowBase = 33001;  // window k of the chat window's menu is this + k
constexpr int kInput = 1127, kLog = 1128, kMembers = 1130, kSend = 1001, kEntry = 1150;

class ChatWindowTest : public E2eTest {
 protected:
  // The companion, the simulator playing kWorld (its texts traced) and Parlino started:
  // Parlino's main window once it has attached and asked for the contacts' full names.
  HWND StartAttachedToChats(StartedProcess& parlino) {
    StartCompanion();
    EXPECT_TRUE(WriteFileBytes(InFolder(L"world.txt"), kWorld));
    StartSimulator({L"--scenario", InFolder(L"world.txt"), L"--trace", InFolder(L"trace.txt")});
    parlino = StartParlino();
    HWND main = WaitForWindow(parlino, "Parlino: taro.yamada (オンライン)");
    // The contacts' full names come with the contact list.
    WaitUntil([&] { return SimAsked("GET USER ichiro.suzuki FULLNAME"); });
    return main;
  }
  bool SimAsked(const std::string& command) {
    const std::vector<std::string> lines = ReadSimLog(SimLogPath());
    return std::find(lines.begin(), lines.end(), command) != lines.end();
  }
  bool SimAskedPrefix(const std::string& prefix, const std::string& suffix) {
    for (const std::string& line : ReadSimLog(SimLogPath())) {
      if (line.rfind(prefix, 0) == 0 && line.size() >= suffix.size() &&
          line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
        return true;
    }
    return false;
  }
  bool Heard(const std::string& text) {
    const std::vector<std::string> lines = ReadTranscript(TranscriptPath());
    return std::find(lines.begin(), lines.end(), "SPEAK " + text) != lines.end();
  }
  // A spoken line that begins with prefix and ends with suffix.
  bool HeardAround(const std::string& prefix, const std::string& suffix) {
    for (const std::string& line : ReadTranscript(TranscriptPath())) {
      const std::string full = "SPEAK " + prefix;
      if (line.rfind(full, 0) == 0 && line.size() >= full.size() + suffix.size() &&
          line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
        return true;
    }
    return false;
  }
  // The lines the simulator sent that hold part.
  std::size_t SimSentCount(const std::string& part) {
    std::size_t count = 0;
    for (const std::string& line : ReadSimLog(InFolder(L"trace.txt")))
      count += line.rfind("<- ", 0) == 0 && line.find(part) != std::string::npos ? 1 : 0;
    return count;
  }
  std::string HeardSoFar() { return ::testing::PrintToString(ReadTranscript(TranscriptPath())); }

  // Hanako writes with the chat window closed, is announced, and the window opens on her chat.
  HWND OpenOnAMessageFromHanako(const StartedProcess& parlino, HWND main) {
    EXPECT_TRUE(SendSimControl("chat-message hanako.sato こんにちは"));
    EXPECT_TRUE(WaitUntil([&] {
      return Heard("佐藤 花子 さんから、チャット画面1に、メッセージが送られてきました");
    })) << "heard: "
        << HeardSoFar();
    SendMenuCommand(main, kChatOpen);
    HWND chat = WaitForWindow(parlino, "Parlino - チャット画面1");
    EXPECT_NE(chat, nullptr) << "the chat window did not open on window 1";
    return chat;
  }
};

TEST_F(ChatWindowTest, MessagesAreAnnouncedShownAnsweredAndSaved) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttachedToChats(parlino);
  ASSERT_NE(main, nullptr) << "Parlino did not attach";

  // With the chat window closed: announced by sender and window number. Opened: window 1 shows
  // the entry and the member.
  HWND chat = OpenOnAMessageFromHanako(parlino, main);
  ASSERT_NE(chat, nullptr);
  std::vector<std::string> rows = ListBoxRows(Control(chat, kLog));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].rfind("[佐藤 花子の発言:", 0), 0u) << rows[0];
  // One line a row: a list box draws a line break as boxes.
  EXPECT_NE(rows[0].find("] こんにちは"), std::string::npos) << rows[0];
  EXPECT_EQ(rows[0].find_first_of("\r\n"), std::string::npos) << rows[0];
  EXPECT_EQ(ListBoxRows(Control(chat, kMembers)), std::vector<std::string>{"佐藤 花子"});

  // A second message of the chat on show is read out whole.
  ASSERT_TRUE(SendSimControl("chat-message hanako.sato 二通目です"));
  EXPECT_TRUE(WaitUntil([&] { return HeardAround("[佐藤 花子の発言:", "] \\r\\n二通目です"); }))
      << "heard: " << HeardSoFar();
  EXPECT_TRUE(WaitUntil([&] { return ListBoxRows(Control(chat, kLog)).size() == 2; }));
  // It is selected, and the entry's field shows it whole.
  EXPECT_TRUE(WaitUntil([&] {
    return ControlText(chat, kEntry).find("二通目です") != std::string::npos;
  })) << ControlText(chat, kEntry);

  // An answer: sent to the chat, taken back as our own message, and Hanako replies.
  ASSERT_TRUE(SetControlText(Control(chat, kInput), "よろしくお願いします"));
  PressButton(chat, kSend);
  EXPECT_TRUE(WaitUntil([&] { return SimAskedPrefix("CHATMESSAGE #", " よろしくお願いします"); }))
      << "sent: " << ::testing::PrintToString(ReadSimLog(SimLogPath()));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(chat, kInput).empty(); }));
  EXPECT_TRUE(WaitUntil([&] {
    return HeardAround("[taro.yamadaの発言:", "] \\r\\nよろしくお願いします");
  })) << "heard: "
      << HeardSoFar();
  EXPECT_TRUE(WaitUntil([&] {
    return HeardAround("[佐藤 花子の発言:", "] \\r\\nはい、読みました。");
  })) << "heard: "
      << HeardSoFar();
  EXPECT_EQ(ListBoxRows(Control(chat, kMembers)), std::vector<std::string>{"佐藤 花子"});

  // A second chat arriving while the first is shown gets window 2; window 1 stays on show.
  ASSERT_TRUE(SendSimControl("chat-message ichiro.suzuki 別件です"));
  EXPECT_TRUE(WaitUntil([&] {
    return Heard("鈴木 一郎 さんからチャットメッセージがあり、チャット画面2を追加しました") &&
           Heard("鈴木 一郎 さんから、チャット画面2に、メッセージが送られてきました");
  })) << "heard: "
      << HeardSoFar();
  EXPECT_EQ(WindowText(chat), "Parlino - チャット画面1");

  // Save the log of window 1 through the Save As dialog.
  ASSERT_TRUE(WaitUntil([&] { return ListBoxRows(Control(chat, kLog)).size() == 4; }));
  SendMenuCommand(chat, kSaveLog);
  HWND saveAs = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    saveAs = FindTopLevelWindow({parlino.id, "#32770", "チャットログファイル名の指定", true});
    return saveAs != nullptr;
  })) << "no Save As dialog";
  HWND nameField = nullptr;
  for (HWND child : ChildWindows(saveAs)) {
    if (ClassName(child) == "Edit" && IsWindowVisible(child)) {
      nameField = child;
      break;
    }
  }
  ASSERT_NE(nameField, nullptr);
  const std::wstring logPath = InFolder(L"chatlog.txt");
  ASSERT_TRUE(SetControlText(nameField, Utf8(logPath)));
  PressButton(saveAs, IDOK);
  std::optional<std::string> saved;
  ASSERT_TRUE(WaitUntil([&] {
    saved = ReadFileBytes(logPath);
    return saved.has_value() && !saved->empty();
  })) << "no chat log written";
  const std::string text = text::Cp932ToUtf8(*saved);
  EXPECT_EQ(text.rfind("[佐藤 花子の発言:", 0), 0u) << text;
  for (const char* line : {"] \r\nこんにちは\r\n", "] \r\n二通目です\r\n",
                           "] \r\nよろしくお願いします\r\n", "] \r\nはい、読みました。\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
  EXPECT_EQ(text.find("別件です"), std::string::npos);  // only the window on show
  std::size_t lineEnds = 0;
  for (std::size_t i = 0; i < saved->size(); ++i) {
    if ((*saved)[i] == '\n') {
      ++lineEnds;
      EXPECT_TRUE(i > 0 && (*saved)[i - 1] == '\r') << "a line end without CR at " << i;
    }
  }
  EXPECT_EQ(lineEnds, 8u);
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());
}

// A draft belongs to the chat it was typed for, and a chat Skype reports on its own never takes
// the window away from the chat on show: the other side opening a new chat adds a window, Skype
// reporting a chat that has one (opened again in Skype) changes nothing, and Enter sends the
// reply to the chat it was typed for. The draft is back when its chat is shown again. A message
// Skype refuses comes back to the input and the user hears why.
TEST_F(ChatWindowTest, ADraftStaysWithItsChatAndARefusedMessageComesBack) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttachedToChats(parlino);
  ASSERT_NE(main, nullptr) << "Parlino did not attach";

  HWND chat = OpenOnAMessageFromHanako(parlino, main);
  ASSERT_NE(chat, nullptr);

  // The user is typing when Ichiro opens a chat from his side: it gets window 2, unshown.
  ASSERT_TRUE(SetControlText(Control(chat, kInput), "書きかけの返事"));
  ASSERT_TRUE(SendSimControl("open-chat ichiro.suzuki"));
  EXPECT_TRUE(WaitUntil([&] { return Heard("チャット画面2を追加しました"); }))
      << "heard: " << HeardSoFar();
  EXPECT_EQ(WindowText(chat), "Parlino - チャット画面1");
  EXPECT_EQ(ControlText(chat, kInput), "書きかけの返事");

  // On window 2 the input is its own (empty); the button sends nothing of window 1's draft.
  SendMenuCommand(chat, kChatWindowBase + 2);
  ASSERT_TRUE(WaitUntil([&] { return WindowText(chat) == "Parlino - チャット画面2"; }));
  EXPECT_EQ(ControlText(chat, kInput), "") << "the draft moved with the window";
  PressButton(chat, kSend);

  // Back on window 1, the draft is there; nothing of it went to Ichiro's chat.
  SendMenuCommand(chat, kChatWindowBase + 1);
  ASSERT_TRUE(WaitUntil([&] { return WindowText(chat) == "Parlino - チャット画面1"; }));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(chat, kInput) == "書きかけの返事"; }))
      << "input: " << ControlText(chat, kInput);
  EXPECT_FALSE(SimAskedPrefix("CHATMESSAGE ", "書きかけの返事"));

  // Skype reports Ichiro's chat again (opened in Skype's own window): window 1 stays on show
  // with its draft, and nothing is said.
  const std::size_t heardBefore = ReadTranscript(TranscriptPath()).size();
  ASSERT_TRUE(SendSimControl("open-chat ichiro.suzuki"));
  EXPECT_TRUE(WaitUntil([&] { return SimSentCount(" STATUS DIALOG") == 2; }));
  Sleep(500);
  EXPECT_EQ(WindowText(chat), "Parlino - チャット画面1");
  EXPECT_EQ(ControlText(chat, kInput), "書きかけの返事");
  EXPECT_EQ(ReadTranscript(TranscriptPath()).size(), heardBefore) << "heard: " << HeardSoFar();

  // Skype refuses the message: the text comes back and the user hears it.
  ASSERT_TRUE(SendSimControl("refuse CHATMESSAGE"));
  PressButton(chat, kSend);
  EXPECT_TRUE(WaitUntil([&] {
    return SimAskedPrefix("CHATMESSAGE #hanako.sato/", " 書きかけの返事");
  })) << "sent: "
      << ::testing::PrintToString(ReadSimLog(SimLogPath()));
  EXPECT_TRUE(WaitUntil([&] {
    return HeardAround("チャット画面1のメッセージはSkypeに送信を断られました",
                       "入力した内容は戻してあります。");
  })) << "heard: "
      << HeardSoFar();
  EXPECT_TRUE(WaitUntil([&] { return ControlText(chat, kInput) == "書きかけの返事"; }))
      << "input: " << ControlText(chat, kInput);
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());
}

// Skype 5.7 and later leave out the STATUS RECEIVED of some messages (the simulator, as
// recorded, of every third): only the chat's activity comes, and the missed messages are found
// and announced like the others, each once.
TEST_F(ChatWindowTest, MessagesSkypeDoesNotAnnounceAreFoundAndAnnouncedOnce) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttachedToChats(parlino);
  ASSERT_NE(main, nullptr) << "Parlino did not attach";

  const std::string announced = "佐藤 花子 さんから、チャット画面1に、メッセージが送られてきました";
  const auto times = [&] {
    const std::vector<std::string> heard = ReadTranscript(TranscriptPath());
    return std::count(heard.begin(), heard.end(), "SPEAK " + announced);
  };
  for (int n = 1; n <= 3; ++n) {
    ASSERT_TRUE(SendSimControl("chat-message hanako.sato " + std::to_string(n) + "通目"));
    EXPECT_TRUE(WaitUntil([&] { return times() == n; }))
        << "message " << n << "; heard: " << HeardSoFar();
  }
  EXPECT_TRUE(SimAsked("SEARCH MISSEDCHATMESSAGES"));
  EXPECT_EQ(SimSentCount(" STATUS RECEIVED"), 2u) << "Skype announced the third itself";
  Sleep(500);
  EXPECT_EQ(times(), 3) << "heard: " << HeardSoFar();

  SendMenuCommand(main, kChatOpen);
  HWND chat = WaitForWindow(parlino, "Parlino - チャット画面1");
  ASSERT_NE(chat, nullptr);
  const std::vector<std::string> rows = ListBoxRows(Control(chat, kLog));
  ASSERT_EQ(rows.size(), 3u) << ::testing::PrintToString(rows);
  EXPECT_NE(rows[2].find("] 3通目"), std::string::npos) << rows[2];  // one line a row
}

// Opening a chat with a partner Skype will not chat with: the user hears why, and no window
// appears that looks as if it were open.
TEST_F(ChatWindowTest, ARefusedChatIsToldToTheUser) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttachedToChats(parlino);
  ASSERT_NE(main, nullptr) << "Parlino did not attach";
  ASSERT_TRUE(SendSimControl("refuse CHAT CREATE"));

  SendMenuCommand(main, kChatWithPartner);
  HWND picker = WaitForWindow(parlino, "チャット相手の選択");
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return ListViewRows(Control(picker, kPickerList)).size() >= 2; }));
  const std::vector<std::vector<std::string>> rows = ListViewRows(Control(picker, kPickerList));
  const auto hanako = std::find_if(rows.begin(), rows.end(), [](const auto& row) {
    return !row.empty() && (row[0] == "hanako.sato" || row[0] == "佐藤 花子");
  });
  ASSERT_NE(hanako, rows.end());
  ASSERT_TRUE(
      SelectListViewRow(Control(picker, kPickerList), static_cast<int>(hanako - rows.begin())));
  PressButton(picker, kPickerSelect);
  EXPECT_TRUE(WaitUntil([&] {
    return Heard("佐藤 花子 さんとのチャットを開けませんでした（2 Unknown command）。");
  })) << "heard: "
      << HeardSoFar();
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());
}

// A chat the user begins: the partner chosen in the picker's chat mode, Skype asked to create the
// chat, the chat window opened on it with the partner as its member, a message typed there sent
// to that chat.
TEST_F(ChatWindowTest, AChatCreatedWithAPartnerChosenInThePicker) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttachedToChats(parlino);
  ASSERT_NE(main, nullptr) << "Parlino did not attach";

  SendMenuCommand(main, kChatWithPartner);
  HWND picker = WaitForWindow(parlino, "チャット相手の選択");
  ASSERT_NE(picker, nullptr) << "the picker did not open in its chat mode";
  std::vector<std::vector<std::string>> rows;
  auto hanako = rows.end();
  ASSERT_TRUE(WaitUntil([&] {
    rows = ListViewRows(Control(picker, kPickerList));
    hanako = std::find_if(rows.begin(), rows.end(), [](const auto& row) {
      return !row.empty() && (row[0] == "hanako.sato" || row[0] == "佐藤 花子");
    });
    return hanako != rows.end();
  })) << ::testing::PrintToString(rows);
  ASSERT_TRUE(
      SelectListViewRow(Control(picker, kPickerList), static_cast<int>(hanako - rows.begin())));
  PressButton(picker, kPickerSelect);

  EXPECT_TRUE(WaitUntil([&] { return SimAsked("CHAT CREATE hanako.sato"); }))
      << "sent: " << ::testing::PrintToString(ReadSimLog(SimLogPath()));
  HWND chat = WaitForWindow(parlino, "Parlino - チャット画面1");
  ASSERT_NE(chat, nullptr) << "the chat window did not open on the new chat";
  EXPECT_TRUE(WaitUntil([&] {
    return ListBoxRows(Control(chat, kMembers)) == std::vector<std::string>{"佐藤 花子"};
  })) << ::testing::PrintToString(ListBoxRows(Control(chat, kMembers)));
  // The user opened it: said so, not as a message from the partner.
  EXPECT_TRUE(WaitUntil([&] { return Heard("佐藤 花子 さんとのチャット画面1を開きました"); }))
      << "heard: " << HeardSoFar();
  EXPECT_FALSE(HeardAround("佐藤 花子 さんからチャットメッセージがあり", "を追加しました"));

  ASSERT_TRUE(SetControlText(Control(chat, kInput), "初めまして"));
  PressButton(chat, kSend);
  EXPECT_TRUE(WaitUntil([&] { return SimAskedPrefix("CHATMESSAGE #", " 初めまして"); }))
      << "sent: " << ::testing::PrintToString(ReadSimLog(SimLogPath()));
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());
}

TEST_F(ChatWindowTest, DebugWindowShowsTheTrafficWhenTheSettingsFileTurnsItOnAndSavesIt) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  ASSERT_TRUE(WriteFileBytes(InFolder(L"Parlino.ini"), "[General]\r\ndebugMode=1\r\n"));
  StartedProcess parlino;
  HWND main = StartAttachedToChats(parlino);
  ASSERT_NE(main, nullptr) << "Parlino did not attach";
  HWND debug = FindTopLevelWindow({parlino.id, "", "Parlino - デバッグウィンドウ", true});
  ASSERT_NE(debug, nullptr) << "the debug window is not shown";

  constexpr int kCommand = 1009, kSendButton = 1010, kSent = 1005, kReceived = 1004, kSave = 1008;
  auto has = [](const std::vector<std::string>& rows, const std::string& text) {
    return std::find(rows.begin(), rows.end(), text) != rows.end();
  };
  EXPECT_TRUE(WaitUntil([&] { return has(ListBoxRows(Control(debug, kSent)), "GET USERSTATUS"); }));
  EXPECT_TRUE(
      WaitUntil([&] { return has(ListBoxRows(Control(debug, kReceived)), "USERSTATUS ONLINE"); }));

  // A typed command goes to Skype unchanged.
  ASSERT_TRUE(SetControlText(Control(debug, kCommand), "GET USER hanako.sato CITY"));
  PressButton(debug, kSendButton);
  EXPECT_TRUE(WaitUntil([&] { return SimAsked("GET USER hanako.sato CITY"); }));
  EXPECT_TRUE(WaitUntil(
      [&] { return ListBoxRows(Control(debug, kSent)).front() == "GET USER hanako.sato CITY"; }));

  PressButton(debug, kSave);
  std::optional<MessageBoxInfo> box;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox(parlino.id, "保存")).has_value(); }));
  EXPECT_EQ(box->text, "保存しました。");
  PressMessageBoxButton(box->window, IDOK);
  const std::optional<std::string> sent = ReadFileBytes(InFolder(L"Debug_OutMsg.txt"));
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->rfind("GET USER hanako.sato CITY\r\n", 0), 0u) << *sent;
  EXPECT_NE(sent->find("\r\nGET USERSTATUS\r\n"), std::string::npos) << *sent;
  const std::optional<std::string> received = ReadFileBytes(InFolder(L"Debug_InMsg.txt"));
  ASSERT_TRUE(received.has_value());
  EXPECT_NE(received->find("USERSTATUS ONLINE\r\n"), std::string::npos);
  EXPECT_TRUE(ReadFileBytes(InFolder(L"Debug_OtherMsg.txt")).has_value());
}

}  // namespace
}  // namespace parlino::e2e

namespace parlino::e2e {
namespace {

// Alt and a digit as the dialog manager gets it from the keyboard: WM_SYSKEYDOWN, posted.
void PressAltDigit(HWND target, char digit) {
  const UINT scanCode = MapVirtualKeyW(static_cast<UINT>(digit), MAPVK_VK_TO_VSC);
  constexpr LPARAM kAltDown = LPARAM{1} << 29;
  PostMessageW(target, WM_SYSKEYDOWN, static_cast<WPARAM>(digit),
               1 | (static_cast<LPARAM>(scanCode) << 16) | kAltDown);
}

// Alt+1 reads the newest entry again and twice quickly copies it; while the session is locked
// (as Windows tells the program) a message of the chat on show is told without its body, which
// Alt+1 still reads; unlocked, bodies are read out again.
TEST_F(ChatWindowTest, AltDigitsReadTheLastMessagesAndALockedSessionKeepsBodiesQuiet) {
  PARLINO_E2E_REQUIRE_PARLINO();
  PARLINO_E2E_REQUIRE_SIMULATOR();
  StartedProcess parlino;
  HWND main = StartAttachedToChats(parlino);
  ASSERT_NE(main, nullptr) << "Parlino did not attach";
  HWND chat = OpenOnAMessageFromHanako(parlino, main);
  ASSERT_NE(chat, nullptr);

  PressAltDigit(Control(chat, kInput), '1');
  EXPECT_TRUE(WaitUntil([&] { return HeardAround("[佐藤 花子の発言:", "] \\r\\nこんにちは"); }))
      << "heard: " << HeardSoFar();
  PressAltDigit(Control(chat, kInput), '2');
  EXPECT_TRUE(WaitUntil([&] { return Heard("メッセージは1件だけです"); })) << HeardSoFar();
  PressAltDigit(Control(chat, kInput), '1');
  PressAltDigit(Control(chat, kInput), '1');
  EXPECT_TRUE(WaitUntil([&] { return Heard("コピーしました"); })) << HeardSoFar();
  EXPECT_TRUE(FindMessageBoxes(parlino.id).empty());

  const auto TimesHeard = [&](const std::string& text) {
    const std::vector<std::string> lines = ReadTranscript(TranscriptPath());
    return static_cast<int>(std::count(lines.begin(), lines.end(), "SPEAK " + text));
  };
  HWND watch = FindWindowExW(HWND_MESSAGE, nullptr, L"ParlinoSessionWatch", nullptr);
  ASSERT_NE(watch, nullptr) << "no window follows the session";
  SendMessageW(watch, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1);
  const std::string told = "佐藤 花子 さんから、チャット画面1に、メッセージが送られてきました";
  const int toldBefore = TimesHeard(told);
  ASSERT_TRUE(SendSimControl("chat-message hanako.sato 暗証番号は1234です"));
  // The read-out asked for above is still taken to be playing: the message waits its turn.
  EXPECT_TRUE(
      WaitUntil([&] { return TimesHeard(told) == toldBefore + 1; }, std::chrono::seconds(30)))
      << HeardSoFar();
  EXPECT_TRUE(WaitUntil([&] { return ListBoxRows(Control(chat, kLog)).size() == 2; }));
  EXPECT_FALSE(HeardAround("[佐藤 花子の発言:", "] \\r\\n暗証番号は1234です")) << HeardSoFar();
  PressAltDigit(Control(chat, kInput), '1');
  EXPECT_TRUE(WaitUntil([&] {
    return HeardAround("[佐藤 花子の発言:", "] \\r\\n暗証番号は1234です");
  })) << "asked for: "
      << HeardSoFar();

  SendMessageW(watch, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 1);
  ASSERT_TRUE(SendSimControl("chat-message hanako.sato 解除後です"));
  EXPECT_TRUE(WaitUntil([&] { return HeardAround("[佐藤 花子の発言:", "] \\r\\n解除後です"); },
                        std::chrono::seconds(30)))
      << "heard: " << HeardSoFar();
}

}  // namespace
}  // namespace parlino::e2e
