// Connection, contact and presence events: contacts added or removed, contacts' presence, the
// friend list, the add-contact search details, the own handle and the own presence.
#include <utility>

#include "contacts/contact_names.h"
#include "contacts/profile_form.h"
#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "skype/skype_link.h"
#include "speech/announcement_texts.h"

namespace parlino {

using namespace main_window;

// 1001: a new contact; the contact list is asked for again.
void CMainDlg::OnBuddyAdded() {
  link_->friendStatusesKnown = 0;
  link_->friendListUpdated = 0;
  link_->SearchFriends();
}

// 1002: a contact removed from Skype.
void CMainDlg::OnBuddyRemoved(const SkypeEvent& event) {
  presenceOnline_.erase(event.subject);
  RemoveCall(event.subject);
  if (WindowExists(dialogs_.contactList.get()))
    dialogs_.contactList->ReloadContacts();
}

// 1009: one contact's presence. A poll brings one notice per contact, so the open contact views
// are refilled once for the whole burst (timer 12); the partner field follows at once.
void CMainDlg::OnFriendOnlineStatus(const SkypeEvent& event) {
  contactViewsDirty_ = true;
  if (!contactViewsTimerRunning_) {
    surface_->StartTimer(timer::kContactViews, timer::kContactViewsMs);
    contactViewsTimerRunning_ = true;
  }
  ShowPartnerStatus();
  AnnouncePresence(event.subject, event.value);
  if (link_->friendStatusesKnown == 0)
    EndOnlinePollOnceEveryPresenceKnown();
}

// A contact coming online or going offline is announced; a change between two online states
// (away, do not disturb) is not, nor a presence that no earlier one of this attach preceded.
void CMainDlg::AnnouncePresence(const std::string& name, const std::string& status) {
  bool online = false;
  if (status == "OFFLINE")
    online = false;
  else if (status == "ONLINE" || status == "AWAY" || status == "NA" || status == "DND" ||
           status == "SKYPEME")
    online = true;
  else
    return;  // unknown, or a telephone number's presence
  const auto [seen, first] = presenceOnline_.try_emplace(name, online);
  if (first || seen->second == online)
    return;
  seen->second = online;
  const std::string shown = ContactDisplayName(*link_, name, settings_->ViewMode);
  if (online)
    Speak(AnnouncementKind::PresenceOnline, announcement_text::CameOnline(shown), name);
  else
    Speak(AnnouncementKind::PresenceOffline, announcement_text::WentOffline(shown), name);
}

void CMainDlg::RefreshContactViews() {
  if (!contactViewsDirty_)
    return;
  contactViewsDirty_ = false;
  if (WindowExists(dialogs_.partnerPicker.get()))
    dialogs_.partnerPicker->Refill();
  if (WindowExists(dialogs_.contactList.get()))
    dialogs_.contactList->Refill();
  if (WindowExists(dialogs_.conference.get()))
    dialogs_.conference->Refill();
}

// 1301: the contact list; every contact's full name is asked for, then presence polling may run.
void CMainDlg::OnFriendList() {
  // By index: a reply handled inside a send may replace or shorten the list.
  for (std::size_t i = 0; i < link_->friendList.size(); ++i) {
    const std::string name = link_->friendList[i];
    if (!name.empty())
      link_->RequestFriendFullName(name);
  }
  link_->friendPollEnabled = 1;
}

// 1302: the hit list of a user search; 1304 .. 1307: one hit's details. The add-contact dialog
// drives the chain of requests and knows which reply it awaits.
void CMainDlg::OnSearchResults() {
  dialogs_.addContact->RequestNextDetail();
}

void CMainDlg::OnSearchDetail(const SkypeEvent& event) {
  dialogs_.addContact->OnSearchDetail(event);
}

// 1010: Skype answered a PING; the search asks while a hit's details are slow to come.
void CMainDlg::OnSkypeAlive() {
  dialogs_.addContact->OnSkypeAlive();
}

// 1012: Skype refused to set a property of the own profile. While the profile window is open it
// tells the user itself, once for all it sent; a refusal that comes after it closed is told here.
void CMainDlg::OnOwnProfileSetRefused(const SkypeEvent& event) {
  if (WindowExists(dialogs_.profile.get()))
    return;
  const std::string_view property = event.value;
  PostBox(profile_form::SetRefusedText({&property, 1}),
          std::string(profile_form::kSetRefusedCaption), mb::kIconError);
}

// 1401: another user logging in to Skype clears the chosen partner; the first handle of the run
// never does.
void CMainDlg::OnCurrentUserHandle(const SkypeEvent& event) {
  if (previousHandle_ && *previousHandle_ != event.value) {
    currentPartner = std::string(kNoPartner);
    ShowPartnerName(kNoPartner);
  }
  previousHandle_ = event.value;
}

// 1402: the own presence. OFFLINE switches off everything but the presence menu; leaving
// OFFLINE switches everything on again and asks Skype for the whole picture once more.
// The status is remembered before anything is asked: Skype answers the new GET USERSTATUS from
// inside the send, and that answer must not find OFFLINE remembered and connect once more.
void CMainDlg::OnUserStatus() {
  UpdateLoginDisplay();
  const std::string previous = std::exchange(previousStatus_, link_->userStatus);
  if (previousStatus_ == "OFFLINE") {
    SetSkypeConnected(0, 1);
  } else {
    if (previous == "OFFLINE")
      SetSkypeConnected(1, 0);
    ShowCallStatus(currentPartner);
  }
}

}  // namespace parlino
