/*
 * Keeps the logs, members and window numbers of the chats, and turns entries into list rows, full
 * text and file bytes. Three tables work together: records by chat name, chat names by window
 * number, and log places by message id. AppendMessage stores an entry's row for FindEntry, which
 * stays right only while entries are neither removed nor reordered.
 */
#include "chat/chat_sessions.h"

#include <cstdio>

#include "text/ascii_case.h"
#include "text/encoding.h"

namespace parlino {

std::string ChatEntry::Text() const {
  std::string text;
  // The 5 covers the opening bracket and the four characters "] ", CR and LF.
  text.reserve(header.size() + message.size() + 5);
  text += '[';
  text += header;
  text += "] \r\n";
  text += message;
  return text;
}

std::string ChatEntry::Row() const {
  std::string row = "[" + header + "] ";
  row.reserve(row.size() + message.size());
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message[i] != '\r' && message[i] != '\n') {
      // An LF right after a CR adds nothing, as the CR already gave the space: "a\r\nb" becomes "a
      // b", while "a\n\nb" gets two spaces.
      row += message[i];
    } else if (!(message[i] == '\n' && i > 0 && message[i - 1] == '\r')) {
      row += ' ';  // CR LF, a lone CR or a lone LF: one space
    }
  }
  return row;
}

std::string ChatTimeText(const SystemServices::LocalTime& at,
                         const SystemServices::LocalTime& today) {
  char text[64];
  // Compares calendar days, not elapsed time: a message from 23:59:59 seen ten seconds later
  // carries its full date.
  if (at.year == today.year && at.month == today.month && at.day == today.day) {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", at.hour, at.minute, at.second);
  } else {
    std::snprintf(text, sizeof text, "%4d/%02d/%02d %02d:%02d:%02d", at.year, at.month, at.day,
                  at.hour, at.minute, at.second);
  }
  return text;
}

std::string ChatEntryHeader(std::string_view speaker, std::string_view timeText) {
  std::string header(speaker);
  header += "の発言:";
  header += timeText;
  return header;
}

ChatLogFile ChatLogFileBytes(const std::vector<ChatEntry>& entries) {
  ChatLogFile file;
  std::string text;
  for (const ChatEntry& entry : entries) {
    const std::string shown = entry.Text();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const char c = shown[i];
      // A CR takes a following LF with it, so CR LF is written once and not doubled. The line
      // break that Text() puts after the header passes through here too.
      if (c == '\r' || c == '\n') {
        text += "\r\n";
        if (c == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n')
          ++i;
      } else {
        text += c;
      }
    }
    text += "\r\n";
  }
  file.lostCharacters = text::Cp932UnmappableCount(text);
  file.bytes = text::Utf8ToCp932(text);
  return file;
}

bool SameNameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return text::EqualsIgnoringAsciiCase(a, b);
}

// The reference stays valid when other chats are added, since std::map does not move its elements.
ChatRecord& ChatSessions::Record(std::string_view chatName) {
  auto it = records_.find(chatName);
  if (it == records_.end())
    it = records_.emplace(std::string(chatName), ChatRecord{}).first;
  return it->second;
}

const ChatRecord* ChatSessions::FindRecord(std::string_view chatName) const {
  auto it = records_.find(chatName);
  return it == records_.end() ? nullptr : &it->second;
}

int ChatSessions::WindowOf(std::string_view chatName) const {
  for (int k = 1; k <= windowCount_; ++k) {
    if (SameNameIgnoringAsciiCase(chatNames_[k], chatName))
      return k;
  }
  return 0;
}

const std::string& ChatSessions::ChatNameOf(int window) const {
  // Static, so that the returned reference outlives the call.
  static const std::string kNone;
  return window >= 1 && window <= windowCount_ ? chatNames_[window] : kNone;
}

ChatSessions::Allocation ChatSessions::AllocateWindow(std::string_view chatName) {
  if (const int existing = WindowOf(chatName); existing != 0)
    return {existing, false};
  if (windowCount_ >= kMaxWindows)
    return {};
  // Counting up first makes the first window 1 and leaves slot 0 unused. The name and the record's
  // windowNumber are set together and must agree, as both are used to tell a chat's window.
  ++windowCount_;
  chatNames_[windowCount_] = std::string(chatName);
  Record(chatName).windowNumber = windowCount_;
  return {windowCount_, true};
}

bool ChatSessions::AddMember(std::string_view chatName, std::string_view name,
                             std::string_view ownHandle) {
  // Checked before Record is called, so a rejected name does not create an empty record.
  if (name.empty() || name == ownHandle)
    return false;
  std::vector<std::string>& members = Record(chatName).chatMembers;
  for (const std::string& member : members) {
    if (SameNameIgnoringAsciiCase(member, name))
      return false;
  }
  members.emplace_back(name);
  return true;
}

bool ChatSessions::RemoveMember(std::string_view chatName, std::string_view name) {
  std::vector<std::string>& members = Record(chatName).chatMembers;
  for (auto it = members.begin(); it != members.end(); ++it) {
    if (SameNameIgnoringAsciiCase(*it, name)) {
      // Returning at once matters, as erase invalidates the iterator. One removal is enough
      // because AddMember lets no duplicates in.
      members.erase(it);
      return true;
    }
  }
  return false;
}

bool ChatSessions::AppendMessage(std::string_view chatName, ChatEntry entry,
                                 std::string_view sender, std::string_view ownHandle) {
  std::vector<ChatEntry>& entries = Record(chatName).entries;
  // Must come before the push: size() is then the row the entry will get (3 when three are
  // logged), and the move below may empty messageId. An entry without an id is not indexed, and a
  // repeated id points to the latest entry.
  if (!entry.messageId.empty())
    entryOfMessage_[entry.messageId] = {std::string(chatName), entries.size()};
  entries.push_back(std::move(entry));
  return AddMember(chatName, sender, ownHandle);
}

// Returns a copy, so the caller's place does not change when the index does.
std::optional<ChatSessions::EntryPlace> ChatSessions::FindEntry(std::string_view messageId) const {
  const auto it = entryOfMessage_.find(messageId);
  if (it == entryOfMessage_.end())
    return std::nullopt;
  return it->second;
}

}  // namespace parlino
