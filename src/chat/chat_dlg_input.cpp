// The chat window's commands and keys: sending, switching windows, the options, the read-out
// of the log and saving it.
#include <algorithm>

#include "app/app_settings.h"
#include "chat/chat_dlg.h"
#include "chat/chat_texts.h"
#include "platform/platform.h"
#include "resource.h"
#include "skype/skype_link.h"
#include "speech/field_readout.h"

namespace parlino {

namespace {

// Virtual-key codes.
constexpr int kKeyEnter = 0x0D;
constexpr int kKeyShift = 0x10;
constexpr int kKeyControl = 0x11;
constexpr int kKeyLeft = 0x25;
constexpr int kKeyUp = 0x26;
constexpr int kKeyRight = 0x27;
constexpr int kKeyDown = 0x28;

}  // namespace

void CChatDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ == nullptr)
    return;
  const int window = commandId - ID_CHAT_WINDOW_BASE;
  if (window >= 1 && window <= ChatSessions::kMaxWindows) {
    if (window <= sessions_.WindowCount() &&
        !SameNameIgnoringAsciiCase(sessions_.ChatNameOf(window), currentChat_))
      ShowChatWindow(window);
    return;
  }
  switch (commandId) {
    case IDC_CHAT_SEND:
      SendInput();
      break;
    case ID_VIEW_USE_DISPLAY_NAMES:
      ToggleDisplayNames();
      break;
    case ID_CHAT_MESSAGES_ONLY:
      ToggleMessagesOnly();
      break;
    case ID_CHAT_SAVE_LOG:
      SaveLog();
      break;
    case ID_DIALOG_CLOSE:
    case mb::kIdCancel:
      Close();
      break;
    default:
      break;  // Enter elsewhere (IDOK) does nothing
  }
}

void CChatDlg::Close() {
  KeepDraft();
  currentChat_.clear();
  surface_->Close(mb::kIdCancel);
}

void CChatDlg::OnListEvent(int controlId, ListEvent event, int /*row*/) {
  if (controlId == IDC_CHAT_LOG &&
      (event == ListEvent::kSelectionChanged || event == ListEvent::kFocused))
    ReadOutSelectedEntry();
}

// The log rows are the entries of the chat on show, in the same order.
const ChatEntry* CChatDlg::SelectedEntry() const {
  if (surface_ == nullptr || currentChat_.empty())
    return nullptr;
  const int row = surface_->ListBoxSelection(IDC_CHAT_LOG);
  const ChatRecord* record = sessions_.FindRecord(currentChat_);
  if (row < 0 || record == nullptr || row >= static_cast<int>(record->entries.size()))
    return nullptr;
  return &record->entries[static_cast<std::size_t>(row)];
}

void CChatDlg::ReadOutSelectedEntry() {
  const ChatEntry* entry = SelectedEntry();
  if (entry == nullptr)
    return;
  if (settings_.onlymessage == 1)
    Speak(AnnouncementKind::KeyReadout, entry->message);
  surface_->SetText(IDC_CHAT_ENTRY, entry->Text());
}

// Moves the log selection one row up (-1) or down (1), staying inside the list.
bool CChatDlg::MoveSelection(int step) {
  const int row = surface_->ListBoxSelection(IDC_CHAT_LOG);
  if (row < 0)
    return true;  // swallowed: nothing to move from
  const int last = surface_->ListBoxCount(IDC_CHAT_LOG) - 1;
  surface_->ListBoxSelect(IDC_CHAT_LOG, std::clamp(row + step, 0, std::max(last, 0)));
  ReadOutSelectedEntry();
  return true;
}

bool CChatDlg::OnKeyDown(int virtualKey) {
  if (surface_ == nullptr)
    return false;
  const bool shift = surface_->IsKeyHeld(kKeyShift);
  if (virtualKey == kKeyEnter && !shift && surface_->FocusedControl() == IDC_CHAT_INPUT) {
    // Enter sends; in an empty input it makes a new line like Shift+Enter.
    if (surface_->Text(IDC_CHAT_INPUT).empty())
      return false;
    SendInput();
    return true;
  }
  if (!shift || !surface_->IsKeyHeld(kKeyControl))
    return false;
  switch (virtualKey) {
    case kKeyUp:
      return MoveSelection(-1);
    case kKeyDown:
      return MoveSelection(1);
    case kKeyLeft:
    case kKeyRight: {
      const ChatEntry* entry = SelectedEntry();
      if (entry == nullptr)
        return false;
      Speak(AnnouncementKind::KeyReadout,
            virtualKey == kKeyLeft ? entry->header : "\r\n" + entry->message);
      return true;
    }
    default:
      return false;
  }
}

