#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/app_settings.h"
#include "app/speech_settings.h"
#include "calls/history_writer.h"
#include "calltable/call_book.h"
#include "calltable/call_table.h"
#include "contacts/marked_contacts.h"
#include "mainwindow/secondary_dialogs.h"
#include "mainwindow/web_address.h"
#include "platform/dialog.h"
#include "platform/platform.h"
#include "resource.h"
#include "skype/skype_event.h"
#include "speech/announcer.h"

namespace parlino {

class SkypeLink;

inline constexpr std::size_t kActiveCallSlots = 100;

// The main window (dialog 102): start-up and shutdown, the picture of all calls, the dispatch
// of Skype's texts, the timers, the status display and the main window's commands. Its files:
//   main_dlg_startup.cpp      OnInit, the refusals and the order of start-up
//   main_dlg_shutdown.cpp     the exit confirmation and Shutdown
//   main_dlg_skype.cpp        attach, WM_COPYDATA, 0x8001 to 0x8005, DispatchEvent,
//                             SetSkypeConnected
//   main_dlg_presence.cpp     connection, contact and presence events (1001 .. 1402)
//   main_dlg_call_events.cpp  calls found at attach, outgoing, incoming, video, vanished calls
//   main_dlg_conference.cpp   conference legs, conference end, incoming conferences, the
//                             participant refresh
//   main_dlg_chat.cpp         the chat message chain
//   main_dlg_timers.cpp       the timer ticks
//   main_dlg_display.cpp      caption, fields, pictures, buttons and menu state, announcements
//   main_dlg_keys.cpp         the read-out keys
//   main_dlg_global_keys.cpp  the speech settings in force: the keys that work from any
//                             program, Windows' own speech or the companion
//   main_dlg_commands.cpp     buttons, menu and system menu commands
//   main_dlg_menu.cpp         presence, option switches, start-up shortcut, Skype, windows
//   main_dlg_help.cpp         the online manual, the web pages and the about box
//   main_dlg_tray.cpp         minimising into the notification area and back
//   main_dlg_calls.cpp        call-table operations
//   main_dlg_call_controls.cpp  the call controls: partner, start and end, hold, video,
//                             conference set-up and status, the call status list
//   main_dlg_dialogs.cpp      the secondary dialogs' construction and destruction
//   main_dlg_outbox.cpp       the handlers' outbox and the texts waiting for their handler
//   main_dlg_modal.cpp        the boxes and modal windows, and the boxes posted to later
class CMainDlg : public Dialog {
 public:
  explicit CMainDlg(Platform& platform,
                    SecondaryDialogFactory& dialogFactory = SecondaryDialogFactory::Default());
  ~CMainDlg() override;
  CMainDlg(const CMainDlg&) = delete;
  CMainDlg& operator=(const CMainDlg&) = delete;

  int TemplateId() const override { return IDD_MAIN; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override;
  void OnCommand(int commandId, bool fromMenu) override;
  void OnTimer(int timerId) override;
  bool OnKeyDown(int virtualKey) override;
  bool OnKeyUp(int virtualKey) override;
  // The keypad tones (main_dlg_audio.cpp).
  bool OnChar(int character) override;
  void OnHotKey(int id) override;
  bool OnSysCommand(unsigned command) override;
  bool AcceptsCopyDataFrom(WindowHandle sender) const override;
  void OnSize(bool minimized) override;
  bool OnCopyData(WindowHandle sender, std::string_view bytes) override;
  bool OnAppMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                    std::intptr_t& result) override;
  bool WhiteStaticBackground() const override { return true; }

  // The single way the program ends after a successful start: saves the options, says goodbye
  // to Skype, releases everything and closes the window. Runs once; later calls do nothing.
  // Asked for inside a box or a modal window of this window, it closes the open secondary
  // windows and runs once the outermost of those loops has returned; asked for while a command
  // is on the wire or the window sends its outbox, it runs once that is over. What waits in the
  // outbox is dropped: nothing more is said to Skype after the goodbye.
  void Shutdown();

