// The outer layer of the main window's window procedure: the attach message, Skype's texts
// (WM_COPYDATA), the link's logout and echo messages; the dispatch of decoded events; and
// SetSkypeConnected, the switch of everything that needs Skype.
#include <string>
#include <vector>

#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "mainwindow/table_size_query.h"
#include "skype/skype_link.h"

namespace parlino {

using namespace main_window;

namespace {

constexpr int kAttached = 4;                // OnAttachStatus: Skype accepted us
constexpr int kAwaitingPermission = 2;      // OnAttachStatus: Skype asks its user first
constexpr int kApiAvailable = 5;            // OnAttachStatus: Skype can be attached again
constexpr int kActiveCallsAfterAttach = 0;  // the reply becomes event 1101

// Menu items that need Skype.
constexpr int kPresenceItems[] = {ID_STATUS_OFFLINE, ID_STATUS_ONLINE, ID_STATUS_AWAY,
                                  ID_STATUS_NA,      ID_STATUS_DND,    ID_STATUS_INVISIBLE};
constexpr int kConnectedItems[] = {
    ID_FILE_PROFILE_SETTINGS, ID_CALL_CHOOSE_PARTNER, ID_CONFERENCE_CHOOSE_PARTICIPANTS,
    ID_CHAT_CHOOSE_PARTNER,   ID_FILE_TRANSFER_OPEN,  ID_CONTACT_ADD,
    ID_CONTACT_LIST};
constexpr int kCallItems[] = {ID_CALL_START, ID_CALL_END, ID_CONFERENCE_STATUS, ID_CONFERENCE_START,
                              ID_CONFERENCE_END};

}  // namespace

bool CMainDlg::OnAppMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                            std::intptr_t& result) {
  const HandlerScope scope(*this);
  if (message == kTableSizeQuery && answersTableSizes_) {
    result = TableSize(wParam);
    return true;
  }
  if (ready == 0 || !link_)
    return false;
  if (OnShellMessage(message, wParam, lParam)) {
    result = 0;
    return true;
  }
  if (message == link_->attachMessage) {
    OnAttachMessage(lParam, wParam);
    result = 1;
    return true;
  }
  if (message == SkypeLink::kLoggedOutMessage) {
    OnLoggedOut();
    return false;  // then the default processing
  }
  if (message == kLoggedOutBoxMessage) {
    ShowLoggedOutBox();
    result = 0;
    return true;
  }
  if (message == kTakeUpMessage) {
    takeUpPosted_ = false;  // the scope's end takes the waiting texts up
    result = 0;
    return true;
  }
  if (message == kPostedBoxesMessage) {
    ShowPostedBoxes();
    result = 0;
    return true;
  }
  if (message == SkypeLink::kSentEchoMessage) {
    OnSentEcho(lParam);
    return false;
  }
  return false;
}

// Every attach is spoken; so is Skype's wait for its user to allow the connection, which
// otherwise goes unnoticed behind Skype's own window. A Skype that can be attached again (a user
// logged in) is looked for at once.
void CMainDlg::OnAttachMessage(std::intptr_t status, WindowHandle window) {
  const int result = link_->OnAttachStatus(status, window);
  if (result == kAttached) {
    SetSkypeConnected(1, 0);
    Speak(AnnouncementKind::LoginState, kAttachedText);
  } else if (result == kAwaitingPermission) {
    Speak(AnnouncementKind::LoginState, kAllowConnectionText);
  } else if (result == kApiAvailable && link_->skypeWindow == 0) {
    link_->Discover();
  }
}

// Only Skype's own window is listened to, and only once it has attached: a text from any other
// window (or from anyone while detached) is never decoded.
bool CMainDlg::AcceptsCopyDataFrom(WindowHandle sender) const {
  return ready != 0 && link_ && link_->skypeWindow != 0 && sender == link_->skypeWindow;
}

// No handler of this window runs inside another: every text is read by the link at once, in
// the order Skype sent it, and waits for the window's handler of it. That runs as this handler
// returns, unless the text came inside a send (the window's own outbox being sent, or a
// secondary window's command), behind every text that waits already (SendAndTakeUp).
bool CMainDlg::OnCopyData(WindowHandle sender, std::string_view bytes) {
  const HandlerScope scope(*this);
  if (!AcceptsCopyDataFrom(sender))
    return false;
  SkypeEvent event = ReadText(bytes);
  const bool pong = event.code == skype_event::kPong;
  textsWaiting_.push_back({sender, std::move(event), link_->TextsRead()});
  return !pong;
}

