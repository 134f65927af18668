#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_platform.h"
#include "mainwindow/main_dlg.h"
#include "mainwindow/recording_dialogs.h"
#include "skype/skype_link.h"

namespace parlino::testing {

// A surface whose next message box can run something first, as a timer tick or a Skype text
// arriving while a modal message box runs its own message loop.
class NestingSurface : public FakeDialogSurface {
 public:
  using FakeDialogSurface::FakeDialogSurface;
  int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override {
    if (auto nested = std::exchange(duringNextBox, {}))
      nested();
    return FakeDialogSurface::MessageBox(text, caption, flags);
  }
  std::function<void()> duringNextBox;
};

// The main window on fake seams, on a machine where the companion runs and Skype is installed.
// The secondary dialogs are recorders (factory.log). Skype can answer commands from inside the
// send, as it does: Answer(command, replies).
class MainDlgTest : public ::testing::Test {
 protected:
  static constexpr WindowHandle kMainWindow = 0x4000;
  static constexpr WindowHandle kSkypeWindow = 0x7777;
  static constexpr const char* kIniPath = "C:\\Parlino\\Parlino.ini";
  static constexpr const char* kHistoryOut = "C:\\Parlino\\HistoryOut.log";
  static constexpr const char* kHistoryIn = "C:\\Parlino\\HistoryIn.log";
  // The fake clock's time as the call histories write it.
  static constexpr const char* kNow = "2026/12/15 12:34:56";

  MainDlgTest() {
    fake.system.existingMutexes.insert("Mutex:Lumivox");
    // The link's own messages (logout 0x8001, echo 0x8002) reach the window at once.
    fake.transport.onNotify = [this](const FakeSkypeTransport::Notice& notice) {
      std::intptr_t result = 0;
      dlg.OnAppMessage(notice.message, notice.owner, fake.transport.InFlightParam(), result);
    };
    fake.transport.onSend = [this](const FakeSkypeTransport::Sent& sent) {
      const std::string command = sent.bytes.substr(0, sent.bytes.find('\0'));
      const auto it = answers.find(command);
      if (it == answers.end())
        return;
      const std::vector<std::string> replies = it->second;
      for (const std::string& reply : replies)
        Receive(kSkypeWindow, reply);
    };
  }

  bool Start() { return dlg.OnInit(surface); }

  // Skype answers the discover broadcast with attach success.
  void Attach() {
    std::intptr_t result = 0;
    ASSERT_TRUE(dlg.OnAppMessage(FakeSkypeTransport::kAttachMessage, kSkypeWindow, 0, result));
    fake.transport.sent.clear();
  }

  // Started, attached, and Skype has told the own name and presence; nothing recorded yet.
  void StartAttached(const std::string& status = "ONLINE") {
    ASSERT_TRUE(Start());
    Attach();
    Skype("CURRENTUSERHANDLE taro");
    Skype("USERSTATUS " + status);
    Clear();
  }

  // StartAttached, with hanako, alice and bob as contacts.
  void StartWithThreeContacts() {
    StartAttached();
    SkypeLink& link = *dlg.Link();
    link.friendList = {"hanako", "alice", "bob"};
    link.friends["hanako"] = ContactInfo{"佐藤 花子", "ONLINE"};
    link.friends["alice"] = ContactInfo{"Alice Liddell", "AWAY"};
    link.friends["bob"] = ContactInfo{"Bob", "ONLINE"};
  }

  // An inbound text from window sender, with its terminating zero as Skype sends it.
  bool Receive(WindowHandle sender, const std::string& text) {
    return dlg.OnCopyData(sender, std::string_view(text.c_str(), text.size() + 1));
  }
  // Texts from Skype's window, in order.
  void Skype(const std::string& text) { Receive(kSkypeWindow, text); }
  void Skype(std::initializer_list<std::string> texts) {
    for (const std::string& text : texts)
      Receive(kSkypeWindow, text);
  }
  // The messages the main window posted to itself, handed to it as its message loop would once
  // the handlers on the stack have returned; returns how many.
  int DeliverPosted() { return surface.DeliverPosted(dlg); }
  // From now on, Skype answers command with replies, from inside the send.
  void Answer(const std::string& command, std::vector<std::string> replies) {
    answers[command] = std::move(replies);
  }

  // Skype reports a call routing and answers the question about its partner that follows: how
  // the user's own call is told while its CALL waits, as its partner alone tells it from a call
  // placed meanwhile in Skype's own window.
  void SkypeRoutes(const std::string& callId, const std::string& partner) {
    AnswerPartner(callId, partner);
    Skype("CALL " + callId + " STATUS ROUTING");
  }
  // From now on, Skype answers the question about the call's partner from inside its send.
  void AnswerPartner(const std::string& callId, const std::string& partner) {
    Answer("GET CALL " + callId + " PARTNER_HANDLE",
           {"CALL " + callId + " PARTNER_HANDLE " + partner});
  }

  // The commands sent since the last call, then forgotten.
  std::vector<std::string> Sent() {
    std::vector<std::string> commands = fake.transport.Commands();
    fake.transport.sent.clear();
    return commands;
  }
  // The texts spoken since the last call ("<stop>" for a stop), then forgotten.
  std::vector<std::string> Spoken() { return std::exchange(fake.speech.spoken, {}); }
  void Clear() {
    fake.transport.sent.clear();
    fake.speech.spoken.clear();
    factory.log.clear();
    surface.messageBoxes.clear();
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : surface.messageBoxes)
      texts.push_back(box.text);
    return texts;
  }

