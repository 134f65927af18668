#include "calls/history_dlg.h"

#include <string>
#include <vector>

#include "app/app_settings.h"
#include "calls/call_history_log.h"
#include "calls/history_writer.h"
#include "calltable/call_probes.h"
#include "contacts/contact_names.h"
#include "contacts/list_selection.h"
#include "contacts/view_options.h"
#include "platform/platform.h"
#include "resource.h"
#include "skype/skype_link.h"
#include "text/encoding.h"

namespace parlino {
namespace {

constexpr int kList = 1003;
constexpr int kSelect = 1044;
constexpr int kEnter = 1;
constexpr int kClose = 2;
constexpr int kMenuClose = 32836;
constexpr int kDeleteAll = 32896;
constexpr int kDeleteSelected = 32898;
constexpr int kUseDisplayNames = ID_VIEW_USE_DISPLAY_NAMES;
constexpr int kHideRepeats = 32907;
constexpr int kSortAscending = 32838;
constexpr int kSortDescending = 32839;
constexpr int kVkDelete = 0x2E;
constexpr int kListFont = 1;
constexpr int kButtonFont = 3;

constexpr const char* kErrorCaption = "エラー";
constexpr const char* kChooseAPartner = "電話を掛ける相手を選択してください。(Error:CA001)";
constexpr const char* kNoLine = "削除する履歴を選択してください。(Error:HI001)";
constexpr const char* kUnwritable = "履歴ファイルを書き換えられませんでした。(Error:HI002)";
constexpr const char* kDeleteAllQuestion = "履歴をすべて削除してもよろしいですか？";
constexpr const char* kDeleteAllCaption = "履歴全削除";
constexpr const char* kDeleteOneQuestion = "履歴を削除してもよろしいですか？";
constexpr const char* kDeleteOneCaption = "履歴１件削除";

// The time column: the time without its seconds (its last three characters).
std::string ShownTime(std::string_view line) {
  std::string_view time = HistoryTime(line);
  if (time.size() < 3)
    return {};
  return text::Cp932ToUtf8(time.substr(0, time.size() - 3));
}

}  // namespace

CHistoryDlg::CHistoryDlg(Platform& platform, SkypeLink& link, AppSettings& settings,
                         HistoryWriter& writer)
    : platform_(platform), link_(link), settings_(settings), writer_(writer) {}

bool CHistoryDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  surface.SetFont(kList, kListFont);
  surface.SetFont(kSelect, kButtonFont);
  surface.SetFont(kClose, kButtonFont);
  surface.CheckMenuItem(kUseDisplayNames, settings_.ViewMode == 1);
  surface.ListClear(kList);
  surface.ListAddColumn(kList, 0, "名前", 210);
  surface.ListAddColumn(kList, 1, "時間", 230);
  surface.SetCaption(direction_ == 1 ? "Parlino - 発信履歴" : "Parlino - 着信履歴");
  path_ = HistoryFilePath(platform_.system, direction_ != 1);
  hideRepeats_ = 0;
  surface.CheckMenuItem(kHideRepeats, false);
  surface.Enable(kSelect, callBackAllowed_ != 0);
  Load();
  Fill();
  return true;
}

void CHistoryDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ == nullptr)
    return;
  switch (commandId) {
    case kSelect:
      Select();
      break;
    case kClose:
    case kMenuClose:
      surface_->Close(mb::kIdCancel);
      break;
    case kDeleteAll:
      DeleteAll();
      break;
    case kDeleteSelected:
      DeleteSelected();
      break;
    case kUseDisplayNames:
      ToggleDisplayNames();
      break;
    case kHideRepeats:
      ToggleHideRepeats();
      break;
    case kSortAscending:
      Sort(1);
      break;
    case kSortDescending:
      Sort(0);
      break;
    case kEnter:  // Enter never closes the window by itself
    default:
      break;
  }
}

void CHistoryDlg::OnListEvent(int controlId, ListEvent event, int column) {
  if (surface_ == nullptr || controlId != kList || event != ListEvent::kHeaderClicked ||
      column != 0)
    return;
  Sort(sortAscending_ == 1 ? 0 : 1);
}

bool CHistoryDlg::OnKeyDown(int virtualKey) {
  if (surface_ == nullptr || virtualKey != kVkDelete || surface_->FocusedControl() != kList)
    return false;
  DeleteSelected();
  return true;
}

