// Contact requests: another user asks to become a contact; the user's answer is confirmed or
// refused by Skype. The waiting requests are in the link; the contact list window shows them.
#include "contacts/contact_request_texts.h"
#include "mainwindow/main_dlg.h"
#include "skype/skype_link.h"

namespace parlino {

// 1013: a request came (or, with an empty text, one was answered and is gone).
void CMainDlg::OnContactRequest(const SkypeEvent& event) {
  if (event.value.find_first_not_of(' ') != std::string::npos)
    Speak(AnnouncementKind::ChatNotice, contact_request_text::Arrived(event.subject),
          event.subject);
  if (WindowExists(dialogs_.contactList.get()))
    dialogs_.contactList->ContactRequestsChanged();
}

// 1014: Skype took the user's answer.
void CMainDlg::OnContactRequestAnswered(const SkypeEvent& event) {
  Speak(AnnouncementKind::ChatNotice, event.value == "TRUE"
                                          ? contact_request_text::Accepted(event.subject)
                                          : contact_request_text::Declined(event.subject));
  if (WindowExists(dialogs_.contactList.get()))
    dialogs_.contactList->ContactRequestsChanged();
}

// 1015: Skype refused the answer; the request stays.
void CMainDlg::OnContactRequestRefused(const SkypeEvent& event) {
  Speak(AnnouncementKind::ChatNotice,
        contact_request_text::Refused(event.subject,
                                      link_->lastErrorCode + " " + link_->lastErrorText));
  if (WindowExists(dialogs_.contactList.get()))
    dialogs_.contactList->ContactRequestsChanged();
}

}  // namespace parlino
