#include "calls/ringing_dlg.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "calls/call_error_texts.h"
#include "calltable/call_probes.h"
#include "contacts/contact_names.h"
#include "contacts/view_options.h"
#include "platform/platform.h"
#include "resource.h"
#include "skype/skype_link.h"

namespace parlino {
namespace {

constexpr int kList = 1003;
constexpr int kAnswer = 1044;
constexpr int kRefuse = 1045;
constexpr int kEnter = 1;
constexpr int kClose = 2;
constexpr int kMenuClose = 32836;
constexpr int kMenuAnswer = 32868;
constexpr int kMenuRefuse = 32909;
constexpr int kUseDisplayNames = ID_VIEW_USE_DISPLAY_NAMES;
constexpr int kRingCheckTimer = 1;
constexpr unsigned kRingCheckMs = 3000;
constexpr int kVkPageUp = 0x21;
constexpr int kVkPageDown = 0x22;
constexpr int kListFont = 1;
constexpr int kButtonFont = 3;
constexpr int kRefusalMarker = 9001;

constexpr const char* kErrorCaption = "エラー";
constexpr const char* kNoCallToAnswer = "応答する相手を選択してください。(Error:CA007)";
constexpr const char* kNoCallToRefuse = "応答拒否する相手を選択してください。(Error:CA009)";
using call_questions::kHoldCaption;
using call_questions::kHoldQuestion;
constexpr const char* kRinging = "着信中";

}  // namespace

CRingingDlg::CRingingDlg(Platform& platform, SkypeLink& link, AppSettings& settings,
                         const CallTable& callTable, const GroupTable& groupTable)
    : platform_(platform),
      link_(link),
      settings_(settings),
      callTable_(callTable),
      groupTable_(groupTable) {}

CRingingDlg::~CRingingDlg() {
  CloseAndJoin();
}

// --- The user-interface thread ---

void CRingingDlg::Present(WindowHandle owner) {
  if (shuttingDown_)
    return;
  if (windowLive_) {
    FillRows();
    return;
  }
  if (threadRunning_) {
    // The window is still being made, or closing: the thread shows it again when it has closed.
    presentAgain_ = true;
    return;
  }
  // Set before the join: the join carries out what other threads and Skype send to this thread
  // while it waits, and a call presented from there (another call ringing in) waits for the
  // window made here, as it does while the window is being made.
  threadRunning_ = true;
  // Taken out of thread_ first: a shutdown from inside the join finds no thread to join again.
  if (const std::unique_ptr<WorkerThread> ended = std::move(thread_))
    ended->Join();  // the last showing's thread, ended or about to
  if (shuttingDown_) {
    threadRunning_ = false;
    return;
  }
  presentAgain_ = false;
  thread_ = platform_.threads.Start([this, owner] {
    for (;;) {
      platform_.dialogs.RunModal(*this, owner);
      bool again = false;
      Ui([&] {
        again = !shuttingDown_ && presentAgain_ && AnyRingingRow();
        presentAgain_ = false;
        threadRunning_ = again;
      });
      if (!again)
        return;
    }
  });
}

void CRingingDlg::Fill() {
  FillRows();
}

void CRingingDlg::FillRows() {
  DialogSurface* surface = Surface();
  if (surface == nullptr || shuttingDown_)
    return;
  const int selected = surface->ListSelection(kList);
  rows_.clear();
  std::vector<std::vector<std::string>> cells;
  for (const auto& [key, entry] : callTable_) {
    if (!IsRingingEntry(key, entry))
      continue;
    if (rows_.size() == kMaxRows)
      break;
    const std::string& name = entry.participants[0];
    std::string shown = ContactRowText(link_, name, settings_.ViewMode);
    // A conference says so, and of how many, in its state.
    const bool conference = entry.isConference != 0 && entry.participantCount > 1;
    cells.push_back({shown, conference
                                ? "会議の着信（" + std::to_string(entry.participantCount) + "人）"
                                : std::string(kRinging)});
    rows_.push_back({name, entry.callId, std::move(shown)});
  }
  // One step: each call on the surface is a round trip to the list's own thread.
  surface->ListSetRows(kList, cells);
  if (rows_.empty())
    return;
  const int last = static_cast<int>(rows_.size()) - 1;
  surface->ListSelect(kList, selected < 0 ? 0 : std::min(selected, last));
}

void CRingingDlg::EnableSkypeFunctions(bool connected) {
  DialogSurface* surface = Surface();
  if (connected || surface == nullptr)
    return;
  commandsEnabled_ = false;
  surface->EnableMenuItem(kMenuAnswer, false);
  surface->EnableMenuItem(kMenuRefuse, false);
  for (int id : {kList, kAnswer, kRefuse})
    surface->Enable(id, false);
}

void CRingingDlg::CloseAndJoin() {
  shuttingDown_ = true;
  windowLive_ = false;
  if (!thread_)
    return;
  if (DialogSurface* surface = Surface())
    surface->Close(mb::kIdCancel);
  thread_->AskToQuit();
  if (uiCallDepth_ > 0)
    return;  // asked from inside one of the list's own calls: its thread waits on this one
  // Taken out first: the join carries out what is sent to this thread meanwhile, a second
  // shutdown included.
  const std::unique_ptr<WorkerThread> ending = std::move(thread_);
  ending->Join();
  threadRunning_ = false;
}

void CRingingDlg::Ui(const std::function<void()>& body) {
  platform_.threads.RunOnUiThread([&] {
    ++uiCallDepth_;
    body();
    --uiCallDepth_;
  });
}

DialogSurface* CRingingDlg::Surface() {
  return platform_.dialogs.SurfaceOf(*this);
}

bool CRingingDlg::AnyRingingRow() const {
  return std::any_of(callTable_.begin(), callTable_.end(),
                     [](const auto& item) { return IsRingingEntry(item.first, item.second); });
}

const CallEntry* CRingingDlg::FirstActiveCall(std::string* key) const {
  const std::string* active = CallToHoldForAnswer(callTable_);
  if (active == nullptr)
    return nullptr;
  *key = *active;
  return &callTable_.at(*active);
}

// The row at the index the user saw when it still shows the same text, else the first row that
// shows it; nullptr when the call the user chose no longer rings.
const CRingingDlg::Row* CRingingDlg::RowSeen(const SeenRow& seen) const {
  if (seen.index < 0)
    return nullptr;
  const auto index = static_cast<std::size_t>(seen.index);
  if (index < rows_.size() && rows_[index].shown == seen.shown)
    return &rows_[index];
  const auto same = std::find_if(rows_.begin(), rows_.end(),
                                 [&](const Row& row) { return row.shown == seen.shown; });
  return same == rows_.end() ? nullptr : &*same;
}

// The chosen caller is taken from what the user saw; when that call rings no more, the list is
// refilled (and closes when nothing rings).
CRingingDlg::AnswerPlan CRingingDlg::PlanAnswer(const SeenRow& seen) {
  AnswerPlan plan;
  if (seen.index < 0)
    return plan;
  plan.selected = true;
  const Row* row = RowSeen(seen);
  if (row == nullptr)
    return plan;
  plan.name = row->name;
  plan.callId = row->callId;
  const auto chosen = callTable_.find(plan.name);
  std::string activeKey;
  const CallEntry* active = FirstActiveCall(&activeKey);
  plan.ask = active != nullptr &&
             (chosen == callTable_.end() || chosen->second.groupKey != active->groupKey);
  return plan;
}

// The question may have been open for a while: the chosen call is answered only when it still
// rings with the same id, and the call held is the one active now. Skype may move the chosen
// call on inside the hold's send too (answered in its own window, the caller gone).
void CRingingDlg::FinishAnswer(const AnswerPlan& plan) {
  // The link reads Skype's texts as they come, also inside this list's sends; the table follows
  // once the main window has handled them, after this call has returned.
  const auto stillRings = [&] {
    const auto chosen = callTable_.find(plan.name);
    const auto record = link_.calls.find(plan.callId);
    return chosen != callTable_.end() && chosen->second.state == call_state::kIncoming &&
           chosen->second.callId == plan.callId &&
           (record == link_.calls.end() || record->second.status == call_status::kRingingIn);
  };
  const auto followTheTable = [&] {
    FillRows();
    if (rows_.empty())
      CloseList(mb::kIdCancel);
  };
  if (!stillRings()) {
    followTheTable();
    return;
  }
  const std::string groupKey = callTable_.at(plan.name).groupKey;
  std::string activeKey;
  const CallEntry* active = FirstActiveCall(&activeKey);
  windowLive_ = false;  // a call ringing in from here on shows the list again
  if (active != nullptr && active->groupKey != groupKey)
    HoldActiveCall(activeKey);
  if (shuttingDown_)
    return;
  if (!stillRings()) {
    followTheTable();
    return;
  }
  link_.ResumeCall(plan.callId);
  if (DialogSurface* surface = Surface())
    surface->Close(mb::kIdOk);
}

// As the call controls' hold: every leg of a conference held together, else the one call.
void CRingingDlg::HoldActiveCall(const std::string& key) {
  for (const std::string& callId : CallIdsToHold(callTable_, groupTable_, key)) {
    if (shuttingDown_)
      return;
    link_.HoldCall(callId);
  }
}

void CRingingDlg::CloseList(int result) {
  windowLive_ = false;
  if (DialogSurface* surface = Surface())
    surface->Close(result);
}

void CRingingDlg::ToggleDisplayNames() {
  if (DialogSurface* surface = Surface()) {
    ToggleViewOption(*surface, settings_, ID_VIEW_USE_DISPLAY_NAMES);
    FillRows();
  }
}

// The rows keep the call table's order; the contacts' new order shows in the contact lists.
void CRingingDlg::SortContacts() {
  headerAscending_ = !headerAscending_;
  SortNames(link_.friendList, headerAscending_ ? 1 : 0);
  FillRows();
}

// --- The list's own thread ---

bool CRingingDlg::OnInit(DialogSurface& surface) {
  // What needs no shared state is set up here, on the list's own thread: each surface call made
  // from the user-interface thread is a round trip to this one.
  surface.SetFont(kList, kListFont);
  for (int id : {kAnswer, kRefuse, kClose})
    surface.SetFont(id, kButtonFont);
  surface.ListClear(kList);
  surface.ListAddColumn(kList, 0, "名前", 210);
  surface.ListAddColumn(kList, 1, "状態", 130);
  bool accepted = false;
  Ui([&] {
    if (shuttingDown_)
      return;
    surface.CheckMenuItem(kUseDisplayNames, settings_.ViewMode == 1);
    windowLive_ = true;
    commandsEnabled_ = true;
    presentAgain_ = false;  // this fill shows every call ringing now
    FillRows();
    surface.StartTimer(kRingCheckTimer, kRingCheckMs);
    accepted = true;
  });
  if (!accepted) {
    surface.Close(mb::kIdCancel);
    return false;
  }
  surface_ = &surface;
  return true;
}

void CRingingDlg::OnDestroy() {
  surface_ = nullptr;
  Ui([&] { windowLive_ = false; });
}

void CRingingDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  switch (commandId) {
    case kAnswer:
    case kMenuAnswer:
      Answer();
      break;
    case kRefuse:
    case kMenuRefuse:
      Refuse();
      break;
    case kClose:
    case kMenuClose:
      Ui([&] { CloseList(mb::kIdCancel); });
      break;
    case kUseDisplayNames:
      Ui([&] { ToggleDisplayNames(); });
      break;
    case kEnter:  // Enter never closes the list by itself
    default:
      break;
  }
}

