// The chat window through the fake surface: arriving messages with the window closed and open,
// new windows and their announcements, sending, the read-out keys, the options and saving.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/app_settings.h"
#include "chat/chat_dlg.h"
#include "fakes/fake_platform.h"
#include "skype/skype_link.h"

namespace parlino::testing {
namespace {

using Texts = std::vector<std::string>;

constexpr WindowHandle kOwner = 0x4000;
constexpr WindowHandle kSkype = 0x7777;
constexpr int kToday = 1797296707;      // 2026-12-15 10:05:07 in Japan, the fake's today
constexpr int kYesterday = 1797260399;  // 2026-12-14 23:59:59

// Control ids and commands of the chat window.
constexpr int kSend = 1001, kInput = 1127, kLog = 1128, kMembers = 1130, kEntry = 1150;
constexpr int kUseDisplayNames = 32803, kMessagesOnly = 32935, kSaveLog = 32933, kClose = 32836;
constexpr int kWindowItem1 = 33002;
// Keys.
constexpr int kEnter = 0x0D, kShift = 0x10, kControl = 0x11, kLeft = 0x25, kUp = 0x26,
              kRight = 0x27, kDown = 0x28, kTab = 0x09;

class ChatDlgTest : public ::testing::Test {
 protected:
  ChatDlgTest()
      : link(
            fake.transport, fake.system, [](std::string_view, std::string_view, unsigned) {},
            kOwner, 0),
        dlg(fake.platform, link, settings, announcer) {
    link.currentUserHandle = "taro";
    link.skypeWindow = kSkype;
    link.friends["bob"].fullName = "Bob Smith";
    settings.ViewMode = 1;
  }

  FakeDialogSurface& Open(const std::string& partner = "") {
    dlg.pendingPartner = partner;
    EXPECT_TRUE(fake.dialogs.CreateModeless(dlg, kOwner, true));
    return *fake.dialogs.FakeSurfaceOf(dlg);
  }
  FakeDialogSurface& Window() { return *fake.dialogs.FakeSurfaceOf(dlg); }
  void CloseWindow() {
    dlg.OnCommand(2, false);
    fake.dialogs.Destroy(dlg);
  }
  void Message(const std::string& chat, const std::string& sender, const std::string& body,
               int timestamp = kToday) {
    dlg.ChatMessageArrived({chat, sender, timestamp, body}, fake.dialogs.WindowExists(dlg));
  }
  // What was said, once the announcements waiting behind earlier speech had their turn.
  Texts Spoken() {
    for (int tick = 0; tick < 10000 && announcer.HasPending(); ++tick) {
      fake.system.tickCount += 100;
      announcer.Pump();
    }
    return std::exchange(fake.speech.spoken, {});
  }
  Texts Sent() {
    Texts commands = fake.transport.Commands();
    fake.transport.sent.clear();
    return commands;
  }
  Texts Rows(int id) {
    Texts rows;
    for (int row = 0; row < Window().ListBoxCount(id); ++row)
      rows.push_back(Window().ListBoxText(id, row));
    return rows;
  }
  Texts MenuItems() {
    Texts items;
    for (const auto& item : Window().popups[1])
      items.push_back(std::to_string(item.commandId) + " " + item.caption +
                      (Window().IsMenuItemEnabled(item.commandId) ? "" : " (grayed)"));
    return items;
  }
  bool Key(int key, std::initializer_list<int> held = {}) {
    Window().heldKeys = held;
    return dlg.OnKeyDown(key);
  }

