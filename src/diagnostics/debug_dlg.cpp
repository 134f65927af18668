#include "diagnostics/debug_dlg.h"

#include "platform/platform.h"
#include "resource.h"
#include "skype/skype_link.h"
#include "text/encoding.h"

namespace parlino {

namespace {

struct ListFile {
  int listId;
  const char* fileName;
};
// Saved in this order, beside the executable.
constexpr ListFile kListFiles[] = {
    {IDC_DEBUG_SENT, "Debug_OutMsg.txt"},
    {IDC_DEBUG_RECEIVED, "Debug_InMsg.txt"},
    {IDC_DEBUG_OTHER, "Debug_OtherMsg.txt"},
};

constexpr const char* kSavedText = "保存しました。";
constexpr const char* kSaveCaption = "保存";
constexpr const char* kNotSavedText = "次のファイルを保存できませんでした。";

}  // namespace

CDebugDlg::CDebugDlg(Platform& platform, SkypeLink& link) : platform_(platform), link_(link) {}

bool CDebugDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  drawingHeld_ = false;
  return true;
}

void CDebugDlg::OnDestroy() {
  surface_ = nullptr;
}

void CDebugDlg::OnTimer(int timerId) {
  if (timerId != kDrawTimer || surface_ == nullptr)
    return;
  surface_->StopTimer(kDrawTimer);
  drawingHeld_ = false;
  for (const ListFile& list : kListFiles)
    surface_->HoldListBoxDrawing(list.listId, false);
}

void CDebugDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ == nullptr)
    return;
  switch (commandId) {
    case IDC_DEBUG_SEND:
      Send();
      break;
    case IDC_DEBUG_CLEAR:
      Clear();
      break;
    case IDC_DEBUG_SAVE:
      Save();
      break;
    default:
      break;  // Enter and Escape leave the window as it is
  }
}

void CDebugDlg::LogSentText(std::string_view text) {
  Log(IDC_DEBUG_SENT, text);
}

void CDebugDlg::LogReceivedText(std::string_view text) {
  Log(IDC_DEBUG_RECEIVED, text);
}

void CDebugDlg::LogOtherText(std::string_view text) {
  Log(IDC_DEBUG_OTHER, text);
}

void CDebugDlg::Log(int listId, std::string_view text) {
  if (surface_ == nullptr)
    return;
  HoldDrawing();
  surface_->ListBoxInsert(listId, 0, text);
  for (int rows = surface_->ListBoxCount(listId); rows > kMaxRows; --rows)
    surface_->ListBoxDelete(listId, rows - 1);
}

// Skype sends a hundred texts a second at busy times. A list box drawn after each new row (its
// scroll bar at once, the rest when the program next waits) slows every text down, and the
// program with it: the lists take the rows of a burst undrawn, and are drawn once, a moment later.
void CDebugDlg::HoldDrawing() {
  if (drawingHeld_)
    return;
  drawingHeld_ = true;
  for (const ListFile& list : kListFiles)
    surface_->HoldListBoxDrawing(list.listId, true);
  surface_->StartTimer(kDrawTimer, kDrawDelayMs);
}

// The typed text goes to Skype as it stands; the edit keeps it.
void CDebugDlg::Send() {
  const std::string command = surface_->Text(IDC_DEBUG_COMMAND);
  if (!command.empty())
    link_.Send(command);
}

void CDebugDlg::Clear() {
  for (const ListFile& list : kListFiles)
    surface_->ListBoxClear(list.listId);
}

std::string CDebugDlg::ListFileBytes(int listId) const {
  std::string text;
  const int rows = surface_->ListBoxCount(listId);
  for (int row = 0; row < rows; ++row) {
    text += surface_->ListBoxText(listId, row);
    text += "\r\n";
  }
  return text::Utf8ToCp932(text);
}

// Each file is replaced whole; the message names every file that could not be written.
void CDebugDlg::Save() {
  SystemServices& system = platform_.system;
  std::string folder = system.ExeDirectory();
  if (!folder.empty() && folder.back() != '\\')
    folder += '\\';
  std::string failed;
  for (const ListFile& list : kListFiles) {
    const std::string path = folder + list.fileName;
    if (!system.WriteFileAtomic(path, ListFileBytes(list.listId)))
      failed += "\r\n" + path;
  }
  if (failed.empty()) {
    surface_->MessageBox(kSavedText, kSaveCaption, mb::kOk);
  } else {
    surface_->MessageBox(kNotSavedText + failed, kSaveCaption, mb::kOk | mb::kIconError);
  }
}

}  // namespace parlino