void CRingingDlg::OnListEvent(int controlId, ListEvent event, int column) {
  if (controlId == kList && event == ListEvent::kHeaderClicked && column == 0)
    Ui([&] { SortContacts(); });
}

void CRingingDlg::OnTimer(int timerId) {
  if (timerId != kRingCheckTimer)
    return;
  Ui([&] {
    if (!shuttingDown_ && AnyRingingRow())
      return;
    if (DialogSurface* surface = Surface())
      surface->StopTimer(kRingCheckTimer);
    CloseList(mb::kIdCancel);
  });
}

bool CRingingDlg::OnSysKeyDown(int virtualKey) {
  if ((virtualKey == kVkPageUp || virtualKey == kVkPageDown) && !commandsEnabled_)
    return true;  // disabled with the buttons while Skype is away
  if (virtualKey == kVkPageUp) {
    Answer();
    return true;
  }
  if (virtualKey == kVkPageDown) {
    Refuse();
    return true;
  }
  return false;
}

CRingingDlg::SeenRow CRingingDlg::SeenSelection() const {
  SeenRow seen;
  if (surface_ == nullptr)
    return seen;
  seen.index = surface_->ListSelection(kList);
  if (seen.index >= 0)
    seen.shown = surface_->ListCell(kList, seen.index, 0);
  return seen;
}