  FakePlatform fake;
  AppSettings settings;
  SkypeLink link;
  Announcer announcer{fake.speech, fake.system};
  CChatDlg dlg;
};

TEST_F(ChatDlgTest, MessagesWithTheWindowClosedAreKeptAndAnnouncedBySenderAndWindow) {
  Message("#bob/$taro;1", "bob", "こんにちは");
  Message("#carol/$taro;2", "carol", "やあ", kYesterday);
  Message("#bob/$taro;1", "bob", "元気？");
  EXPECT_EQ(Spoken(), (Texts{"Bob Smith さんから、チャット画面1に、メッセージが送られてきました",
                             "carol さんから、チャット画面2に、メッセージが送られてきました",
                             "Bob Smith さんから、チャット画面1に、メッセージが送られてきました"}));
  EXPECT_EQ(dlg.WindowCount(), 2);

  // Opening shows window 1 with its log (arrival order) and members.
  FakeDialogSurface& window = Open();
  EXPECT_EQ(window.Caption(), "Parlino - チャット画面1");
  // One row an entry, its line break a space (a list box draws one as boxes).
  EXPECT_EQ(Rows(kLog),
            (Texts{"[Bob Smithの発言:10:05:07] こんにちは", "[Bob Smithの発言:10:05:07] 元気？"}));
  EXPECT_EQ(Rows(kMembers), Texts{"Bob Smith"});
  // The newest entry is selected and shown whole.
  EXPECT_EQ(window.ListBoxSelection(kLog), 1);
  EXPECT_EQ(window.Text(kEntry), "[Bob Smithの発言:10:05:07] \r\n元気？");
  // Each window item says who the chat is with.
  EXPECT_EQ(MenuItems(),
            (Texts{"33002 チャット1(&1) Bob Smith (grayed)", "33003 チャット2(&2) carol"}));
  EXPECT_TRUE(window.IsEnabled(kInput));
  EXPECT_TRUE(window.IsEnabled(kSend));
  EXPECT_EQ(window.focus, kInput);
  EXPECT_EQ(window.horizontalExtents[kLog], window.TextWidth(kLog, Rows(kLog)[0]) + 3);  // widest

  // Another day shows the date.
  dlg.OnCommand(kWindowItem1 + 1, true);
  EXPECT_EQ(window.Caption(), "Parlino - チャット画面2");
  EXPECT_EQ(Rows(kLog), Texts{"[carolの発言:2026/12/14 23:59:59] やあ"});
  EXPECT_EQ(window.horizontalExtents[kLog], window.TextWidth(kLog, Rows(kLog)[0]) + 3);
  EXPECT_EQ(MenuItems(),
            (Texts{"33002 チャット1(&1) Bob Smith", "33003 チャット2(&2) carol (grayed)"}));
}

TEST_F(ChatDlgTest, OpeningWithoutAnyChatLeavesInputAndSendDisabled) {
  FakeDialogSurface& window = Open();
  EXPECT_FALSE(window.IsEnabled(kInput));
  EXPECT_FALSE(window.IsEnabled(kSend));
  EXPECT_TRUE(window.popups.empty());  // the placeholder item stays
  EXPECT_EQ(window.controls[kInput].textLimit, 256);
  EXPECT_TRUE(window.IsMenuItemChecked(kUseDisplayNames));
  EXPECT_FALSE(window.IsMenuItemChecked(kMessagesOnly));
}

TEST_F(ChatDlgTest, AMessageOfTheChatOnShowIsAppendedSelectedAndReadOut) {
  Message("#bob/$taro;1", "bob", "一通目");
  FakeDialogSurface& window = Open();
  Spoken();
  window.SetText(kEntry, "[Bob Smithの発言:10:05:07] \r\n一通目");  // the first one chosen before
  Message("#bob/$taro;1", "bob", "二通目");
  EXPECT_EQ(Rows(kLog).size(), 2u);
  EXPECT_EQ(window.ListBoxSelection(kLog), 1);
  EXPECT_EQ(window.Text(kEntry), "[Bob Smithの発言:10:05:07] \r\n二通目") << "follows the row";
  EXPECT_EQ(Spoken(), Texts{"[Bob Smithの発言:10:05:07] \r\n二通目"});

  // With the messages-only option, only the message; a new sender joins the member list.
  dlg.OnCommand(kMessagesOnly, true);
  EXPECT_EQ(settings.onlymessage, 1);
  EXPECT_TRUE(window.IsMenuItemChecked(kMessagesOnly));
  Message("#bob/$taro;1", "dave", "三通目");
  EXPECT_EQ(Spoken(), Texts{"三通目"});
  EXPECT_EQ(Rows(kMembers), (Texts{"Bob Smith", "dave"}));
  EXPECT_EQ(window.ListBoxSelection(kLog), 2);
}

TEST_F(ChatDlgTest, OwnMessagesAreLoggedAndSpokenButTheUserIsNoMember) {
  Message("#bob/$taro;1", "bob", "質問です");
  Open();
  Spoken();
  Message("#bob/$taro;1", "taro", "はい");
  EXPECT_EQ(Spoken(), Texts{"[taroの発言:10:05:07] \r\nはい"});
  EXPECT_EQ(Rows(kMembers), Texts{"Bob Smith"});
}

TEST_F(ChatDlgTest, FirstMessageOfAnotherChatAddsAWindowWithoutLeavingTheOneOnShow) {
  Message("#bob/$taro;1", "bob", "一");
  FakeDialogSurface& window = Open();
  Spoken();
  Message("#carol/$taro;2", "carol", "二");
  EXPECT_EQ(Spoken(), (Texts{"carol さんからチャットメッセージがあり、チャット画面2を追加しました",
                             "carol さんから、チャット画面2に、メッセージが送られてきました"}));
  EXPECT_EQ(window.Caption(), "Parlino - チャット画面1");
  EXPECT_EQ(dlg.CurrentChat(), "#bob/$taro;1");
  EXPECT_EQ(Rows(kLog).size(), 1u);
  EXPECT_EQ(MenuItems(),
            (Texts{"33002 チャット1(&1) Bob Smith (grayed)", "33003 チャット2(&2) carol"}));
}

TEST_F(ChatDlgTest, FirstMessageWithTheWindowOpenAndEmptyShowsItsNewWindowOnce) {
  FakeDialogSurface& window = Open();
  Message("#bob/$taro;1", "bob", "はじめまして");
  EXPECT_EQ(Spoken(),
            (Texts{"Bob Smith さんからチャットメッセージがあり、チャット画面1を追加しました",
                   "[Bob Smithの発言:10:05:07] \r\nはじめまして"}));
  EXPECT_EQ(window.Caption(), "Parlino - チャット画面1");
  EXPECT_EQ(Rows(kLog).size(), 1u);  // built from the record, not added a second time
  EXPECT_EQ(Rows(kMembers), Texts{"Bob Smith"});
  EXPECT_EQ(window.ListBoxSelection(kLog), 0);
  EXPECT_TRUE(window.IsEnabled(kInput));
}

TEST_F(ChatDlgTest, ATwentyFirstChatIsKeptAndAnnouncedOnceWithoutAnyBox) {
  for (int k = 1; k <= 20; ++k)
    Message("#chat" + std::to_string(k), "bob", "m");
  FakeDialogSurface& window = Open();
  Spoken();
  Message("#chat21", "carol", "一");
  Message("#chat21", "carol", "二");
  EXPECT_EQ(Spoken(), (Texts{"チャット画面は最大20個までです。",
                             "carol さんから、メッセージが送られてきました",
                             "carol さんから、メッセージが送られてきました"}));
  EXPECT_TRUE(window.messageBoxes.empty());
  EXPECT_EQ(dlg.Sessions().FindRecord("#chat21")->entries.size(), 2u);
  EXPECT_EQ(dlg.WindowCount(), 20);
  // A chat with a window is still found.
  Message("#chat7", "bob", "七");
  EXPECT_EQ(Spoken(), Texts{"Bob Smith さんから、チャット画面7に、メッセージが送られてきました"});
  // Skype opening the refused chat again shows nothing and says nothing more.
  dlg.AddChatWindow("#chat21", "", true, true);
  EXPECT_TRUE(Spoken().empty());
  EXPECT_EQ(window.Caption(), "Parlino - チャット画面1");
}

// The user chose a partner: the chat Skype opens in answer is shown at once, and said to be the
// one the user opened, not one the partner began.
TEST_F(ChatDlgTest, AChatWithAChosenPartnerIsCreatedAndShownWhenSkypeOpensIt) {
  Message("#alice/$taro;0", "alice", "前から");
  Spoken();
  // Skype answers the create command from inside the send, as it does.
  fake.transport.onSend = [this](const FakeSkypeTransport::Sent&) {
    dlg.ChatDialogReported("#taro/$bob;9f", "bob");
  };
  FakeDialogSurface& window = Open("bob");
  EXPECT_EQ(Sent(), Texts{"CHAT CREATE bob"});
  EXPECT_EQ(Spoken(), Texts{"Bob Smith さんとのチャット画面2を開きました"});
  EXPECT_EQ(window.Caption(), "Parlino - チャット画面2");
  EXPECT_EQ(dlg.CurrentChat(), "#taro/$bob;9f");
  EXPECT_EQ(Rows(kMembers), Texts{"Bob Smith"});
  EXPECT_EQ(MenuItems(),
            (Texts{"33002 チャット1(&1) alice", "33003 チャット2(&2) Bob Smith (grayed)"}));
  EXPECT_EQ(dlg.pendingPartner, "");
  fake.transport.onSend = nullptr;

  // A chat Skype opens on its own gets a window, but the one on show stays.
  dlg.ChatDialogReported("#eve/$taro;3", "");
  EXPECT_EQ(Spoken(), Texts{"チャット画面3を追加しました"});
  EXPECT_TRUE(dlg.Sessions().FindRecord("#eve/$taro;3")->chatMembers.empty());
  EXPECT_EQ(window.Caption(), "Parlino - チャット画面2");
  // The user asking again for a chat that has a window shows it.
  dlg.ChatDialogReported("#ALICE/$taro;0", "alice");
  EXPECT_EQ(window.Caption(), "Parlino - チャット画面1");
  EXPECT_TRUE(Spoken().empty());
}

// Skype's own notice of a chat that has a window (the chat opened again in Skype) leaves the
// chat on show and the reply being typed for it where they are.
TEST_F(ChatDlgTest, SkypesNoticeOfAChatWithAWindowDoesNotBringItOnShow) {
  Message("#bob/$taro;1", "bob", "一");
  Message("#carol/$taro;2", "carol", "二");
  FakeDialogSurface& window = Open();
  dlg.OnCommand(kWindowItem1 + 1, true);
  window.SetText(kInput, "carol への返事");
  Spoken();
  dlg.ChatDialogReported("#bob/$taro;1", "");
  EXPECT_EQ(window.Caption(), "Parlino - チャット画面2");
  EXPECT_EQ(dlg.CurrentChat(), "#carol/$taro;2");
  EXPECT_EQ(window.Text(kInput), "carol への返事");
  EXPECT_TRUE(Spoken().empty());
  EXPECT_TRUE(Key(kEnter));
  EXPECT_EQ(Sent(), Texts{"CHATMESSAGE #carol/$taro;2 carol への返事"});
}

TEST_F(ChatDlgTest, ARefusedCreateIsToldAndNothingIsShown) {
  FakeDialogSurface& window = Open("佐藤 花子");
  EXPECT_EQ(Sent(), Texts{"CHAT CREATE 佐藤 花子"});
  dlg.ChatCreateRefused("佐藤 花子", "508 CHAT: CREATE: opening a dialog to the given user failed");
  EXPECT_EQ(Spoken(),
            Texts{"佐藤 花子 さんとのチャットを開けませんでした（508 CHAT: CREATE: opening "
                  "a dialog to the given user failed）。"});
  EXPECT_EQ(dlg.WindowCount(), 0);
  EXPECT_FALSE(window.IsEnabled(kInput));
  EXPECT_EQ(dlg.pendingPartner, "");
  CloseWindow();

  // With chats there, the window opened for the refused one shows the first.
  Message("#bob/$taro;1", "bob", "やあ");
  FakeDialogSurface& again = Open("佐藤 花子");
  EXPECT_EQ(dlg.CurrentChat(), "");
  dlg.ChatCreateRefused("佐藤 花子", "");
  EXPECT_EQ(again.Caption(), "Parlino - チャット画面1");
  EXPECT_EQ(dlg.CurrentChat(), "#bob/$taro;1");
}

// What a message is decides how it is logged and said: a topic, members coming and going and
// an emote are told as what they are; Skype's bookkeeping is not shown at all.
TEST_F(ChatDlgTest, ChatEventsAreLoggedAndSpokenAsWhatTheyAre) {
  link.friends["carol"].fullName = "Carol";
  const auto event = [&](const std::string& sender, ChatMessageType type, const std::string& body,
                         std::vector<std::string> users = {}) {
    ChatMessage m{"#bob/$taro;1", sender, kToday, body};
    m.type = type;
    m.users = std::move(users);
    dlg.ChatMessageArrived(m, fake.dialogs.WindowExists(dlg));
  };
  Message("#bob/$taro;1", "bob", "はじめ");
  Message("#other;9", "dave", "別");
  FakeDialogSurface& window = Open();
  Spoken();
  // Each told as it comes (a burst would be summarised by window).
  Texts spoken;
  const auto told = [&] {
    const Texts now = Spoken();
    spoken.insert(spoken.end(), now.begin(), now.end());
  };
  event("bob", ChatMessageType::kSetTopic, "来週の予定");
  told();
  event("bob", ChatMessageType::kAddedMembers, "", {"carol", "taro"});
  told();
  event("bob", ChatMessageType::kEmoted, "手を振る");
  told();
  event("carol", ChatMessageType::kLeft, "");
  told();
  event("bob", ChatMessageType::kSawMembers, "");
  told();
  event("bob", ChatMessageType::kSaid, "");
  told();
  EXPECT_EQ(spoken,
            (Texts{"[お知らせ:10:05:07] \r\nBob Smith さんがトピックを「来週の予定」に変更しました",
                   "[お知らせ:10:05:07] \r\nBob Smith さんがCarol さん、自分を追加しました",
                   "[Bob Smithの動作:10:05:07] \r\n手を振る",
                   "[お知らせ:10:05:07] \r\nCarol さんが退出しました"}));
  EXPECT_EQ(Rows(kLog).size(), 5u);
  EXPECT_EQ(Rows(kMembers), Texts{"Bob Smith"}) << "carol came and went; the user is no member";
  for (const std::string& row : Rows(kLog))
    EXPECT_FALSE(row.ends_with("] \r\n")) << "an entry with an empty body: " << row;

  // In a chat not on show, an event is told with its window.
  ChatMessage topic{"#other;9", "dave", kToday, ""};
  topic.type = ChatMessageType::kSetTopic;
  dlg.ChatMessageArrived(topic, true);
  EXPECT_EQ(Spoken(), Texts{"チャット画面2で、dave さんがトピックを消しました"});
  EXPECT_EQ(window.Caption(), "Parlino - チャット画面1");
}

// The user's own message sent from another device is the user's: never announced as come from
// someone, nor making the user a member or a chat's partner.
TEST_F(ChatDlgTest, TheUsersOwnMessageFromAnotherDeviceIsAnnouncedAsTheirs) {
  Message("#bob/$taro;1", "bob", "一");
  Message("#bob/$taro;1", "taro", "自分から");
  Message("#carol/$taro;2", "taro", "新しいチャットへ");
  EXPECT_EQ(Spoken(), (Texts{"Bob Smith さんから、チャット画面1に、メッセージが送られてきました",
                             "チャット画面1に、自分のメッセージが記録されました",
                             "チャット画面2に、自分のメッセージが記録されました"}));
  EXPECT_TRUE(dlg.Sessions().FindRecord("#carol/$taro;2")->chatMembers.empty());
  FakeDialogSurface& window = Open();
  Spoken();
  Message("#carol/$taro;2", "taro", "まだ");
  EXPECT_EQ(Spoken(), Texts{"チャット画面2に、自分のメッセージが記録されました"});
  EXPECT_EQ(window.Caption(), "Parlino - チャット画面1");
}

// An edit replaces the old text in the log (the header says it was edited) and is told; a
// second notice of the same text says nothing more; an emptied message was removed.
TEST_F(ChatDlgTest, AnEditedMessageReplacesItsTextAndIsToldAsEdited) {
  ChatMessage first{"#bob/$taro;1", "bob", kToday, "明日は10時"};
  first.id = "4711";
  dlg.ChatMessageArrived(first, false);
  ChatMessage other{"#carol/$taro;2", "carol", kToday, "やあ"};
  other.id = "4712";
  dlg.ChatMessageArrived(other, false);
  FakeDialogSurface& window = Open();
  window.ListBoxSelect(kLog, 0);
  Spoken();
  dlg.ChatMessageEdited("4711", "明日は11時", "bob", true);
  EXPECT_EQ(Rows(kLog), Texts{"[Bob Smithの発言:10:05:07（編集済み）] 明日は11時"});
  EXPECT_EQ(window.ListBoxSelection(kLog), 0);
  EXPECT_EQ(Spoken(), Texts{"Bob Smith さんがメッセージを編集しました。明日は11時"});
  dlg.ChatMessageEdited("4711", "明日は11時", "bob", true);
  EXPECT_TRUE(Spoken().empty());
  dlg.ChatMessageEdited("4712", "", "carol", true);
  EXPECT_EQ(Spoken(), Texts{"carol さんが、チャット画面2のメッセージを編集しました"});
  EXPECT_EQ(dlg.Sessions().FindRecord("#carol/$taro;2")->entries[0].message,
            "（このメッセージは削除されました）");
  dlg.ChatMessageEdited("9999", "知らない", "bob", true);
  EXPECT_TRUE(Spoken().empty());
}

TEST_F(ChatDlgTest, EnterSendsTheInputShiftEnterAndAnEmptyInputMakeANewLine) {
  Message("#bob/$taro;1", "bob", "やあ");
  FakeDialogSurface& window = Open();
  window.SetText(kInput, "こんにちは\r\n二行目");
  EXPECT_FALSE(Key(kEnter, {kShift}));
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Key(kEnter));
  EXPECT_EQ(Sent(), Texts{"CHATMESSAGE #bob/$taro;1 こんにちは\r\n二行目"});
  EXPECT_EQ(window.Text(kInput), "");
  EXPECT_FALSE(Key(kEnter));  // empty: a new line
  EXPECT_TRUE(Sent().empty());
  // Enter elsewhere sends nothing; the button does.
  window.SetText(kInput, "ボタン");
  window.focus = kLog;
  EXPECT_FALSE(Key(kEnter));
  dlg.OnCommand(1, false);
  EXPECT_TRUE(Sent().empty());
  dlg.OnCommand(kSend, false);
  EXPECT_EQ(Sent(), Texts{"CHATMESSAGE #bob/$taro;1 ボタン"});
}

TEST_F(ChatDlgTest, TextIsKeptAndTheReasonSpokenWhenItCannotBeSent) {
  Message("#bob/$taro;1", "bob", "やあ");
  FakeDialogSurface& window = Open();
  Spoken();
  link.skypeWindow = 0;
  window.SetText(kInput, "送りたい");
  window.focus = kInput;
  EXPECT_TRUE(Key(kEnter));
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(window.Text(kInput), "送りたい");
  EXPECT_EQ(Spoken(), Texts{"Skypeに接続していないため、メッセージを送信できません。"
                            "入力した内容はそのまま残っています。"});
  CloseWindow();

  // A chosen partner whose chat Skype has not opened yet: no chat to send to.
  link.skypeWindow = kSkype;
  FakeDialogSurface& again = Open("carol");
  Sent();
  ASSERT_TRUE(again.IsEnabled(kInput));
  again.SetText(kInput, "まだ");
  dlg.OnCommand(kSend, false);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(again.Text(kInput), "まだ");
  EXPECT_EQ(Spoken(), Texts{"チャットがまだ開かれていないため、メッセージを送信できません。"
                            "入力した内容はそのまま残っています。"});
}

// A chat name is the same chat whatever the case of its letters: one record, one window, and a
// message in it is read out as the chat on show.
TEST_F(ChatDlgTest, AChatNameInAnotherCaseIsTheSameChat) {
  Message("#bob/$taro;1a", "bob", "一");
  FakeDialogSurface& window = Open();
  Spoken();
  Message("#BOB/$taro;1A", "bob", "二");
  EXPECT_EQ(Spoken(), Texts{"[Bob Smithの発言:10:05:07] \r\n二"});
  EXPECT_EQ(Rows(kLog).size(), 2u);
  EXPECT_EQ(window.ListBoxSelection(kLog), 1);
  EXPECT_EQ(dlg.WindowCount(), 1);
  EXPECT_EQ(dlg.Sessions().FindRecord("#Bob/$Taro;1a")->entries.size(), 2u);
  CloseWindow();
  Open();
  EXPECT_EQ(Rows(kLog).size(), 2u) << "shown and saved with the rest of its chat";
}

// A draft belongs to the chat it was typed for: a chat someone else opens comes on show with its
// own (empty) input, and the draft comes back with its chat, also after the window was closed.
TEST_F(ChatDlgTest, ADraftStaysWithItsChat) {
  Message("#bob/$taro;1", "bob", "やあ");
  FakeDialogSurface& window = Open();
  window.SetText(kInput, "途中まで書いた");
  dlg.AddChatWindow("#carol/$taro;2", "", true, true);  // carol opens a chat meanwhile
  EXPECT_EQ(window.Caption(), "Parlino - チャット画面2");
  EXPECT_EQ(window.Text(kInput), "");
  window.focus = kInput;
  EXPECT_FALSE(Key(kEnter)) << "nothing to send to carol";
  EXPECT_TRUE(Sent().empty());

  window.SetText(kInput, "キャロルへ");
  dlg.OnCommand(kWindowItem1, true);
  EXPECT_EQ(window.Text(kInput), "途中まで書いた");
  dlg.OnCommand(kWindowItem1 + 1, true);
  EXPECT_EQ(window.Text(kInput), "キャロルへ");

  dlg.OnCommand(kClose, true);
  fake.dialogs.Destroy(dlg);
  FakeDialogSurface& again = Open();
  EXPECT_EQ(again.Caption(), "Parlino - チャット画面1");
  EXPECT_EQ(again.Text(kInput), "途中まで書いた");
  again.focus = kInput;
  EXPECT_TRUE(Key(kEnter));
  EXPECT_EQ(Sent(), Texts{"CHATMESSAGE #bob/$taro;1 途中まで書いた"});
  dlg.OnCommand(kWindowItem1 + 1, true);
  EXPECT_EQ(again.Text(kInput), "キャロルへ");
}

// Skype refuses a message: its text comes back to its chat's input (inside the send, as Skype
// answers; or later, when the user may have typed on or gone to another chat), and the user
// hears so.
TEST_F(ChatDlgTest, ARefusedMessageComesBackToItsChat) {
  // What the main window does with Skype's answers: a refusal becomes event 1710.
  auto skypeSays = [this](std::string_view text) {
    const SkypeEvent event = link.Decode(text);
    if (event.code == skype_event::kChatMessageRefused)
      dlg.ChatMessageRefused(event.callId, event.value,
                             link.lastErrorCode + " " + link.lastErrorText);
  };
  Message("#bob/$taro;1", "bob", "やあ");
  Message("#carol/$taro;2", "carol", "こんにちは");
  FakeDialogSurface& window = Open();
  Spoken();
  fake.transport.onSend = [&](const FakeSkypeTransport::Sent&) {
    skypeSays("ERROR 105 Invalid chat name");
  };
  window.SetText(kInput, "届かない");
  window.focus = kInput;
  EXPECT_TRUE(Key(kEnter));
  EXPECT_EQ(Sent(), Texts{"CHATMESSAGE #bob/$taro;1 届かない"});
  EXPECT_EQ(window.Text(kInput), "届かない");
  EXPECT_EQ(Spoken(), Texts{"チャット画面1のメッセージはSkypeに送信を断られました"
                            "（105 Invalid chat name）。入力した内容は戻してあります。"});

  // A refusal that comes after the send: the user has typed on, then gone to carol's chat.
  fake.transport.onSend = nullptr;
  window.SetText(kInput, "もう一度");
  EXPECT_TRUE(Key(kEnter));
  window.SetText(kInput, "続き");
  dlg.OnCommand(kWindowItem1 + 1, true);
  skypeSays("ERROR 511 Sending a message to chat fails");
  EXPECT_EQ(window.Text(kInput), "") << "carol's input is not bob's";
  dlg.OnCommand(kWindowItem1, true);
  EXPECT_EQ(window.Text(kInput), "もう一度\r\n続き");
}

TEST_F(ChatDlgTest, ReviewKeysMoveThroughTheLogAndReadHeaderAndMessageApart) {
  link.friends["mallory"].fullName = "M] [allory";  // a chosen name holding "] "
  Message("#m/$taro;1", "mallory", "一行目] です");
  Message("#m/$taro;1", "mallory", "二");
  FakeDialogSurface& window = Open();
  Spoken();
  window.ListBoxSelect(kLog, -1);
  // Without a selection: Up and Down are swallowed, Left and Right pass on.
  EXPECT_TRUE(Key(kUp, {kShift, kControl}));
  EXPECT_FALSE(Key(kLeft, {kShift, kControl}));
  EXPECT_FALSE(Key(kRight, {kShift, kControl}));
  EXPECT_FALSE(Key(kUp, {kControl}));  // not without Shift
  EXPECT_TRUE(Spoken().empty());

  window.ListBoxSelect(kLog, 1);
  settings.onlymessage = 1;
  EXPECT_TRUE(Key(kUp, {kShift, kControl}));
  EXPECT_EQ(window.ListBoxSelection(kLog), 0);
  EXPECT_EQ(window.Text(kEntry), "[M] [alloryの発言:10:05:07] \r\n一行目] です");
  EXPECT_TRUE(Key(kUp, {kShift, kControl}));  // the first row stays and is read again
  EXPECT_EQ(window.ListBoxSelection(kLog), 0);
  EXPECT_EQ(Spoken(), (Texts{"一行目] です", "一行目] です"}));
  EXPECT_TRUE(Key(kLeft, {kShift, kControl}));
  EXPECT_TRUE(Key(kRight, {kShift, kControl}));
  EXPECT_EQ(Spoken(), (Texts{"M] [alloryの発言:10:05:07", "\r\n一行目] です"}));
  EXPECT_TRUE(Key(kDown, {kShift, kControl}));
  EXPECT_TRUE(Key(kDown, {kShift, kControl}));
  EXPECT_EQ(window.ListBoxSelection(kLog), 1);
  EXPECT_EQ(Spoken(), (Texts{"二", "二"}));

  // Without the option a selection change only shows the entry.
  settings.onlymessage = 0;
  window.ListBoxSelect(kLog, 0);
  dlg.OnListEvent(kLog, ListEvent::kFocused, 0);
  EXPECT_TRUE(Spoken().empty());
  EXPECT_EQ(window.Text(kEntry), "[M] [alloryの発言:10:05:07] \r\n一行目] です");
}

// Alt+1 is the newest entry, Alt+0 the tenth newest, with any control focused; the same key
// again within half a second copies that entry's message, a later or another one speaks.
TEST_F(ChatDlgTest, AltDigitsSpeakTheLastTenEntriesAndTwiceCopiesTheMessage) {
  for (int n = 1; n <= 12; ++n)
    Message("#bob/$taro;1", "bob", "本文" + std::to_string(n));
  Message("#carol/$taro;2", "carol", "別のチャット");
  Open();
  Spoken();
  fake.system.tickCount = 50000;
  EXPECT_TRUE(dlg.OnSysKeyDown('1'));
  EXPECT_TRUE(dlg.OnSysKeyDown('9'));
  EXPECT_TRUE(dlg.OnSysKeyDown('0'));
  EXPECT_FALSE(dlg.OnSysKeyDown('A'));  // the menus' and fields' keys pass on
  EXPECT_EQ(Spoken(),
            (Texts{"[Bob Smithの発言:10:05:07] \r\n本文12", "[Bob Smithの発言:10:05:07] \r\n本文4",
                   "[Bob Smithの発言:10:05:07] \r\n本文3"}));
  EXPECT_FALSE(fake.system.clipboard.has_value());

  fake.system.tickCount = 60000;
  dlg.OnSysKeyDown('2');
  fake.system.tickCount += 499;
  dlg.OnSysKeyDown('2');
  EXPECT_EQ(fake.system.clipboard, "本文11") << "the message alone";
  fake.system.tickCount += 100;
  dlg.OnSysKeyDown('2');  // a third press speaks again
  fake.system.tickCount = 70000;
  dlg.OnSysKeyDown('3');
  fake.system.tickCount += 500;
  dlg.OnSysKeyDown('3');  // too late: spoken again
  dlg.OnSysKeyDown('4');
  fake.system.tickCount += 10;
  dlg.OnSysKeyDown('5');  // another key: spoken
  EXPECT_EQ(Spoken(),
            (Texts{"[Bob Smithの発言:10:05:07] \r\n本文11", "コピーしました",
                   "[Bob Smithの発言:10:05:07] \r\n本文11", "[Bob Smithの発言:10:05:07] \r\n本文10",
                   "[Bob Smithの発言:10:05:07] \r\n本文10", "[Bob Smithの発言:10:05:07] \r\n本文9",
                   "[Bob Smithの発言:10:05:07] \r\n本文8"}));

  // A message arriving between the presses moves the entries: the second press speaks anew.
  fake.system.tickCount = 80000;
  dlg.OnSysKeyDown('1');
  Message("#bob/$taro;1", "bob", "本文13");
  dlg.OnSysKeyDown('1');
  fake.system.clipboardWorks = false;
  dlg.OnSysKeyDown('1');
  EXPECT_EQ(Spoken(),
            (Texts{"[Bob Smithの発言:10:05:07] \r\n本文12", "[Bob Smithの発言:10:05:07] \r\n本文13",
                   "コピーできませんでした", "[Bob Smithの発言:10:05:07] \r\n本文13"}));
  EXPECT_EQ(fake.system.clipboard, "本文11");

  // Another chat on show has its own entries; fewer than asked for are told.
  dlg.OnCommand(kWindowItem1 + 1, true);
  Spoken();
  dlg.OnSysKeyDown('1');
  dlg.OnSysKeyDown('2');
  dlg.OnSysKeyDown('0');
  EXPECT_EQ(Spoken(), (Texts{"[carolの発言:10:05:07] \r\n別のチャット", "メッセージは1件だけです",
                             "メッセージは1件だけです"}));
}

TEST_F(ChatDlgTest, AltDigitsWithoutAnyChatSayThereIsNothing) {
  Open();
  EXPECT_TRUE(dlg.OnSysKeyDown('1'));
  EXPECT_EQ(Spoken(), Texts{"メッセージはまだありません"});
  CloseWindow();
  EXPECT_FALSE(dlg.OnSysKeyDown('1'));
}

// While the session is locked a message of the chat on show, or an edit of it, is told by who
// wrote and the window only; the log keeps every body for the keys to read, also while locked.
TEST_F(ChatDlgTest, WhileTheSessionIsLockedNoBodyIsSpokenUnasked) {
  ChatMessage first{"#bob/$taro;1", "bob", kToday, "一通目"};
  first.id = "4711";
  dlg.ChatMessageArrived(first, false);
  FakeDialogSurface& window = Open();
  Spoken();
  fake.system.sessionLocked = true;
  Texts spoken;
  const auto heard = [&] {
    const Texts now = Spoken();
    spoken.insert(spoken.end(), now.begin(), now.end());
  };
  dlg.ChatMessageEdited("4711", "一通目（訂正）", "bob", true);
  heard();
  Message("#bob/$taro;1", "bob", "暗証番号は1234");
  heard();
  Message("#bob/$taro;1", "taro", "了解");
  heard();
  Message("#carol/$taro;2", "carol", "別件");
  heard();
  EXPECT_EQ(spoken, (Texts{"Bob Smith さんが、チャット画面1のメッセージを編集しました",
                           "Bob Smith さんから、チャット画面1に、メッセージが送られてきました",
                           "チャット画面1に、自分のメッセージが記録されました",
                           "carol さんからチャットメッセージがあり、チャット画面2を追加しました",
                           "carol さんから、チャット画面2に、メッセージが送られてきました"}));
  EXPECT_EQ(window.Text(kEntry), "[taroの発言:10:05:07] \r\n了解") << "shown as ever";
  EXPECT_TRUE(dlg.OnSysKeyDown('2'));
  EXPECT_TRUE(dlg.OnSysKeyDown('3'));
  EXPECT_EQ(Spoken(), (Texts{"[Bob Smithの発言:10:05:07] \r\n暗証番号は1234",
                             "[Bob Smithの発言:10:05:07（編集済み）] \r\n一通目（訂正）"}))
      << "asked for";

  // Unlocked, or with the choice off, bodies are spoken again.
  fake.system.sessionLocked = false;
  Message("#bob/$taro;1", "bob", "三通目");
  fake.system.sessionLocked = true;
  SpeechChoices choices = announcer.Choices();
  choices.bodiesHiddenWhenLocked = false;
  announcer.SetChoices(choices);
  Message("#bob/$taro;1", "bob", "四通目");
  EXPECT_EQ(Spoken(), (Texts{"[Bob Smithの発言:10:05:07] \r\n三通目",
                             "[Bob Smithの発言:10:05:07] \r\n四通目"}));
}

TEST_F(ChatDlgTest, TabReleasedOnARichEditReadsItsLabelAndText) {
  Message("#bob/$taro;1", "bob", "やあ");
  FakeDialogSurface& window = Open();
  Spoken();
  fake.system.focusedField = {"RichEdit20W", "発言内容(C)", "下書き"};
  window.focus = kInput;
  EXPECT_FALSE(dlg.OnKeyUp(kTab));
  EXPECT_EQ(Spoken(), (Texts{"<stop>", "発言内容(C)　下書き"}));
  window.focus = kLog;
  fake.system.focusedField = {"ListBox", "ログ(L)", ""};
  dlg.OnKeyUp(kTab);
  EXPECT_TRUE(Spoken().empty());
}

TEST_F(ChatDlgTest, WindowItemsAndTheDisplayNameOption) {
  Message("#bob/$taro;1", "bob", "一");
  Message("#x/$taro;2", "bob", "二");
  FakeDialogSurface& window = Open();
  dlg.OnCommand(kWindowItem1, true);      // the window on show: nothing
  dlg.OnCommand(kWindowItem1 + 5, true);  // no such window
  EXPECT_EQ(window.Caption(), "Parlino - チャット画面1");

  dlg.OnCommand(kUseDisplayNames, true);
  EXPECT_EQ(settings.ViewMode, 0);
  EXPECT_FALSE(window.IsMenuItemChecked(kUseDisplayNames));
  EXPECT_EQ(Rows(kMembers), Texts{"bob"});
  // The log keeps the name it was written with.
  EXPECT_EQ(Rows(kLog), Texts{"[Bob Smithの発言:10:05:07] 一"});
  dlg.OnCommand(kUseDisplayNames, true);
  EXPECT_EQ(settings.ViewMode, 1);
  EXPECT_EQ(Rows(kMembers), Texts{"Bob Smith"});
}

TEST_F(ChatDlgTest, CloseForgetsTheChatOnShowAndLaterMessagesAreAnnounced) {
  Message("#bob/$taro;1", "bob", "一");
  FakeDialogSurface& window = Open();
  dlg.OnCommand(kClose, true);
  EXPECT_TRUE(window.closed);
  EXPECT_EQ(window.closeResult, 2);
  EXPECT_EQ(dlg.CurrentChat(), "");
  fake.dialogs.Destroy(dlg);
  Spoken();
  Message("#bob/$taro;1", "bob", "二");
  EXPECT_EQ(Spoken(), Texts{"Bob Smith さんから、チャット画面1に、メッセージが送られてきました"});
}

TEST_F(ChatDlgTest, SavingWritesTheLogOfTheWindowOnShow) {
  FakeDialogSurface& window = Open();
  dlg.OnCommand(kSaveLog, true);
  ASSERT_EQ(window.messageBoxes.size(), 1u);
  EXPECT_EQ(window.messageBoxes[0].text, "チャットログがありません");
  EXPECT_EQ(window.messageBoxes[0].caption, "Parlino");
  EXPECT_TRUE(fake.system.saveDialogs.empty());
  window.messageBoxes.clear();

  Message("#bob/$taro;1", "bob", "一行\n二行");
  Message("#bob/$taro;1", "taro", "絵文字\xF0\x9F\x98\x80");
  // Cancelled: nothing written.
  dlg.OnCommand(kSaveLog, true);
  ASSERT_EQ(fake.system.saveDialogs.size(), 1u);
  const SystemServices::SaveDialog& asked = fake.system.saveDialogs[0];
  EXPECT_EQ(asked.initialFolder, "C:\\Documents");
  EXPECT_EQ(asked.defaultName, "");
  EXPECT_EQ(asked.defaultExtension, "txt");
  EXPECT_EQ(asked.title, "チャットログファイル名の指定");
  EXPECT_EQ(asked.filter, "テキストファイル(*.txt)|*.txt|All Files (*.*)|*.*||");
  EXPECT_TRUE(window.messageBoxes.empty());

  fake.system.savePathAnswer = "C:\\Documents\\log.txt";
  dlg.OnCommand(kSaveLog, true);
  EXPECT_EQ(
      fake.system.files["C:\\Documents\\log.txt"],
      "[Bob Smith\x82\xcc\x94\xad\x8c\xbe:10:05:07] \r\n\x88\xea\x8d\x73\r\n\x93\xf1\x8d\x73\r\n"
      "[taro\x82\xcc\x94\xad\x8c\xbe:10:05:07] \r\n\x8a\x47\x95\xb6\x8e\x9a?\r\n");
  ASSERT_EQ(window.messageBoxes.size(), 1u);  // the emoji could not be kept
  EXPECT_EQ(window.messageBoxes[0].text,
            "シフトJISで保存できない文字が1個あったため、「?」に置き換えて保存しました。");
  window.messageBoxes.clear();

  // A file that cannot be written: the failure box, and the old file stays as it was.
  fake.system.unwritable.insert("C:\\Documents\\log.txt");
  Message("#bob/$taro;1", "bob", "三");
  const std::string before = fake.system.files["C:\\Documents\\log.txt"];
  dlg.OnCommand(kSaveLog, true);
  ASSERT_EQ(window.messageBoxes.size(), 1u);
  EXPECT_EQ(window.messageBoxes[0].text, "チャットログの保存に失敗しました");
  EXPECT_EQ(fake.system.files["C:\\Documents\\log.txt"], before);
}

TEST_F(ChatDlgTest, BadInputIsKeptWithoutHarm) {
  std::string huge = "CALL 1 STATUS RINGING MESSAGE 2 BODY USERS a,b \xFF\xFE\r\n";
  while (huge.size() < 100 * 1024)
    huge += huge;
  Message("# odd chat !$%&'()", "bob", huge, 0);
  Message("# odd chat !$%&'()", "bob", "過去", -86400 * 365);
  Message("# odd chat !$%&'()", "", "送り主なし");
  Message("# odd chat !$%&'()", "bob", "");  // an empty body is ignored
  const ChatRecord* record = dlg.Sessions().FindRecord("# odd chat !$%&'()");
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->entries.size(), 3u);
  EXPECT_EQ(record->entries[0].message, huge);
  EXPECT_EQ(record->entries[0].header, "Bob Smithの発言:1970/01/01 09:00:00");
  EXPECT_EQ(record->entries[1].header, "Bob Smithの発言:1969/01/01 09:00:00");
  EXPECT_EQ(record->chatMembers, Texts{"bob"});
  FakeDialogSurface& window = Open();
  EXPECT_EQ(Rows(kLog).size(), 3u);
  EXPECT_EQ(window.Caption(), "Parlino - チャット画面1");
}

}  // namespace
}  // namespace parlino::testing