  // Switches everything that needs Skype on or off; connecting asks Skype for the own identity,
  // presence, contacts and calls unless keepPresenceMenus is 1.
  void SetSkypeConnected(int connectedNow, int keepPresenceMenus);

  // Call-table operations.
  void SetCallState(const std::string& key, int state);
  void ResetCallEntry(const std::string& key);
  int RemoveCall(const std::string& key);
  void RefreshCallMenus();
  // The key of the first entry (key order) whose leg has callId, or nullptr.
  const std::string* FindByCallId(std::string_view callId) const { return book_.KeyOfCall(callId); }

  // The calls, groups and callers the window knows; the secondary dialogs read them too.
  const CallBook& Book() const { return book_; }
  // For tests that set up a state of the book directly.
  CallBook& BookForTests() { return book_; }

  // The status display. Fields 1136 and 1138 are written only through ShowPartnerStatus and
  // ShowCallTime, which leave them alone when they already show what would be written.
  void UpdateLoginDisplay();
  void ShowPartnerName(const std::string& key);
  void ShowPartnerStatus();
  void ShowCallStatus(const std::string& key);
  void ApplyCallMode(int mode);
  void UpdateCallButton(int starts);
  void ShowCallTime(int seconds);
  void UpdatePartnerDisplay();

  // The online manual (menu 32826 and F1).
  void OpenManual();

  // The call history (32893 outgoing, 32894 incoming); a partner chosen there becomes current.
  void OpenCallHistory(bool outgoing);
  // Queues a line for partner in the incoming or outgoing call history, as a call begins.
  void AppendCallHistory(bool incoming, const std::string& partner);
  // Makes partner the one shown and controlled: its own call when it has one (ringing, under
  // way or held), else a new entry ready to be called.
  void MakePartnerCurrent(const std::string& partner);
  // The call controls' commands (buttons and menu items); false for any other command.
  bool OnCallControlCommand(int commandId);
  // Makes partner's entry and a new group ready for a call (choosing a partner, calling back
  // from the history).
  void PrepareCallEntry(const std::string& partner);

  // The number of entries of table index of kTableSizeNames (table_size_query.h), -1 past the
  // last.
  std::intptr_t TableSize(std::size_t index) const;

  // Puts the speech settings in force (after the settings window's OK): registers or releases
  // the keys that work from any program, naming in a box those another program holds, and sends
  // speech through Windows' own speech or the companion. Turning Windows' speech off while the
  // companion is not running keeps it until the next start, which then asks for the companion.
  void ApplySpeechSettings(const SpeechSettings& settings);

  // Null before start-up created them and after Shutdown released them.
  SkypeLink* Link() const { return link_.get(); }
  AppSettings* Settings() const { return settings_.get(); }
  const SecondaryDialogs& Dialogs() const { return dialogs_; }
  HistoryWriter* CallHistoryWriter() const { return historyWriter_.get(); }
  // The one place every window's announcements go through; lives as long as this window.
  Announcer& Announcements() { return announcer_; }
  // What the user chose in "読み上げ設定" and the contacts marked in the contact list (both
  // read at start and handed to the announcer).
  const SpeechSettings& SpeechOptions() const { return speechSettings_; }
  const MarkedContacts& Marks() const { return markedContacts_; }

  // State, read by the secondary dialogs and the event handlers.
  int ready = 0;      // while 0 the window handles nothing of its own
  int debugMode = 0;  // copies API traffic to the debug window when non-zero ("debugMode=1")
  WebPages webPages;  // the Help menu's pages, read at start
  int connected = 0;
  int trayIconShown = 0;
  int callButtonStarts = 1;
  std::string currentPartner = kNoPartner;
  std::array<std::string, kActiveCallSlots> activeCallIds;

 private:
  // Opened by every entry point from the dialog host. While it lives, what the window's handlers
  // send waits in the link's outbox; when the outermost one of a loop returns, the outbox goes
  // out and the texts that came meanwhile are handled (SendAndTakeUp).
  class HandlerScope {
   public:
    explicit HandlerScope(CMainDlg& dlg);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