void CHistoryDlg::EnableSkypeFunctions(bool connected) {
  if (DialogSurface* surface = platform_.dialogs.SurfaceOf(*this))
    surface->Enable(kSelect, connected && callBackAllowed_ != 0);
}

void CHistoryDlg::Load() {
  writer_.WaitUntilWritten();
  list_.Clear();
  if (const std::optional<std::string> bytes =
          platform_.system.ReadFileTail(path_, HistoryList::kReadBytes))
    list_.Load(*bytes);
}

void CHistoryDlg::Fill() {
  const int selected = surface_->ListSelection(kList);
  rows_ = list_.RowLines(hideRepeats_ == 1, sortAscending_ == 1);
  std::vector<std::vector<std::string>> cells;
  cells.reserve(rows_.size());
  for (const std::string& line : rows_) {
    const std::string name = text::Cp932ToUtf8(HistoryName(line));
    cells.push_back({ContactDisplayName(link_, name, settings_.ViewMode), ShownTime(line)});
  }
  surface_->ListSetRows(kList, cells);
  const int row = RowKeptAfterRefill(selected, static_cast<int>(rows_.size()));
  if (row >= 0)
    surface_->ListSelect(kList, row);
}

void CHistoryDlg::Select() {
  const int row = surface_->ListSelection(kList);
  const std::string_view name =
      row >= 0 && row < static_cast<int>(rows_.size()) ? HistoryName(rows_[row]) : "";
  if (!IsSingleSkypeName(name)) {
    surface_->MessageBox(kChooseAPartner, kErrorCaption, mb::kIconError | mb::kOk);
    return;
  }
  chosenName_ = text::Cp932ToUtf8(name);
  surface_->Close(mb::kIdOk);
}

void CHistoryDlg::DeleteAll() {
  DialogSurface& surface = *surface_;
  if (surface.MessageBox(kDeleteAllQuestion, kDeleteAllCaption, mb::kIconQuestion | mb::kYesNo) !=
      mb::kIdYes)
    return;
  if (surface_ == nullptr)
    return;  // the window went while the question was open
  // A call may have begun while the question was open: its line goes first, then the file.
  writer_.WaitUntilWritten();
  SystemServices& system = platform_.system;
  if (!system.DeleteFile(path_)) {
    if (system.FileExists(path_))
      ReportUnwritable();
    return;
  }
  surface.ListClear(kList);
  list_.Clear();
  rows_.clear();
}

void CHistoryDlg::DeleteSelected() {
  DialogSurface& surface = *surface_;
  const int row = surface.ListSelection(kList);
  if (row < 0 || row >= static_cast<int>(rows_.size())) {
    surface.MessageBox(kNoLine, kErrorCaption, mb::kIconError | mb::kOk);
    return;
  }
  const std::string line = rows_[row];  // the rows may be rebuilt while the question is open
  if (surface.MessageBox(kDeleteOneQuestion, kDeleteOneCaption, mb::kIconQuestion | mb::kYesNo) !=
      mb::kIdYes)
    return;
  if (surface_ == nullptr)
    return;
  writer_.WaitUntilWritten();
  switch (RemoveHistoryLine(platform_.system, path_, line)) {
    case HistoryRemoval::kRemoved:
      Load();
      Fill();
      break;
    case HistoryRemoval::kUnwritable:
      ReportUnwritable();
      break;
    case HistoryRemoval::kUnreadable:
      break;  // nothing to delete from
  }
}

void CHistoryDlg::ToggleDisplayNames() {
  ToggleViewOption(*surface_, settings_, ID_VIEW_USE_DISPLAY_NAMES);
  Fill();
}

void CHistoryDlg::ToggleHideRepeats() {
  const bool checked = !surface_->IsMenuItemChecked(kHideRepeats);
  surface_->CheckMenuItem(kHideRepeats, checked);
  hideRepeats_ = checked ? 1 : 0;
  Fill();
}

void CHistoryDlg::Sort(int ascending) {
  sortAscending_ = ascending;
  list_.SortLines(ascending == 1);
  Fill();
}

void CHistoryDlg::ReportUnwritable() {
  surface_->MessageBox(kUnwritable, kErrorCaption, mb::kIconError | mb::kOk);
}

}  // namespace parlino
