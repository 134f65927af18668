// The main window's boxes and modal windows. Calls go on under them for as long as the user
// leaves them open: what Skype sends meanwhile is handled in their message loops, so the code
// after one looks up again what it needs.
#include <utility>

#include "mainwindow/main_dlg.h"
#include "mainwindow/main_window_constants.h"
#include "skype/skype_link.h"

namespace parlino {

using namespace main_window;

// The link outlives the sends (Shutdown waits while one is on the wire).
CMainDlg::ModalLoop::ModalLoop(CMainDlg& dlg)
    : dlg_(dlg), link_(dlg.link_.get()), outerHeld_(false), outerPumping_(dlg.pumping_) {
  if (link_ != nullptr) {
    while (link_->SendNextHeld()) {
    }
    outerHeld_ = link_->HoldSends(false);  // the loop's own handlers hold and send theirs
  }
  // The texts that came inside those sends are handled in the loop, not after it.
  if (!dlg_.textsWaiting_.empty())
    dlg_.PostTakeUp();
  dlg_.pumping_ = false;
  ++dlg_.modalLoops_;
}

CMainDlg::ModalLoop::~ModalLoop() {
  --dlg_.modalLoops_;
  dlg_.pumping_ = outerPumping_;
  dlg_.PutBackHold(link_, outerHeld_);
}

int CMainDlg::ShowBox(std::string_view text, std::string_view caption, unsigned flags) {
  const ModalLoop loop(*this);
  return surface_->MessageBox(text, caption, flags);
}

int CMainDlg::RunModalWindow(Dialog& window) {
  const ModalLoop loop(*this);
  return platform_.dialogs.RunModal(window, surface_->Handle());
}

void CMainDlg::PostBox(std::string text, std::string caption, unsigned flags) {
  postedBoxes_.push_back({std::move(text), std::move(caption), flags});
  if (boxesPosted_ || showingBoxes_ || surface_ == nullptr)
    return;
  boxesPosted_ = true;
  surface_->PostToSelf(kPostedBoxesMessage);
}

void CMainDlg::ShowPostedBoxes() {
  boxesPosted_ = false;
  if (showingBoxes_)
    return;
  showingBoxes_ = true;
  while (!postedBoxes_.empty() && !shutdownDeferred_ && !shutDown_ && surface_ != nullptr) {
    const PostedBox box = std::move(postedBoxes_.front());
    postedBoxes_.pop_front();
    ShowBox(box.text, box.caption, box.flags);
  }
  showingBoxes_ = false;
}

}  // namespace parlino