   private:
    CMainDlg& dlg_;
    SkypeLink* link_;  // the link whose sends it holds, null when there was none
    bool outerHeld_;   // sends were held already: an outer handler sends them
  };
  // Held around each box and modal window of this window: what the handler asked for goes out
  // before the user is asked anything, and what runs in the loop is an entry point of its own.
  class ModalLoop {
   public:
    explicit ModalLoop(CMainDlg& dlg);
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

   private:
    CMainDlg& dlg_;
    SkypeLink* link_;
    bool outerHeld_;
    bool outerPumping_;
  };
  // Every box and modal window of this window opens through these (main_dlg_modal.cpp).
  int ShowBox(std::string_view text, std::string_view caption, unsigned flags);
  int RunModalWindow(Dialog& window);
  // A box a handler of Skype's texts wants: shown once that handler has returned, one at a time.
  void PostBox(std::string text, std::string caption, unsigned flags);
  void ShowPostedBoxes();
  // Sends the outbox, then handles the texts that wait, each with sends held and followed by
  // what it sent, until both are empty; forgets the calls that are over between two texts.
  // Inside a send of a secondary window's own it posts itself a message to do so afterwards.
  void SendAndTakeUp();
  // Posts kTakeUpMessage, once until it has come.
  void PostTakeUp();
  // Puts back the hold of sends a scope found on link, unless the link is gone.
  void PutBackHold(SkypeLink* link, bool held);
  void CloseSecondaryWindows();
  // Drops the table entries of calls that are over (main_dlg_finished_calls.cpp).
  void ForgetFinishedCalls();

  // Start-up.
  bool RefuseStart();
  void ApplyFonts();
  void InitCallTable();
  void LoadOptionsAndMenuMarks();
  void CreateLink();
  void CheckSkypeAndDiscover();
  void StartTimers();
  bool CompanionRunning();
  void ReportCompanionMissing();
  bool WindowsSpeechInUse() const;

  // The keys that work from any program (main_dlg_global_keys.cpp).
  void RegisterGlobalHotKeys();
  void UnregisterGlobalHotKeys();
  void AnswerRingingCall();
  void EndCallFromAnyProgram();
  void HoldOrResumeFromAnyProgram();
  void BringToFrontFromAnyProgram();

  // Skype's texts.
  void DispatchEvent(const SkypeEvent& event);
  // DispatchEvent with sends held, then what the link held back until that text was handled.
  void HandleText(const SkypeEvent& event);
  void OnAttachMessage(std::intptr_t status, WindowHandle window);
  void OnLoggedOut();
  void ShowLoggedOutBox();
  // One text of Skype's, logged for the debug window and read by the link.
  SkypeEvent ReadText(std::string_view bytes);
  void OnSentEcho(std::intptr_t copyData);

  // Connection, contacts and presence (main_dlg_presence.cpp).
  void OnBuddyAdded();
  void OnBuddyRemoved(const SkypeEvent& event);
  void OnFriendOnlineStatus(const SkypeEvent& event);
  void AnnouncePresence(const std::string& name, const std::string& status);
  void OnFriendList();
  void OnSearchResults();
  void OnSearchDetail(const SkypeEvent& event);
  void OnSkypeAlive();
  void OnOwnProfileSetRefused(const SkypeEvent& event);
  void OnCurrentUserHandle(const SkypeEvent& event);
  void OnUserStatus();
  void RefreshContactViews();

