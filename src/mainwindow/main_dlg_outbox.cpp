// No handler of the main window runs inside another: its handlers send through the link's
// outbox, and the window sends it, and handles the texts that came meanwhile, once they return.
#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "skype/skype_link.h"

namespace parlino {

using namespace main_window;

CMainDlg::HandlerScope::HandlerScope(CMainDlg& dlg)
    : dlg_(dlg), link_(dlg.link_.get()), outerHeld_(link_ != nullptr && link_->HoldSends(true)) {}

CMainDlg::HandlerScope::~HandlerScope() {
  dlg_.PutBackHold(link_, outerHeld_);
  if (!outerHeld_)
    dlg_.SendAndTakeUp();
}

void CMainDlg::PutBackHold(SkypeLink* link, bool held) {
  if (link != nullptr && link_.get() == link)  // not a link Shutdown has freed since
    link->HoldSends(held);
}

void CMainDlg::PostTakeUp() {
  if (takeUpPosted_ || surface_ == nullptr)
    return;
  takeUpPosted_ = true;
  surface_->PostToSelf(kTakeUpMessage);
}

// The outbox first, whole, as the handler that filled it asked; then each waiting text, oldest
// first, and what it sent right after it. A text that comes inside one of these sends joins the
// end of the queue. A text from a Skype that has gone away since (a logout further up the queue,
// or a send that got no answer) is dropped, as it would have been had it come now. Skype goes on
// sending while the texts are handled (each was answered on arrival), so a busy Skype can keep
// this loop going for minutes: the calls that are over are forgotten between two texts.
void CMainDlg::SendAndTakeUp() {
  if (!link_ || shutDown_ || pumping_ || surface_ == nullptr)
    return;
  if (link_->Sending()) {
    // A secondary window sends: its handler is still on the stack.
    if (!textsWaiting_.empty() || link_->OutboxSize() != 0 || shutdownDeferred_)
      PostTakeUp();
    return;
  }
  if (shutdownDeferred_) {
    if (modalLoops_ == 0)
      Shutdown();
    return;
  }
  pumping_ = true;
  while (link_ && !shutDown_ && !shutdownDeferred_) {
    while (link_ && link_->SendNextHeld()) {
    }
    if (!link_ || shutdownDeferred_)
      break;
    ForgetFinishedCalls();
    if (textsWaiting_.empty())
      break;
    const WaitingText text = std::move(textsWaiting_.front());
    textsWaiting_.pop_front();
    if (AcceptsCopyDataFrom(text.sender))
      HandleText(text.event);
    textsTakenUp_ = text.readOrder;
  }
  pumping_ = false;
  if (shutdownDeferred_ && modalLoops_ == 0)
    Shutdown();
}

// A search held back behind another that awaited the same shape of answer goes out once the
// text that answered it has been handled.
void CMainDlg::HandleText(const SkypeEvent& event) {
  SkypeLink* const link = link_.get();
  const bool outerHeld = link->HoldSends(true);
  handlingText_ = true;
  DispatchEvent(event);
  if (link_)
    link_->SendHeldSearches();
  handlingText_ = false;
  PutBackHold(link, outerHeld);
}

}  // namespace parlino