SkypeEvent CMainDlg::ReadText(std::string_view bytes) {
  if (debugMode != 0 && WindowExists(dialogs_.debug.get()))
    dialogs_.debug->LogReceivedText(SkypeLink::ToDisplayText(bytes));
  SkypeEvent event = link_->Decode(bytes);
  if (event.code == 0 && debugMode != 0 && WindowExists(dialogs_.debug.get()))
    dialogs_.debug->LogOtherText(SkypeLink::ToDisplayText(bytes));
  return event;
}

// Skype ended, the user logged out or Skype stopped answering (the link has detached already):
// switch off everything that needs Skype, look for Skype again, and say so. This runs inside
// the handler of Skype's logout notice or inside a send that got no answer: the box is only
// posted, so that the handler returns first and what Skype sends while the box is open is
// handled after the logout, in order, and not nested inside it.
void CMainDlg::OnLoggedOut() {
  SetSkypeConnected(0, 0);
  // The link has detached: the properties asked for a message in flight never come back, and
  // a chain left waiting for them would stay for the rest of the run.
  book_.Chats().Detached();
  surface_->StartTimer(timer::kRediscovery, timer::kRediscoveryMs);
  link_->userStatus.clear();
  UpdateLoginDisplay();
  Speak(AnnouncementKind::LoginState, kLoggedOutText);
  // One box at a time: a logout while one is open or on its way is told by that one.
  if (loggedOutBox_ == LoggedOutBox::kNone) {
    loggedOutBox_ = LoggedOutBox::kPosted;
    surface_->PostToSelf(kLoggedOutBoxMessage);
  }
}

void CMainDlg::ShowLoggedOutBox() {
  if (loggedOutBox_ != LoggedOutBox::kPosted)
    return;  // not ours: nothing was posted
  // Skype attached anew before the box came up: telling the user it is gone would be wrong now
  // (the logout was spoken when it happened). Nor is a box opened for a program that is ending.
  if (link_->skypeWindow != 0 || shutdownDeferred_) {
    loggedOutBox_ = LoggedOutBox::kNone;
    return;
  }
  loggedOutBox_ = LoggedOutBox::kOpen;
  // Nobody may answer the box for hours while Skype comes back and calls go on under it.
  ShowBox(kLoggedOutText, kLoggedOutCaption, mb::kIconInformation);
  loggedOutBox_ = LoggedOutBox::kNone;
}

// The echo's lParam points into the sender's memory: only the link's own echo, sent from this
// thread while the command goes out, is read; the same message number from anywhere else is not.
void CMainDlg::OnSentEcho(std::intptr_t copyData) {
  if (debugMode == 0 || !WindowExists(dialogs_.debug.get()))
    return;
  const std::optional<std::string_view> command = platform_.transport.PayloadInFlight(copyData);
  if (command)
    dialogs_.debug->LogSentText(SkypeLink::ToDisplayText(*command));
}