  // The six fields, 1133 to 1138, joined with " | ".
  std::string Fields() const {
    std::string line;
    for (int id = 1133; id <= 1138; ++id)
      line += (id == 1133 ? "" : " | ") + surface.Text(id);
    return line;
  }
  // The four buttons: "1117:on 1053:通話開始(&G):off 1001:保留(&O):on 1002:off" (captions of
  // the buttons whose caption the window sets).
  std::string Buttons() const {
    auto state = [&](int id) { return std::string(surface.IsEnabled(id) ? "on" : "off"); };
    return "1117:" + state(1117) + " 1053:" + surface.Text(1053) + ":" + state(1053) +
           " 1001:" + surface.Text(1001) + ":" + state(1001) + " 1002:" + surface.Text(1002) + ":" +
           state(1002);
  }
  // The enabled ones among the given menu items.
  std::vector<int> EnabledItems(std::initializer_list<int> items) const {
    std::vector<int> enabled;
    for (int id : items) {
      if (surface.IsMenuItemEnabled(id))
        enabled.push_back(id);
    }
    return enabled;
  }
  // The call-related menu items whose enabling follows the call's state.
  static constexpr std::initializer_list<int> kCallMenu = {
      32903, 32817, 32822, 32823, 32818, 32819, 32889, 32890, 32848, 32878, 32874, 32841, 32865};

  // A two-party call from alice rings here and is asked about up to her display name.
  void AliceRingsIn(const std::string& call = "201") {
    Skype("CALL " + call + " STATUS RINGING");
    Skype("CALL " + call + " TYPE INCOMING_P2P");
    Skype("CALL " + call + " PARTNER_HANDLE alice");
    dlg.OnTimer(20);  // the moment Skype needs before it knows the participant count
    Skype("CALL " + call + " CONF_PARTICIPANTS_COUNT 1");
    Skype("CALL " + call + " PARTNER_DISPNAME Alice Liddell");
  }

  // Makes name the partner shown, as choosing a partner for a call does.
  void ChoosePartner(const std::string& name) {
    CallEntry& entry = dlg.BookForTests().Open(name);
    entry.participantCount = 1;
    entry.elapsedSeconds = 0;
    entry.participants[0] = name;
    entry.displayName = dlg.Link()->friends[name].fullName;
    entry.groupKey = dlg.Book().NextGroupKey();
    dlg.SetCallState(name, 0);
    CallGroup& group = dlg.BookForTests().OpenGroup(dlg.Book().NextGroupKey());
    group.members[0] = name;
    group.memberCount = 1;
    group.holdTogether = 1;
    dlg.BookForTests().SetNextGroupKey(std::to_string(std::stoi(dlg.Book().NextGroupKey()) + 1));
    dlg.currentPartner = name;
    dlg.ShowCallStatus(name);
    dlg.ShowPartnerName(name);
    dlg.ShowCallTime(0);
    dlg.UpdateCallButton(1);
  }

  // A conference of names set up by this user (not placed yet), names[0] shown.
  void SetUpConference(const std::vector<std::string>& names) {
    const std::string key = dlg.Book().NextGroupKey();
    CallGroup& group = dlg.BookForTests().OpenGroup(key);
    for (std::size_t i = 0; i < names.size(); ++i) {
      CallEntry& entry = dlg.BookForTests().Open(names[i]);
      entry.participants[0] = names[i];
      entry.displayName = dlg.Link()->friends[names[i]].fullName;
      entry.isConference = 1;
      entry.groupKey = key;
      dlg.BookForTests().Open(names[0]).participants[i] = names[i];
      group.members[i] = names[i];
    }
    dlg.BookForTests().Open(names[0]).participantCount = static_cast<int>(names.size());
    group.memberCount = static_cast<int>(names.size());
    group.holdTogether = 1;
    dlg.BookForTests().SetNextGroupKey(std::to_string(std::stoi(key) + 1));
    dlg.currentPartner = names[0];
    dlg.ShowCallStatus(names[0]);
    dlg.ShowCallTime(0);
    dlg.UpdateCallButton(1);
    dlg.ShowPartnerName(names[0]);
  }

  // Opens the window of a secondary dialog (as its command would).
  void Open(Dialog& dialog) { fake.dialogs.CreateModeless(dialog, kMainWindow, true); }

  FakePlatform fake;
  NestingSurface surface{kMainWindow};
  RecordingDialogFactory factory;
  CMainDlg dlg{fake.platform, factory};
  std::map<std::string, std::vector<std::string>> answers;
};

// A contact as the link keeps it: full name and presence.
inline ContactInfo Contact(std::string fullName, std::string onlineStatus) {
  return ContactInfo{std::move(fullName), std::move(onlineStatus)};
}

inline constexpr const char* kGe002 =
    "Lumivoxが起動していません。本製品を動作させる為には、Lumivoxが起動している必要があります。"
    "(Error:GE002)";
inline constexpr const char* kGe001 =
    "Skypeがインストールされていません。Skypeをインストールしてください。(Error:GE001)";
inline constexpr const char* kExitQuestion = "Parlinoを終了してもよろしいですか？";

}  // namespace parlino::testing
