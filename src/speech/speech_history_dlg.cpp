/*
 * Shows the Announcer's history in a list box and copies one row or all of it to the clipboard.
 * OnInit must run first: it keeps the surface and fills rows_, from which both the list and Copy
 * work, so a list index is also an index into rows_.
 */
#include "speech/speech_history_dlg.h"

#include <cstdio>

#include "app/font_set.h"
#include "platform/platform.h"
#include "resource.h"

namespace parlino {

namespace {

constexpr int kEnter = 1;  // IDOK: Enter where no button takes it; does nothing here
constexpr int kKeyControl = 0x11;

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

std::string CSpeechHistoryDlg::CopiedAllText(std::size_t rows) {
  return std::string(kCopiedAllBefore) + std::to_string(rows) + kCopiedAllAfter;
}

// Line breaks and tabs become spaces so that an announcement stays on one row. Going byte by byte
// suits UTF-8, whose multibyte characters never contain these values. A time of 9:5:3 gives
// "09:05:03 " before the text.
std::string CSpeechHistoryDlg::RowText(const SpokenAnnouncement& spoken) {
  std::string text = spoken.text;
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '\t')
      c = ' ';
  return TwoDigits(spoken.at.hour) + ":" + TwoDigits(spoken.at.minute) + ":" +
         TwoDigits(spoken.at.second) + " " + text;
}

CSpeechHistoryDlg::CSpeechHistoryDlg(Platform& platform, Announcer& announcer)
    : platform_(platform), announcer_(announcer) {}

bool CSpeechHistoryDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  surface.SetFont(IDC_SPEECH_HISTORY_LIST, font::kLarge);
  rows_.clear();
  for (const SpokenAnnouncement& spoken : announcer_.History())
    rows_.push_back(RowText(spoken));
  const int widest = surface.ListBoxSetRows(IDC_SPEECH_HISTORY_LIST, rows_);
  surface.ListBoxSetHorizontalExtent(IDC_SPEECH_HISTORY_LIST, widest);
  surface.SetFocus(IDC_SPEECH_HISTORY_LIST);
  return true;
}

void CSpeechHistoryDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ == nullptr)
    return;
  switch (commandId) {
    case IDC_SPEECH_HISTORY_COPY_ALL:
      Copy(true);
      break;
    case mb::kIdCancel:
    case ID_DIALOG_CLOSE:
      surface_->Close(mb::kIdCancel);
      break;
    case kEnter:
    default:
      break;
  }
}

bool CSpeechHistoryDlg::OnKeyDown(int virtualKey) {
  if (surface_ == nullptr || virtualKey != 'C' || !surface_->IsKeyHeld(kKeyControl))
    return false;
  Copy(false);
  return true;
}

// Uses surface_ untested, so callers check it first. With no rows the clipboard is left alone.
void CSpeechHistoryDlg::Copy(bool all) {
  if (rows_.empty()) {
    announcer_.Announce({AnnouncementKind::KeyReadout, kNothingToCopy, ""});
    return;
  }
  // An index outside rows_ means every row, so Ctrl+C without a valid selection copies the whole
  // list, as the button does. A single row gets no line break.
  const int chosen = all ? -1 : surface_->ListBoxSelection(IDC_SPEECH_HISTORY_LIST);
  std::string text;
  std::string said;
  if (chosen >= 0 && chosen < static_cast<int>(rows_.size())) {
    text = rows_[static_cast<std::size_t>(chosen)];
    said = kCopiedRow;
  } else {
    for (const std::string& row : rows_)
      text += row + "\r\n";
    said = CopiedAllText(rows_.size());
  }
  if (!platform_.system.SetClipboardText(surface_->Handle(), text))
    said = kCopyFailed;
  // The outcome is itself a KeyReadout: it joins the history when spoken, and with that kind
  // switched off the copy is made silently.
  announcer_.Announce({AnnouncementKind::KeyReadout, said, ""});
}

}  // namespace parlino