// Every code the main window acts on, once. Codes without a main window action (0, 1, 1005,
// 1006, 1007, 1011, 1303, 1403, 1900 and unknown ones) have done their work in the link's caches.
void CMainDlg::DispatchEvent(const SkypeEvent& event) {
  using namespace skype_event;
  // clang-format off
  switch (event.code) {
    // Connection, contacts and presence.
    case kBuddyAdded: OnBuddyAdded(); break;
    case kBuddyRemoved: OnBuddyRemoved(event); break;
    case kPong: break;
    case kFriendOnlineStatus: OnFriendOnlineStatus(event); break;
    case kFriendList: OnFriendList(); break;
    case kSearchResults: OnSearchResults(); break;
    case kSearchFullName:
    case kSearchCountry:
    case kSearchCity:
    case kSearchLanguage: OnSearchDetail(event); break;
    case kSkypeAlive: OnSkypeAlive(); break;
    case kOwnProfileSetRefused: OnOwnProfileSetRefused(event); break;
    case kCurrentUserHandle: OnCurrentUserHandle(event); break;
    case kUserStatus: OnUserStatus(); break;

    // Calls found at attach time.
    case kActiveCallsAtStart: OnActiveCallsAtStart(event); break;
    case kStartCallPartner: OnStartCallPartner(event); break;
    case kStartCallType: OnStartCallType(event); break;
    case kStartCallConfCount: OnStartCallConfCount(event); break;
    case kStartCallDisplayName: OnStartCallDisplayName(event); break;
    case kStartCallConfParticipant: OnStartCallConfParticipant(event); break;
    case kStartCallConfId: OnStartCallConfId(event); break;
    case kCallFoundRunning: LearnRunningCall(event.callId); break;
    case kVideoStatusAnswer: OnVideoStatusAnswer(event); break;

    // Two-party calls.
    case kOutgoingRouting: OnOutgoingRouting(event); break;
    case kOutgoingRinging: OnOutgoingRinging(event); break;
    case kCallInProgress: OnCallInProgress(event); break;
    case kCallHeldByUs: OnCallHeldByUs(event); break;
    case kCallHeldByPartner: OnCallHeldByPartner(event); break;
    case kCallFailed: OnCallFailedOrMissed(event, call_state::kFailed); break;
    case kCallMissed: OnCallFailedOrMissed(event, call_state::kMissed); break;
    case kCallRefused: OnCallRefused(event); break;
    case kCallFinished: OnCallFinished(event); break;
    case kCallBusy: OnCallBusy(event); break;
    case kCallRefusedBySkype: OnCallCommandRefused(event); break;
    case kConferenceRefusedBySkype: OnConferenceCommandRefused(event); break;
    case kIncomingRinging: OnIncomingRinging(event); break;
    case kIncomingCallType: OnIncomingCallType(event); break;
    case kPartnerHandle1202: OnPartnerHandle1202(event); break;
    case kConfCount1502: OnConfCount1502(event); break;
    case kDisplayName1302: OnDisplayName1302(event); break;
    case kIncomingAnswered: OnIncomingAnswered(event); break;
    case kIncomingMissed: OnIncomingMissed(event); break;
    case kVideoStatusChanged: OnVideoStatusChanged(event); break;
    case kVideoSendStatus: OnVideoSendStatus(event); break;
    case kActiveCallsPoll: OnActiveCallsPoll(event); break;

    // Conferences.
    case kConfFirstLegRouting: OnConfFirstLegRouting(event); break;
    case kConfLegRouting: OnConfLegRouting(event); break;
    case kPartnerHandle1201: OnPartnerHandle1201(event); break;
    case kDisplayName1301: OnDisplayName1301(event); break;
    case kConfLegRinging: OnConfLegRinging(event); break;
    case kConfLegInProgress: OnConfLegInProgress(event); break;
    case kConfLegFailed: OnConfLegEnded(event, call_state::kFailed); break;
    case kConfLegMissed: OnConfLegEnded(event, call_state::kMissed); break;
    case kConfLegRefused: OnConfLegEnded(event, call_state::kBusy); break;
    case kConfLegFinished: OnConfLegEnded(event, call_state::kFinished); break;
    case kConfLegBusy: OnConfLegBusy(event); break;
    case kConferenceEnded: OnConferenceEnded(event); break;
    case kConfParticipant1602: OnConfParticipant1602(event); break;
    case kIncomingConfRinging: OnIncomingConfRinging(event); break;
    case kConfCountChanged: OnConfCountChanged(event); break;
    case kConfParticipant1601: OnConfParticipant1601(event); break;
    case kConfParticipant1604:
    case kConfParticipant1605: OnConfParticipantRebuild(event); break;

    // Chat messages.
    case kChatDialog: OnChatDialog(event); break;
    case kMessageSent:
    case kMessageReceived: OnMessageSentOrReceived(event); break;
    case kMessageChatName: OnMessageChatName(event); break;
    case kMessageFrom: OnMessageFrom(event); break;
    case kMessageTimestamp: OnMessageTimestamp(event); break;
    case kMessageBody: OnMessageBody(event); break;
    case kChatMessageRefused: OnChatMessageRefused(event); break;
    case kChatMessageQueryRefused: OnChatMessageQueryRefused(event); break;
    case kMessageType: OnMessageType(event); break;
    case kMessageUsers: OnMessageUsers(event); break;
    case kMessageEdited: OnMessageEdited(event); break;
    case kChatActivity: OnChatActivity(); break;
    case kMissedMessages: OnMissedMessages(event); break;
    case kMissedMessagesRefused: OnMissedMessagesRefused(); break;
    case kChatCreateRefused: OnChatCreateRefused(event); break;

    // Contact requests.
    case kContactRequest: OnContactRequest(event); break;
    case kContactRequestAnswered: OnContactRequestAnswered(event); break;
    case kContactRequestRefused: OnContactRequestRefused(event); break;

    // The microphone and the keypad.
    case kMuteState: OnMuteState(event); break;
    case kMuteRefused: OnMuteRefused(event); break;
    case kDtmfEchoed: break;  // the tone was said as it was sent
    case kDtmfRefused: OnDtmfRefused(event); break;

    default:
      break;
  }
  // clang-format on
}