void CRingingDlg::Answer() {
  const SeenRow seen = SeenSelection();
  AnswerPlan plan;
  Ui([&] {
    if (shuttingDown_)
      return;
    plan = PlanAnswer(seen);
    if (plan.selected && !plan.ask)
      FinishAnswer(plan);
  });
  if (surface_ == nullptr || shuttingDown_)
    return;
  if (!plan.selected) {
    surface_->MessageBox(kNoCallToAnswer, kErrorCaption, mb::kIconError | mb::kOk);
    return;
  }
  if (!plan.ask)
    return;
  if (surface_->MessageBox(kHoldQuestion, kHoldCaption, mb::kIconQuestion | mb::kYesNo) !=
      mb::kIdYes)
    return;
  Ui([&] {
    if (!shuttingDown_)
      FinishAnswer(plan);
  });
}

void CRingingDlg::Refuse() {
  const SeenRow seen = SeenSelection();
  bool selected = false;
  Ui([&] {
    if (shuttingDown_ || seen.index < 0)
      return;
    selected = true;
    const Row* row = RowSeen(seen);
    if (row == nullptr) {
      FillRows();
      return;
    }
    const Row chosen = *row;
    const auto entry = callTable_.find(chosen.name);
    if (entry == callTable_.end())
      return;  // the partner has gone from the table: nothing to refuse, the list stays
    if (entry->second.state != call_state::kIncoming || entry->second.callId != chosen.callId) {
      // Answered elsewhere, missed or ended since the row was filled: nothing to refuse.
      FillRows();
      if (rows_.empty())
        CloseList(mb::kIdCancel);
      return;
    }
    const std::string callId = chosen.callId;
    windowLive_ = false;
    link_.EndCall(callId, kRefusalMarker);
    if (!shuttingDown_)
      CloseList(mb::kIdCancel);
  });
  if (!selected && surface_ != nullptr && !shuttingDown_)
    surface_->MessageBox(kNoCallToRefuse, kErrorCaption, mb::kIconError | mb::kOk);
}

}  // namespace parlino