  // Calls found at attach time, outgoing and incoming calls, video, vanished calls
  // (main_dlg_call_events.cpp).
  void OnActiveCallsAtStart(const SkypeEvent& event);
  // A call Skype reports that the book does not hold (started or answered in Skype's own
  // window, or running when Parlino attached) is learned as the calls found at attach are.
  void LearnRunningCall(const std::string& callId);
  void OnStartCallPartner(const SkypeEvent& event);
  void OnStartCallType(const SkypeEvent& event);
  void OnStartCallConfCount(const SkypeEvent& event);
  void OnStartCallDisplayName(const SkypeEvent& event);
  void OnStartCallConfId(const SkypeEvent& event);
  void OnVideoStatusAnswer(const SkypeEvent& event);
  void OnOutgoingRouting(const SkypeEvent& event);
  bool EntryHoldsCall(const SkypeEvent& event, bool ends);
  void OnOutgoingRinging(const SkypeEvent& event);
  void OnCallInProgress(const SkypeEvent& event);
  void OnCallHeldByUs(const SkypeEvent& event);
  void OnCallHeldByPartner(const SkypeEvent& event);
  void OnCallFailedOrMissed(const SkypeEvent& event, int state);
  void OnCallRefused(const SkypeEvent& event);
  bool EndedConference(const std::string& key);
  std::string ConferenceOwnerName(const std::string& key);
  void OnCallFinished(const SkypeEvent& event);
  void OnCallBusy(const SkypeEvent& event);
  void OnCallCommandRefused(const SkypeEvent& event);
  void OnConferenceCommandRefused(const SkypeEvent& event);
  bool RingsHere(const std::string& callId) const;
  bool ReportedEnded(const std::string& callId) const;
  bool CallRingsHereFrom(const std::string& name) const;
  bool HasOwnCallWith(const std::string& name, const std::string& callId) const;
  void OnIncomingRinging(const SkypeEvent& event);
  void OnIncomingCallType(const SkypeEvent& event);
  void OnPartnerHandle1202(const SkypeEvent& event);
  void OnIncomingCountWaitOver(int timerId);
  void OnConfCount1502(const SkypeEvent& event);
  void OnDisplayName1302(const SkypeEvent& event);
  void OnIncomingAnswered(const SkypeEvent& event);
  void OnIncomingMissed(const SkypeEvent& event);
  void OnVideoStatusChanged(const SkypeEvent& event);
  void OnVideoSendStatus(const SkypeEvent& event);
  void OnActiveCallsPoll(const SkypeEvent& event);
  void PresentIncomingCall();
  void StartVideoCommand(const std::string& key);
  // A two-party call that rang in gets a group of its own, with its caller as the one member.
  void GiveIncomingCallItsGroup(const std::string& caller, const std::string& callId);

  // Conferences (main_dlg_conference.cpp).
  void OnStartCallConfParticipant(const SkypeEvent& event);
  void OnConfFirstLegRouting(const SkypeEvent& event);
  void OnConfLegRouting(const SkypeEvent& event);
  void OnPartnerHandle1201(const SkypeEvent& event);
  void OnDisplayName1301(const SkypeEvent& event);
  void OnConfLegRinging(const SkypeEvent& event);
  void OnConfLegInProgress(const SkypeEvent& event);
  void OnConfLegEnded(const SkypeEvent& event, int state);
  // The member key's leg ended in state: it leaves its group, the following members move up.
  void LeaveConference(const std::string& key, int state);
  void OnConfLegBusy(const SkypeEvent& event);
  void OnConferenceEnded(const SkypeEvent& event);
  void EndConference(const std::string& name);
  void OnConfParticipant1602(const SkypeEvent& event);
  void OnIncomingConfRinging(const SkypeEvent& event);
  // The last participant of a conference ringing in is known (or no longer awaited): it is
  // presented, once.
  void PresentIncomingConference(const std::string& owner, const std::string& callId);
  // Timer 15: conferences ringing in whose participants Skype would not all give (an ERROR to a
  // question, or no answer) are presented with those it did give.
  void OnConferenceAnswersWaitTick();
  void OnConfCountChanged(const SkypeEvent& event);
  void OnConfParticipant1601(const SkypeEvent& event);
  void OnConfParticipantRebuild(const SkypeEvent& event);
  const std::string* ParticipantOwner(int slot, const ParticipantReply& reply,
                                      const SkypeEvent& event);
  std::string ConferenceGroupKey(int slot, const std::string& owner);
  void ShowConferenceIfShown(const CallGroup& group);
  void RefreshConferenceWindow(const CallGroup* withMemberCount);
  void CloseConferenceWindow();

