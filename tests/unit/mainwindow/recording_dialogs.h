/*
 * Replaces the main window's secondary dialogs with subclasses whose overridden entry points write
 * a line to one shared log, so that a test can compare what was asked of them and in which order,
 * across dialogs. The factory holds the log and passes it by reference to each recorder it builds;
 * the caller gets the owning pointer and the factory keeps a raw one. Recorders write to the log
 * from their destructors too, so the factory has to outlive them. Through the raw pointers a test
 * can also set what a dialog answers or what the user chose.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mainwindow/secondary_dialogs.h"
#include "skype/skype_event.h"

namespace parlino::testing {

// What the main window asked of its secondary dialogs, in order, as "dialog.Entry(arguments)";
// construction and destruction appear as "new dialog" and "delete dialog".
using DialogLog = std::vector<std::string>;

// Each secondary dialog with its entry points recorded instead of run.
#define PARLINO_RECORDER_LIFETIME(Recorder, Base, name) \
  template <typename... Args>                           \
  explicit Recorder(DialogLog& log, Args&&... args)     \
      : Base(std::forward<Args>(args)...), log_(log) {  \
    log_.push_back("new " name);                        \
  }                                                     \
  ~Recorder() override {                                \
    log_.push_back("delete " name);                     \
  }                                                     \
  void Note(const std::string& entry) {                 \
    log_.push_back(name "." + entry);                   \
  }                                                     \
  DialogLog& log_;

class RecordingDebug : public CDebugDlg {
 public:
  // The name has to be a string literal, because the macro joins it to its neighbours at compile
  // time: "debug" "." becomes "debug.", and the entry is appended to that. "new debug" is logged
  // after the base constructor has finished, and "delete debug" before the base destructor starts.
  PARLINO_RECORDER_LIFETIME(RecordingDebug, CDebugDlg, "debug")
  void LogSentText(std::string_view text) override {
    // The view is copied into a string first because the concatenation needs a std::string, and
    // the log line has to outlive the caller's text.
    Note("LogSentText(" + std::string(text) + ")");
  }
  void LogReceivedText(std::string_view text) override {
    Note("LogReceivedText(" + std::string(text) + ")");
  }
  void LogOtherText(std::string_view text) override {
    Note("LogOtherText(" + std::string(text) + ")");
  }
};

// Some entries are logged under a shorter name than the method's: EnableSkypeFunctions(false)
// gives "addContact.Enable(0)". Expected lines must use the short form.
class RecordingAddContact : public CAddContactDlg {
 public:
  PARLINO_RECORDER_LIFETIME(RecordingAddContact, CAddContactDlg, "addContact")
  void EnableSkypeFunctions(bool on) override { Note(on ? "Enable(1)" : "Enable(0)"); }
  void RequestNextDetail() override { Note("RequestNextDetail"); }
  // Only the code and the subject are kept: an event with code 5 and subject "jiro" is logged as
  // "addContact.OnSearchDetail(5 jiro)". Other fields of the event cannot be checked through the
  // log.
  void OnSearchDetail(const SkypeEvent& event) override {
    Note("OnSearchDetail(" + std::to_string(event.code) + " " + event.subject + ")");
  }
  void OnSkypeAlive() override { Note("OnSkypeAlive"); }
};

class RecordingContactList : public CContactListDlg {
 public:
  PARLINO_RECORDER_LIFETIME(RecordingContactList, CContactListDlg, "contactList")
  void EnableSkypeFunctions(bool on) override { Note(on ? "Enable(1)" : "Enable(0)"); }
  void ReloadContacts() override { Note("ReloadContacts"); }
  void Refill() override { Note("Refill"); }
  void ContactRequestsChanged() override { Note("ContactRequestsChanged"); }
};

class RecordingProfile : public CProfileDlg {
 public:
  PARLINO_RECORDER_LIFETIME(RecordingProfile, CProfileDlg, "profile")
  void EnableSkypeFunctions(bool on) override { Note(on ? "Enable(1)" : "Enable(0)"); }
};

class RecordingPartnerPicker : public CCallDlg {
 public:
  PARLINO_RECORDER_LIFETIME(RecordingPartnerPicker, CCallDlg, "partnerPicker")
  void EnableSkypeFunctions(bool on) override { Note(on ? "Enable(1)" : "Enable(0)"); }
  void Refill() override { Note("Refill"); }
};

class RecordingHistory : public CHistoryDlg {
 public:
  PARLINO_RECORDER_LIFETIME(RecordingHistory, CHistoryDlg, "history")
  void EnableSkypeFunctions(bool on) override { Note(on ? "Enable(1)" : "Enable(0)"); }
};

class RecordingConference : public CConferenceDlg {
 public:
  PARLINO_RECORDER_LIFETIME(RecordingConference, CConferenceDlg, "conference")
  void EnableSkypeFunctions(bool on) override { Note(on ? "Enable(1)" : "Enable(0)"); }
  void Refill() override { Note("Refill"); }
  // What the user chooses with OK, slot by slot.
  void Choose(const std::vector<std::string>& names) {
    // Every slot is emptied first, so a second, shorter choice leaves no names of the previous one
    // behind. Names beyond the number of slots are dropped without a message.
    chosenNames_.fill(std::string());
    for (std::size_t i = 0; i < names.size() && i < chosenNames_.size(); ++i)
      chosenNames_[i] = names[i];
  }
};

class RecordingCallStatusList : public CConnectingDlg {
 public:
  PARLINO_RECORDER_LIFETIME(RecordingCallStatusList, CConnectingDlg, "callStatusList")
  void EnableSkypeFunctions(bool on) override { Note(on ? "Enable(1)" : "Enable(0)"); }
  // Unlike the other recorders' entries, this one also runs the real code. The note comes first,
  // so anything the base Fill causes to be logged follows it.
  void Fill() override {
    Note("Fill");
    CConnectingDlg::Fill();
  }
};

class RecordingIncomingCalls : public CRingingDlg {
 public:
  PARLINO_RECORDER_LIFETIME(RecordingIncomingCalls, CRingingDlg, "incomingCalls")
  void EnableSkypeFunctions(bool on) override { Note(on ? "Enable(1)" : "Enable(0)"); }
  // The window handle is not recorded, so the log shows that the dialog was presented but not for
  // which window.
  void Present(WindowHandle) override { Note("Present"); }
  void Fill() override { Note("Fill"); }
};

class RecordingConferenceStatus : public CConferenceStatusDlg {
 public:
  PARLINO_RECORDER_LIFETIME(RecordingConferenceStatus, CConferenceStatusDlg, "conferenceStatus")
  void SetMemberCount(int count) override { Note("SetMemberCount(" + std::to_string(count) + ")"); }
  void RefreshConferenceStatus() override { Note("Refresh"); }
  // Only the request is noted and nothing closes here. The dialog lives until its owner destroys
  // it, which shows up separately as "delete conferenceStatus".
  void CloseAfterConference() override { Note("CloseAfterConference"); }
};

class RecordingChat : public CChatDlg {
 public:
  PARLINO_RECORDER_LIFETIME(RecordingChat, CChatDlg, "chat")
  // A message of another type than said ends with its type's number and the users it names.
  void ChatMessageArrived(const ChatMessage& m, bool windowOpen) override {
    // Stays empty for an ordinary said message, which gives for example
    // "chat.ChatMessageArrived(c1,jiro,100,hi,1)". With type number 2 and users a and b the same
    // line would end in "hi,1,type 2 a b)".
    std::string kind;
    if (m.type != ChatMessageType::kSaid) {
      kind = ",type " + std::to_string(static_cast<int>(m.type));
      for (const std::string& user : m.users)
        kind += " " + user;
    }
    // The conditional needs its parentheses, since + binds tighter than ?:. The fields are joined
    // without escaping, so a comma in the body looks like a separator; compare the whole line
    // rather than splitting it.
    Note("ChatMessageArrived(" + m.chatName + "," + m.sender + "," + std::to_string(m.timestamp) +
         "," + m.body + "," + (windowOpen ? "1" : "0") + kind + ")");
  }
  void ChatMessageEdited(std::string_view id, std::string_view body, std::string_view editor,
                         bool windowOpen) override {
    Note("ChatMessageEdited(" + std::string(id) + "," + std::string(body) + "," +
         std::string(editor) + "," + (windowOpen ? "1" : "0") + ")");
  }
  void ChatDialogReported(std::string_view chatName, std::string_view partnerAsked) override {
    // An empty argument leaves its place empty but keeps the comma, as in
    // "chat.ChatDialogReported(c1,)".
    Note("ChatDialogReported(" + std::string(chatName) + "," + std::string(partnerAsked) + ")");
  }
  void ChatCreateRefused(std::string_view partner, std::string_view reason) override {
    Note("ChatCreateRefused(" + std::string(partner) + "," + std::string(reason) + ")");
  }
  void AddChatWindow(std::string_view chatName, std::string_view partner, bool announce,
                     bool switchTo) override {
    Note("AddChatWindow(" + std::string(chatName) + "," + std::string(partner) + "," +
         (announce ? "1" : "0") + "," + (switchTo ? "1" : "0") + ")");
  }
  // Answers with the field below, which the recorder itself does not change: AddChatWindow is only
  // noted and does not raise it. A test that needs open chat windows sets the number itself.
  int WindowCount() const override { return windows; }
  int windows = 0;
};

#undef PARLINO_RECORDER_LIFETIME

// Builds the recorders and keeps a pointer to each.
class RecordingDialogFactory : public SecondaryDialogFactory {
 public:
  DialogLog log;
  // Each pointer is null until the matching Make method has run. It does not own the dialog and is
  // not reset when the dialog is destroyed, so use it only while the dialog's owner still holds
  // it.
  RecordingDebug* debug = nullptr;
  RecordingAddContact* addContact = nullptr;
  RecordingContactList* contactList = nullptr;
  RecordingProfile* profile = nullptr;
  RecordingPartnerPicker* partnerPicker = nullptr;
  RecordingHistory* history = nullptr;
  RecordingConference* conference = nullptr;
  RecordingCallStatusList* callStatusList = nullptr;
  RecordingIncomingCalls* incomingCalls = nullptr;
  RecordingConferenceStatus* conferenceStatus = nullptr;
  RecordingChat* chat = nullptr;

  std::unique_ptr<CDebugDlg> MakeDebug(const Inputs& in) override {
    // The log goes to the recorder and the remaining arguments are forwarded to the base
    // constructor. The result then converts to a pointer to the base class.
    return Keep(debug, std::make_unique<RecordingDebug>(log, in.platform, in.link));
  }
  std::unique_ptr<CAddContactDlg> MakeAddContact(const Inputs& in) override {
    return Keep(addContact,
                std::make_unique<RecordingAddContact>(log, in.platform, in.link, in.announcer));
  }
  std::unique_ptr<CContactListDlg> MakeContactList(const Inputs& in) override {
    return Keep(contactList,
                std::make_unique<RecordingContactList>(log, in.platform, in.settings, in.link,
                                                       in.announcer, in.markedContacts));
  }
  std::unique_ptr<CProfileDlg> MakeProfile(const Inputs& in) override {
    return Keep(profile,
                std::make_unique<RecordingProfile>(log, in.platform, in.link, in.announcer));
  }
  std::unique_ptr<CCallDlg> MakePartnerPicker(const Inputs& in) override {
    return Keep(partnerPicker,
                std::make_unique<RecordingPartnerPicker>(log, in.platform, in.settings, in.link));
  }
  std::unique_ptr<CHistoryDlg> MakeHistory(const Inputs& in) override {
    // The arguments after the log follow the order of each base constructor: the link comes before
    // the settings here, but after them for the contact list and the partner picker.
    return Keep(history, std::make_unique<RecordingHistory>(log, in.platform, in.link, in.settings,
                                                            in.historyWriter));
  }
  std::unique_ptr<CConferenceDlg> MakeConference(const Inputs& in) override {
    return Keep(conference, std::make_unique<RecordingConference>(log, in.platform, in.settings,
                                                                  in.link, in.callTable));
  }
  std::unique_ptr<CConnectingDlg> MakeCallStatusList(const Inputs& in) override {
    return Keep(callStatusList,
                std::make_unique<RecordingCallStatusList>(log, in.platform, in.link, in.settings,
                                                          in.callTable, in.groupTable));
  }
  std::unique_ptr<CRingingDlg> MakeIncomingCalls(const Inputs& in) override {
    return Keep(incomingCalls,
                std::make_unique<RecordingIncomingCalls>(log, in.platform, in.link, in.settings,
                                                         in.callTable, in.groupTable));
  }
  std::unique_ptr<CConferenceStatusDlg> MakeConferenceStatus(const Inputs& in) override {
    return Keep(conferenceStatus, std::make_unique<RecordingConferenceStatus>(
                                      log, in.platform, in.link, in.settings, in.callTable,
                                      in.groupTable, in.announcer));
  }
  std::unique_ptr<CChatDlg> MakeChat(const Inputs& in) override {
    return Keep(chat, std::make_unique<RecordingChat>(log, in.platform, in.link, in.settings,
                                                      in.announcer));
  }

  // The log without the construction lines, from a point on; then forgotten.
  DialogLog TakeCalls() {
    DialogLog calls;
    for (const auto& line : log) {
      // A recorded call starts with its dialog's name and a dot, so these prefixes, with their
      // blank, cannot match one.
      if (!line.starts_with("new ") && !line.starts_with("delete "))
        calls.push_back(line);
    }
    // The construction and destruction lines are forgotten here as well, although they were not
    // returned. A test that checks them has to read log before calling this.
    log.clear();
    return calls;
  }

 private:
  // Making the same dialog again points the member at the newest one.
  template <typename Recorder>
  static std::unique_ptr<Recorder> Keep(Recorder*& pointer, std::unique_ptr<Recorder> made) {
    // The address has to be taken while made still owns the recorder. Returning made moves the
    // ownership but not the object, so the pointer stays valid.
    pointer = made.get();
    return made;
  }
};

}  // namespace parlino::testing