void CMainDlg::SetSkypeConnected(int connectedNow, int keepPresenceMenus) {
  connected = connectedNow;
  if (!link_ || surface_ == nullptr)
    return;
  const bool on = connectedNow != 0;

  if (!on) {
    // A CALL that Skype has not answered yet never will be: later calls must not wait for it.
    link_->pendingCall.active = 0;
    link_->pendingConference.active = 0;
    pendingHangUp_.clear();
    // The next attach fills the contacts' presence anew, unannounced.
    presenceOnline_.clear();
    // Keys first: showing a call status never changes the table's keys, but speech and the
    // call status list run in between.
    std::vector<std::string> keys;
    for (const auto& item : book_.Calls())
      keys.push_back(item.first);
    for (const std::string& key : keys) {
      ResetCallEntry(key);
      if (key == currentPartner)
        ShowCallStatus(key);
    }
  }

  // The secondary dialogs whose windows are open.
  const auto open = [this](const auto& dialog) { return WindowExists(dialog.get()); };
  if (open(dialogs_.addContact))
    dialogs_.addContact->EnableSkypeFunctions(on);
  if (open(dialogs_.partnerPicker))
    dialogs_.partnerPicker->EnableSkypeFunctions(on);
  if (open(dialogs_.conference))
    dialogs_.conference->EnableSkypeFunctions(on);
  if (open(dialogs_.callStatusList))
    dialogs_.callStatusList->EnableSkypeFunctions(on);
  if (open(dialogs_.contactList))
    dialogs_.contactList->EnableSkypeFunctions(on);
  if (open(dialogs_.history))
    dialogs_.history->EnableSkypeFunctions(on);
  if (open(dialogs_.incomingCalls))
    dialogs_.incomingCalls->EnableSkypeFunctions(on);
  if (open(dialogs_.profile))
    dialogs_.profile->EnableSkypeFunctions(on);
  if (!on)
    CloseConferenceWindow();

  surface_->Enable(IDC_CHOOSE_PARTNER_BUTTON, on);
  if (!on)
    surface_->Enable(IDC_CALL_BUTTON, false);

  for (int item : kPresenceItems)
    surface_->EnableMenuItem(item, on || keepPresenceMenus == 1);
  for (int item : kConnectedItems)
    surface_->EnableMenuItem(item, on);
  surface_->EnableMenuItem(ID_SKYPE_START, !on);
  if (!on) {
    for (int item : kCallItems)
      surface_->EnableMenuItem(item, false);
  }

  if (on) {
    if (keepPresenceMenus == 0) {
      // Another user may have logged in, or Skype restarted: every contact's presence is asked
      // anew once the contact list has come, and none is taken from the previous attach.
      for (auto& [name, contact] : link_->friends)
        contact.onlineStatus = std::string(kUnknownPresence);
      link_->friendPollEnabled = 0;
      link_->friendStatusesKnown = 0;
      surface_->StartTimer(timer::kOnlinePoll, timer::kOnlinePollMs);
      link_->RequestCurrentUserHandle();
      link_->RequestUserStatus();
      link_->SearchFriends();
      link_->SearchActiveCalls(kActiveCallsAfterAttach);
      SearchMissedMessagesAfterAttach();
    }
    surface_->StartTimer(timer::kActiveCallPoll, timer::kActiveCallPollMs);
  }
}

}  // namespace parlino
