// The last messages again: Alt+1 to Alt+9 and Alt+0 speak the tenth newest to the newest entry of
// the chat on show, whatever has the focus; the same key again within kCopyIntervalMs copies that
// entry's message to the clipboard.
#include "chat/chat_dlg.h"
#include "chat/chat_texts.h"
#include "platform/platform.h"

namespace parlino {

namespace {

// As long as Windows' own double-click time by default.
constexpr std::uint32_t kCopyIntervalMs = 500;

}  // namespace

bool CChatDlg::OnSysKeyDown(int virtualKey) {
  if (surface_ == nullptr || virtualKey < '0' || virtualKey > '9')
    return false;
  const int back = virtualKey == '0' ? 10 : virtualKey - '0';  // 1: the newest
  const ChatRecord* record = currentChat_.empty() ? nullptr : sessions_.FindRecord(currentChat_);
  const std::size_t count = record == nullptr ? 0 : record->entries.size();
  if (static_cast<std::size_t>(back) > count) {
    lastReview_ = {};
    Speak(AnnouncementKind::KeyReadout, chat_text::FewerEntries(static_cast<int>(count)));
    return true;
  }
  const ChatEntry& entry = record->entries[count - static_cast<std::size_t>(back)];
  SystemServices& system = platform_.system;
  const std::uint32_t now = system.TickCount();
  const bool again = lastReview_.key == virtualKey && lastReview_.entries == count &&
                     now - lastReview_.tick < kCopyIntervalMs;
  if (!again) {
    lastReview_ = {virtualKey, count, now};
    Speak(AnnouncementKind::KeyReadout, entry.Text());
    return true;
  }
  lastReview_ = {};  // a third press speaks again
  const bool copied = system.SetClipboardText(surface_->Handle(), entry.message);
  Speak(AnnouncementKind::KeyReadout, copied ? chat_text::kCopied : chat_text::kCopyFailed);
  return true;
}

}  // namespace parlino