  // Chat (main_dlg_chat.cpp).
  void OnChatDialog(const SkypeEvent& event);
  void OnMessageSentOrReceived(const SkypeEvent& event);
  void OnMessageChatName(const SkypeEvent& event);
  void OnMessageFrom(const SkypeEvent& event);
  void OnMessageTimestamp(const SkypeEvent& event);
  void OnMessageBody(const SkypeEvent& event);
  void OnChatMessageRefused(const SkypeEvent& event);
  void OnChatMessageQueryRefused(const SkypeEvent& event);
  void OnMessageType(const SkypeEvent& event);
  void OnMessageUsers(const SkypeEvent& event);
  void OnMessageEdited(const SkypeEvent& event);
  void OnChatActivity();
  void OnMissedMessages(const SkypeEvent& event);
  void OnMissedMessagesRefused();
  void OnChatCreateRefused(const SkypeEvent& event);
  // A message chain begins, unless the message was handled or is being collected already.
  void BeginMessageChain(const std::string& messageId);
  // Hands a finished chain's message to the chat component; an incomplete one is dropped.
  void DeliverChatMessage(std::optional<ChatMessage> message);
  // After an attach, and when a chat shows activity: the messages Skype did not announce.
  void SearchMissedMessages();
  void SearchMissedMessagesAfterAttach();
  // Contact requests (main_dlg_contact_requests.cpp).
  void OnContactRequest(const SkypeEvent& event);
  void OnContactRequestAnswered(const SkypeEvent& event);
  void OnContactRequestRefused(const SkypeEvent& event);

  // The microphone and the keypad (main_dlg_audio.cpp).
  void ToggleMicrophone();
  void OnMuteState(const SkypeEvent& event);
  void OnMuteRefused(const SkypeEvent& event);
  bool SendKeypadTone(char key);
  void OnDtmfRefused(const SkypeEvent& event);
  // "（マイクオフ）" while Skype said the microphone is off, else nothing.
  std::string MicrophoneMark() const;
  bool microphoneOff_ = false;
  void ChooseChatPartner();
  std::optional<std::string> PickChatPartner();
  std::optional<std::string> PickContact(int mode);
  void OpenFileTransfer();
  void OpenChatWindow(const std::string& partner);

  // The call controls (main_dlg_call_controls.cpp).
  void ChoosePartner();
  void StartCall();
  void EndCall();
  void EndConferenceCalls(const std::string& groupKey);
  void SendPendingHangUp(const std::string& partner, const std::string& callId);
  void HoldCall();
  void ResumeCall();
  void SetUpConference();
  void OpenConferenceStatus();
  void OpenCallStatusList();
  void ShowCallError(const char* text);
  bool StillRunning() const;

  // Exit.
  void ConfirmExit();

  // Menu commands (main_dlg_menu.cpp, main_dlg_help.cpp). OnMenuCommand returns false for a
  // command that is not its own.
  bool OnMenuCommand(int commandId);
  void SwitchOption(int commandId);
  void SwitchStartupShortcut();
  void StartSkype();
  void ShowHomePage(const std::string& address);
  void ShowAbout();
  // "読み上げ設定" and "読み上げ履歴", and the repeat key's command.
  void OpenSpeechSettings();
  void OpenSpeechHistory();
  void RepeatLastAnnouncement();

  // The notification area (main_dlg_tray.cpp).
  bool OnShellMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
  void AddTrayIcon();
  void RemoveTrayIcon();
  void RestoreFromTray();
  void OnTaskbarCreated();

  // Timers.
  void OnCallTimeTick();
  void OnRediscoveryTick();
  void OnConferenceRefreshTick();
  void OnCompanionCheckTick();
  void OnSkypeWindowTick();
  void OnRepaintTick();
  void OnOnlinePollTick();
  void EndOnlinePollOnceEveryPresenceKnown();
  void OnOnlineRefreshTick();
  void OnContactViewsTick();

  // Speech.
  void Speak(AnnouncementKind kind, std::string_view text, std::string subject = {});
  void OnSpeechPumpTick();
  // A call starting to ring, still ringing (timer 14) and connected.
  void AnnounceCallChange(const std::string& key, int previous, int state);
  void OnCallRingingRepeatTick();
  void AnnounceRinging(const std::string& key);
  std::string RingingText(const std::string& key);
  std::string CallerName(const std::string& key);

