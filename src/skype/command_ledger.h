#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parlino {

// The commands sent to Skype that still await their answer, in the order sent. Skype answers in
// that order, but not always inside the send of the command it answers: an answer may come inside
// the send of a later command, or later still, and a notice of the same shape may come first.
// Each inbound text answers the oldest open entry it can belong to; a text that belongs to none
// is a notice.
//
// What a command's answer looks like is read from the command alone: "GET USER bob FULLNAME" is
// answered by "USER bob FULLNAME ...", "SEARCH FRIENDS" by "USERS ...", "CALL bob" by
// "CALL <new id> STATUS ...", "CHAT CREATE bob" by "CHAT #taro/$bob;<hex> STATUS ..." (a chat
// whose name can be bob's), a command of unknown shape by its own echo or "OK". A command
// with an id ("#7 GET USERSTATUS", typed in the debug window) is answered by the text that
// carries the same id.
//
// Entries that are never answered do not stay forever: an entry whose answer's shape is only
// guessed ("OK" or an echo) is passed over by the answer to a later command (Skype answers in
// order, so its answer came in a form not recognised, or never), and every entry expires kWaitMs
// after it was sent. A known shape is not passed over: Skype pushes notices of the same shape as
// a later command's answer, and answers slow commands (a user search, SET SILENT_MODE) after
// quicker later ones (PING).
class CommandLedger {
 public:
  static constexpr std::size_t kMaxEntries = 4096;  // beyond this the oldest is forgotten
  static constexpr std::uint32_t kWaitMs = 60000;

  struct Entry {
    std::uint64_t order = 0;  // 1 for the first command entered
    std::string command;      // as sent, its id ("#7 ") included
    int tag = 0;              // what the sender wants to know of the answer (SkypeLink's tags)
    std::uint32_t sentMs = 0;
  };

  // Enters a command about to be sent; its order.
  std::uint64_t Enter(std::string_view command, int tag, std::uint32_t nowMs);
  // Takes back an entry whose command never reached Skype.
  void Withdraw(std::uint64_t order);
  // The entry an inbound text (its id, if any, still in front) answers, closed; nothing for a
  // notice.
  std::optional<Entry> TakeAnswer(std::string_view text, std::uint32_t nowMs);
  // The entry a refusal answers, closed: the oldest open one it can belong to. A refusal that
  // names a word ("GET" of "ERROR 7 GET: invalid WHAT", "CALL" of "ERROR 559 CALL: Action
  // failed" for an ALTER CALL) belongs to commands that carry it as their first or second word;
  // one that names none belongs to any. A code Skype gives only certain commands belongs to
  // them alone, whatever its text ("ERROR 15 Unknown message": a GET CHATMESSAGE; "ERROR 3
  // Search: unknown WHAT": a search of a kind an older Skype may not know). id: the refusal's
  // command id ("#7 ERROR ..."), empty when it carries none.
  std::optional<Entry> TakeRefused(std::string_view word, std::string_view code,
                                   std::string_view id, std::uint32_t nowMs);
  void Clear();
  // Whether an open search of another kind awaits an answer that could not be told from this
  // search's ("SEARCH USERS sato" while "SEARCH FRIENDS" is open: both are answered "USERS ...",
  // and Skype answers a slow search after quicker later commands). Searches of one kind are
  // answered in the order sent and never collide.
  bool AnswerCollides(std::string_view search) const;

  std::size_t OpenCount() const { return entries_.size(); }
  // The open entries, oldest first.
  std::vector<const Entry*> Open() const;

  // The keys an answer to command starts with (exposed for tests).
  static std::vector<std::string> AnswerKeys(std::string_view command);

 private:
  std::optional<Entry> Close(std::uint64_t order, bool passOverOlder);
  void Expire(std::uint32_t nowMs);
  std::optional<std::uint64_t> OldestFor(const std::string& key);
  // The oldest open CHAT CREATE whose partner the chat's name can be.
  std::optional<std::uint64_t> OldestCreateOf(std::string_view chatName);

  std::map<std::uint64_t, Entry> entries_;                  // the open entries by order
  std::map<std::string, std::deque<std::uint64_t>> byKey_;  // answer key -> orders, oldest first
  std::uint64_t lastOrder_ = 0;
};

// Whether a chat's name can be that of a chat with partner. Skype names a dialog
// "#<creator>/$<partner>;<hex>" (Skype names compared without ASCII case); a name of another
// shape may be anyone's.
bool ChatNameCanBeWith(std::string_view chatName, std::string_view partner);
// The id in front of a text ("7" of "#7 USERSTATUS ONLINE"), or empty.
std::string_view CommandIdOf(std::string_view text);
// The text without its id and the blanks around it.
std::string_view WithoutCommandId(std::string_view text);

}  // namespace parlino
