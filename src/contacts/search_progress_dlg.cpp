/*
 * Shows a running user search as a moving bar and a spoken notice, and closes itself with a
 * message when the search ends or stalls. The code driving the search only stores numbers here,
 * through Begin, NoteProgress, ShowHitsDone and Finish. The three-second timer reads them and does
 * the visible work, so a result appears at the next tick.
 */
#include "contacts/search_progress_dlg.h"

#include <algorithm>
#include <string>

#include "resource.h"
#include "speech/announcer.h"

namespace parlino {

namespace {
constexpr int kEscapeKey = 0x1B;
constexpr int kClose = 2;
constexpr int kBarMaximum = 100;
constexpr int kBarStep = 6;
constexpr const char* kSearching = "検索中です";
constexpr const char* kFoundText =
    "人のコンタクトがみつかりました。検索されたコンタクト一覧からコンタクトを選択し、コンタクトの"
    "追加ボタンを選択して下さい。";
constexpr const char* kFoundCaption = "検索終了";
constexpr const char* kTimeoutText =
    "検索がタイムアウトしました。再度検索を実施するか、\r\n条件を絞り込んで検索を実施してください。"
    "(Error:SE001)";
constexpr const char* kErrorCaption = "検索エラー";
}  // namespace

CSearchProgressDlg::CSearchProgressDlg(Announcer& announcer) : announcer_(announcer) {}

void CSearchProgressDlg::Begin() {
  progressPos = 0;
  searchSeconds = 0;
  searching = 1;
  resultCount = 0;
  timedOut = 0;
  hitsTotal_ = 0;
  hitsDone_ = 0;
}

bool CSearchProgressDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  ShowBar(0);
  surface.StartTimer(kTimer, kTickMs);
  return true;
}

void CSearchProgressDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ != nullptr && commandId == kClose)
    surface_->Close(kClose);
}

// Escape is taken here because a Windows dialog otherwise turns it into command 2, which is
// kClose.
bool CSearchProgressDlg::OnKeyDown(int virtualKey) {
  return virtualKey == kEscapeKey;
}

void CSearchProgressDlg::ShowHitsDone(int done, int total) {
  hitsDone_ = done;
  hitsTotal_ = total;
}

void CSearchProgressDlg::Finish(int hits) {
  resultCount = hits;
  searching = 0;
}

void CSearchProgressDlg::ShowBar(int position) {
  if (surface_ != nullptr)
    surface_->SetProgress(IDC_SEARCH_PROGRESS_BAR, std::clamp(position, 0, kBarMaximum),
                          kBarMaximum);
}

void CSearchProgressDlg::OnTimer(int timerId) {
  if (surface_ == nullptr || timerId != kTimer)
    return;
  DialogSurface& surface = *surface_;
  // Tested before the time-out, so a finished search is reported even if its seconds have run out.
  if (searching == 0) {
    // Stopped before the box opens: a message box runs its own message loop, where another tick
    // would open a second box.
    surface.StopTimer(kTimer);
    surface.MessageBox(std::to_string(resultCount) + kFoundText, kFoundCaption, mb::kOk);
    // The window may have been destroyed while the box was open, so the member is read again.
    if (surface_ != nullptr)
      surface_->Close(kClose);
    return;
  }
  // Without progress, fifteen ticks raise the count from 0 to 45 and the sixteenth ends the wait.
  if (searchSeconds >= kTimeoutSeconds) {
    surface.StopTimer(kTimer);
    timedOut = 1;
    surface.MessageBox(kTimeoutText, kErrorCaption, mb::kIconError);
    if (surface_ != nullptr)
      surface_->Close(kClose);
  } else {
    announcer_.Announce({AnnouncementKind::SearchProgress, kSearching, {}});
    searchSeconds += kTickSeconds;
  }
  if (surface_ == nullptr)
    return;
  // Once the hits are known the bar shows how many of them are complete; until then it moves by
  // a fixed step, short of the end.
  ShowBar(hitsTotal_ > 0 ? hitsDone_ * kBarMaximum / hitsTotal_
                         : std::min(progressPos, kBarMaximum - kBarStep));
  // Grows without a cap of its own; the minimum above holds the bar at 94 once this passes it.
  progressPos += kBarStep;
}

}  // namespace parlino