  // The secondary dialogs and the debug window, owned for the whole run.
  void CreateSecondaryDialogs();
  void DestroySecondaryDialogs();
  bool WindowExists(const Dialog* dialog) const;

  Platform& platform_;
  SecondaryDialogFactory& dialogFactory_;
  DialogSurface* surface_ = nullptr;
  // Before the secondary dialogs, which speak through it until they are destroyed.
  Announcer announcer_;
  std::unique_ptr<AppSettings> settings_;
  SpeechSettings speechSettings_;  // read before the companion check
  MarkedContacts markedContacts_;
  std::unique_ptr<SkypeLink> link_;
  // Before the secondary dialogs, which read it.
  CallBook book_;
  // Queues the call history lines; made with the secondary dialogs, before them, and ended after
  // them at shutdown, when it writes what is still queued.
  std::unique_ptr<HistoryWriter> historyWriter_;
  SecondaryDialogs dialogs_;
  bool instanceMutexHeld_ = false;
  bool answersTableSizes_ = false;  // the test hooks were on at start-up
  bool hiddenInTray_ = false;       // hidden by minimising, with the tray icon to bring it back
  bool shutDown_ = false;
  int modalLoops_ = 0;         // boxes and modal windows of this window open now
  bool pumping_ = false;       // SendAndTakeUp runs (at this level of modal loops)
  bool handlingText_ = false;  // a handler of one of Skype's texts runs
  bool takeUpPosted_ = false;
  std::uint64_t finishedCallSweeps_ = 0;  // ForgetFinishedCalls runs (the table size query)
  bool shutdownDeferred_ = false;
  // The box saying Skype is gone: one at a time, posted by the logout and shown after it.
  enum class LoggedOutBox { kNone, kPosted, kOpen };
  LoggedOutBox loggedOutBox_ = LoggedOutBox::kNone;
  struct PostedBox {
    std::string text;
    std::string caption;
    unsigned flags = 0;
  };
  std::deque<PostedBox> postedBoxes_;
  bool boxesPosted_ = false;   // kPostedBoxesMessage is on its way
  bool showingBoxes_ = false;  // ShowPostedBoxes runs
  // Every text of Skype's waits here, in order, until no handler of this window runs and no send
  // is on the wire; readOrder is the link's TextsRead() once it was read.
  struct WaitingText {
    WindowHandle sender;
    SkypeEvent event;
    std::uint64_t readOrder = 0;
  };
  std::deque<WaitingText> textsWaiting_;
  // The readOrder of the last text taken up: a call that ended in a later text is not over for
  // this window yet.
  std::uint64_t textsTakenUp_ = 0;
  std::vector<int> registeredHotKeys_;  // the keys that work from any program, held now

  // Whether each contact was online when its presence came last, for the presence
  // announcements; a contact's first presence after attaching (the list being filled) is not
  // announced.
  std::unordered_map<std::string, bool> presenceOnline_;
  // The partners whose call rings here, announced again every few seconds while it rings.
  std::set<std::string> ringingRepeats_;

  // The own handle and presence seen last in this run (events 1401, 1402).
  std::optional<std::string> previousHandle_;
  std::string previousStatus_;
  // Presence notices come in bursts: the contact views are refilled once per short interval.
  bool contactViewsDirty_ = false;
  bool contactViewsTimerRunning_ = false;
  // Conferences ringing in whose participants are asked and that are not presented yet.
  std::set<std::string> conferencesAwaited_;
  // Incoming calls waiting a moment before their participant count is asked: timer -> call id.
  std::map<int, std::string> incomingCountWaits_;
  // The member names of each group as they were when its participant refresh cycle began.
  std::map<std::string, std::array<std::string, kCallSlots>> refreshSnapshots_;
  // What the partner presence field and the call time field show, to leave them alone when a
  // tick or a notice would write the same again.
  std::optional<std::string> shownPartnerPresence_;
  std::optional<int> shownCallSeconds_;
  // The partner whose call the user ended before Skype gave it an id; ended on its ROUTING.
  std::string pendingHangUp_;
};

}  // namespace parlino
