#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_services.h"
#include "text/ascii_case.h"

namespace parlino {

// One line of a chat log: who spoke when, and what. The two parts stay apart so that the
// read-out never has to find where one ends in the shown text.
struct ChatEntry {
  std::string header;       // "<name>の発言:<time>"
  std::string message;      // the body as Skype sent it (UTF-8)
  std::string messageId{};  // Skype's id of the message, so that an edit finds it; may be empty

  // The whole entry, as the detail field shows it, it is spoken and saved: "[" header "] " line
  // break, then the message.
  std::string Text() const;
  // The entry as one row of the log list, which cannot show a line break (it would draw a box for
  // each character of it): "[" header "] " then the message, each line break in it a space.
  std::string Row() const;
};

// Everything known about one Skype chat in this run.
struct ChatRecord {
  std::vector<ChatEntry> entries;        // in arrival order
  std::vector<std::string> chatMembers;  // Skype names in order of first appearance
  int windowNumber = 0;                  // 1..20; 0 while the chat has no window
  bool refusalSpoken = false;            // no window was free for it, and that was said
  std::string draft;  // unsent input typed for this chat, kept while another chat is on show
};

// "hh:mm:ss" for a moment on today's date, else "yyyy/mm/dd hh:mm:ss".
std::string ChatTimeText(const SystemServices::LocalTime& at,
                         const SystemServices::LocalTime& today);

// The header of an entry: "<name>の発言:<time>".
std::string ChatEntryHeader(std::string_view speaker, std::string_view timeText);

// The bytes of a saved chat log: each entry's shown text in code page 932, every line break
// (CR LF, a lone CR or a lone LF) written as CR LF, and CR LF after each entry.
struct ChatLogFile {
  std::string bytes;
  std::size_t lostCharacters = 0;  // characters without a code page 932 code, saved as "?"
};
ChatLogFile ChatLogFileBytes(const std::vector<ChatEntry>& entries);

// ASCII case-insensitive equality, the comparison of chat and member names.
bool SameNameIgnoringAsciiCase(std::string_view a, std::string_view b);

// The chats of the run and the twenty numbered windows they are shown in. Records are never
// removed; windows are numbered 1..20 in order of creation and never reused. A chat name means
// the same chat whatever the case of its ASCII letters, for records and windows alike: the record
// keeps the spelling it was first seen with.
class ChatSessions {
 public:
  static constexpr int kMaxWindows = 20;

  // The record of a chat; looking a name up creates an empty record.
  ChatRecord& Record(std::string_view chatName);
  const ChatRecord* FindRecord(std::string_view chatName) const;

  // The window that holds chatName (ASCII case-insensitive), or 0.
  int WindowOf(std::string_view chatName) const;
  // The chat name of window k (1..WindowCount()); empty for any other k.
  const std::string& ChatNameOf(int window) const;
  int WindowCount() const { return windowCount_; }

  // The chat's window: the one it has, else a new one. window 0 when all twenty are taken.
  struct Allocation {
    int window = 0;
    bool created = false;
  };
  Allocation AllocateWindow(std::string_view chatName);

  // Adds name to the chat's members unless it is empty, the user's own handle (exact) or a
  // member already (ASCII case-insensitive). Returns whether it was added.
  bool AddMember(std::string_view chatName, std::string_view name, std::string_view ownHandle);

  // Removes name from the chat's members (ASCII case-insensitive). Returns whether it was one.
  bool RemoveMember(std::string_view chatName, std::string_view name);

  // Appends an entry to the chat's log and adds the sender as a member (as AddMember). Returns
  // whether the sender was added.
  bool AppendMessage(std::string_view chatName, ChatEntry entry, std::string_view sender,
                     std::string_view ownHandle);

  // Where the entry of a message is: its chat's name and its row in that log; nothing for a
  // message never logged.
  struct EntryPlace {
    std::string chatName;
    std::size_t row = 0;
  };
  std::optional<EntryPlace> FindEntry(std::string_view messageId) const;

 private:
  std::map<std::string, ChatRecord, text::LessIgnoringAsciiCase> records_;
  std::array<std::string, kMaxWindows + 1> chatNames_{};           // slot 0 unused
  std::map<std::string, EntryPlace, std::less<>> entryOfMessage_;  // by message id
  int windowCount_ = 0;
};

}  // namespace parlino