// Tab or an access key onto one of the rich edits speaks its label and its text.
bool CChatDlg::OnKeyUp(int virtualKey) {
  if (surface_ != nullptr)
    ReadOutFieldOnFocusKeyRelease(virtualKey, platform_.system, announcer_);
  return false;
}

// The text leaves the input only when Skype can take it; otherwise it stays, and the user hears
// why.
void CChatDlg::SendInput() {
  const std::string text = surface_->Text(IDC_CHAT_INPUT);
  if (text.empty())
    return;
  if (link_.skypeWindow == 0) {
    Speak(AnnouncementKind::ChatNotice, chat_text::kNotAttached);
    return;
  }
  if (currentChat_.empty()) {
    Speak(AnnouncementKind::ChatNotice, chat_text::kNoChat);
    return;
  }
  const std::string chat = currentChat_;
  surface_->SetText(IDC_CHAT_INPUT, "");
  // Skype may refuse inside the send (the text then comes back through ChatMessageRefused), and
  // anything may have closed the window meanwhile.
  if (link_.SendChatMessage(chat, text) == 0) {
    GiveTextBack(chat, text);
    Speak(AnnouncementKind::ChatNotice, chat_text::kTooLong);
  }
}

void CChatDlg::ToggleDisplayNames() {
  const bool on = !surface_->IsMenuItemChecked(ID_VIEW_USE_DISPLAY_NAMES);
  surface_->CheckMenuItem(ID_VIEW_USE_DISPLAY_NAMES, on);
  settings_.ViewMode = on ? 1 : 0;
  // The main window takes the mark over from the setting when this dialog returns.
  RebuildMemberList();
}

void CChatDlg::RebuildMemberList() {
  if (surface_ == nullptr || currentChat_.empty())
    return;
  surface_->ListBoxClear(IDC_CHAT_MEMBERS);
  widestMember_ = 0;
  for (const std::string& name : sessions_.Record(currentChat_).chatMembers)
    AddMemberRow(DisplayName(name, settings_.ViewMode));
}

void CChatDlg::ToggleMessagesOnly() {
  const bool on = !surface_->IsMenuItemChecked(ID_CHAT_MESSAGES_ONLY);
  surface_->CheckMenuItem(ID_CHAT_MESSAGES_ONLY, on);
  settings_.onlymessage = on ? 1 : 0;
}

// The log of the window on show, in code page 932 with CR LF line ends, written whole or not at
// all.
void CChatDlg::SaveLog() {
  const ChatRecord* record = currentChat_.empty() ? nullptr : sessions_.FindRecord(currentChat_);
  if (record == nullptr || record->entries.empty()) {
    surface_->MessageBox(chat_text::kNoLog, chat_text::kAppTitle, mb::kOk);
    return;
  }
  SystemServices& system = platform_.system;
  SystemServices::SaveDialog request;
  request.initialFolder = system.DocumentsFolder();
  request.defaultExtension = chat_text::kSaveExtension;
  request.filter = chat_text::kSaveFilter;
  request.title = chat_text::kSaveTitle;
  // Messages keep arriving while the file dialog is open: the file gets the log as it is then.
  const std::string chat = currentChat_;
  const std::optional<std::string> path = system.AskSavePath(surface_->Handle(), request);
  if (!path || surface_ == nullptr)
    return;
  const ChatLogFile file = ChatLogFileBytes(sessions_.Record(chat).entries);
  if (!system.WriteFileAtomic(*path, file.bytes)) {
    surface_->MessageBox(chat_text::kSaveFailed, chat_text::kAppTitle, mb::kOk | mb::kIconError);
    return;
  }
  if (file.lostCharacters != 0) {
    surface_->MessageBox(chat_text::CharactersReplaced(file.lostCharacters), chat_text::kAppTitle,
                         mb::kOk | mb::kIconInformation);
  }
}

}  // namespace parlino
