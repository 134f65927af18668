#include "skype/command_ledger.h"

#include <algorithm>
#include <array>

namespace parlino {
namespace {

constexpr std::size_t kMaxKeyWords = 5;

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos)
    return {};
  return text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
}

std::vector<std::string> Words(std::string_view text, std::size_t limit) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (pos < text.size() && words.size() < limit) {
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    if (end > pos)
      words.emplace_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return words;
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Both spellings of a chat message are one object to the ledger.
std::string ObjectWord(std::string word) {
  word = Upper(std::move(word));
  if (word == "MESSAGE")
    return "CHATMESSAGE";
  if (word == "MESSAGES")
    return "CHATMESSAGES";
  return word;
}

// The key under which an entry with a command id waits: "#7".
std::string IdKey(std::string_view id) {
  std::string key(1, '#');
  key += id;
  return key;
}

std::string Joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to && i < words.size(); ++i) {
    if (!out.empty())
      out += ' ';
    out += words[i];
  }
  return out;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The list keyword Skype answers a SEARCH with.
std::string SearchAnswerWord(const std::string& what) {
  if (EndsWith(what, "MESSAGES"))
    return "CHATMESSAGES";
  if (EndsWith(what, "CHATS"))
    return "CHATS";
  if (EndsWith(what, "CALLS"))
    return "CALLS";
  if (what == "FRIENDS" || what.starts_with("USERS"))
    return "USERS";
  return what;
}

// Objects whose commands and texts carry an id after the object word.
bool HasId(const std::string& object) {
  static constexpr std::array<std::string_view, 10> kObjects{
      "USER",  "CALL",         "CHAT",      "CHATMESSAGE", "CHATMEMBER",
      "GROUP", "FILETRANSFER", "VOICEMAIL", "APPLICATION", "SMS"};
  return std::find(kObjects.begin(), kObjects.end(), object) != kObjects.end();
}

// Whether the answer's shape is only guessed ("OK" or the echo of a command the ledger knows no
// answer for, such as MINIMIZE or OPEN FILETRANSFER): such an entry is passed over by an answer
// to a later command. Every other entry waits for its own answer (or its time): a notice of the
// same shape as a later command's answer (USERSTATUS pushed after the attach) must not close the
// older entries whose refusals are still to come.
bool AnswerGuessed(std::string_view command) {
  static constexpr std::array<std::string_view, 10> kKnown{
      "GET",  "SET",     "SEARCH",      "CALL",  "CHAT",
      "PING", "MESSAGE", "CHATMESSAGE", "ALTER", "PROTOCOL"};
  const std::vector<std::string> words = Words(WithoutCommandId(command), 1);
  const std::string verb = words.empty() ? std::string() : Upper(words[0]);
  return std::find(kKnown.begin(), kKnown.end(), verb) == kKnown.end();
}

// The first two words of a command, upper case, without its id.
std::pair<std::string, std::string> LeadingWords(std::string_view command) {
  const std::vector<std::string> words = Words(WithoutCommandId(command), 2);
  return {words.empty() ? std::string() : Upper(words[0]),
          words.size() < 2 ? std::string() : Upper(words[1])};
}

// The commands Skype gives a refusal code to. A code listed here refuses only the commands of
// its families, whatever word its text begins with; any other code belongs to the commands its
// text names, or, naming none, to any.
struct RefusalFamily {
  std::string_view code;
  std::string_view verb;    // the command's first word, empty for any
  std::string_view object;  // its second word (the first for a chat message), empty for any
};
constexpr std::array<RefusalFamily, 19> kRefusalFamilies{{
    {"3", "SEARCH", ""},           // "Search: unknown WHAT" (see SearchKindMayBeUnknown)
    {"10", "GET", ""},             // invalid property
    {"10", "SET", ""},             //
    {"14", "GET", "CHATMESSAGE"},  // invalid message id
    {"15", "GET", "CHATMESSAGE"},  // unknown message
    {"16", "GET", "CHATMESSAGE"},  // invalid property of a message
    {"43", "CHATMESSAGE", ""},     // empty message
    {"105", "CHATMESSAGE", ""},    // invalid chat name
    {"509", "CHATMESSAGE", ""},
    {"510", "CHATMESSAGE", ""},
    {"511", "CHATMESSAGE", ""},  // sending to the chat failed
    {"518", "SET", "USER"},      // invalid BUDDYSTATUS or ISAUTHORIZED
    {"519", "SET", "USER"},      // updating it failed
    {"8", "", "USER"},           // invalid user handle
    {"9", "", "USER"},           // unknown user
    {"26", "", "USER"},
    {"28", "SET", "USERSTATUS"},  // unknown user status
    {"11", "", "CALL"},           // invalid call id: a question, a change or a tone of a call
    {"21", "", "CALL"},           // unknown or disallowed call property
}};

// Every Skype knows the friend list and the user search; "unknown WHAT" refuses another kind
// (SEARCH MISSEDCHATMESSAGES of an older Skype), even while a slow user search sent before it
// is still out.
bool SearchKindMayBeUnknown(std::string_view kind) {
  return kind != "FRIENDS" && kind != "USERS";
}

bool RefusalFits(std::string_view word, std::string_view code, std::string_view command) {
  auto [first, second] = LeadingWords(command);
  first = ObjectWord(first);
  second = ObjectWord(second);
  bool coded = false;
  for (const RefusalFamily& family : kRefusalFamilies) {
    if (family.code != code)
      continue;
    coded = true;
    if ((family.verb.empty() || first == family.verb) &&
        (family.object.empty() || second == family.object) &&
        (code != "3" || SearchKindMayBeUnknown(second)))
      return true;
  }
  if (coded)
    return false;
  // A refusal naming the object ("CALL: Action failed") belongs to a command on that object
  // (ALTER CALL, SET CALL), but not to a GET of one of its properties: Skype names a GET's
  // refusals "GET:".
  if (!word.empty())
    return first == word || (second == word && first != "GET");
  return true;
}

// Whether a chat Skype reports can be the one a "CHAT CREATE <partner>" opened.
bool ChatAnswersCreate(std::string_view chatName, std::string_view command) {
  const std::vector<std::string> words = Words(WithoutCommandId(command), 3);
  return words.size() < 3 || ChatNameCanBeWith(chatName, words[2]);
}

}  // namespace

bool ChatNameCanBeWith(std::string_view chatName, std::string_view partner) {
  const std::size_t slash = chatName.find("/$");
  const std::size_t semicolon = chatName.find(';', slash == std::string_view::npos ? 0 : slash);
  if (!chatName.starts_with('#') || slash == std::string_view::npos ||
      semicolon == std::string_view::npos)
    return true;
  const std::string wanted = Upper(std::string(partner));
  return Upper(std::string(chatName.substr(1, slash - 1))) == wanted ||
         Upper(std::string(chatName.substr(slash + 2, semicolon - slash - 2))) == wanted;
}

std::string_view CommandIdOf(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.starts_with('#'))
    return {};
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos || blank == 1)
    return {};
  return text.substr(1, blank - 1);
}

std::string_view WithoutCommandId(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos)
    return {};
  text = text.substr(begin);
  if (!CommandIdOf(text).empty()) {
    text = text.substr(text.find(' '));
    const std::size_t rest = text.find_first_not_of(' ');
    text = rest == std::string_view::npos ? std::string_view() : text.substr(rest);
  }
  return text;
}

std::vector<std::string> CommandLedger::AnswerKeys(std::string_view command) {
  std::vector<std::string> keys;
  if (const std::string_view id = CommandIdOf(command); !id.empty())
    keys.push_back(IdKey(id));
  std::vector<std::string> words = Words(WithoutCommandId(command), 64);
  if (words.empty())
    return keys;
  const std::string verb = Upper(words[0]);
  const std::string object = words.size() > 1 ? ObjectWord(words[1]) : std::string();
  if (words.size() > 1 && (verb == "GET" || verb == "SET" || verb == "ALTER"))
    words[1] = object;
  if (verb == "PING") {
    keys.emplace_back("PONG");
  } else if (verb == "GET" && words.size() > 1) {
    // "GET USER bob FULLNAME" -> "USER bob FULLNAME": everything after the verb.
    keys.push_back(Joined(words, 1, 1 + kMaxKeyWords));
  } else if (verb == "SET" && words.size() > 2) {
    // Without the value: "SET USER bob BUDDYSTATUS 2" -> "USER bob BUDDYSTATUS",
    // "SET PROFILE MOOD_TEXT foo" -> "PROFILE MOOD_TEXT", "SET USERSTATUS AWAY" -> "USERSTATUS".
    const std::size_t keyWords = HasId(object) ? 3 : object == "PROFILE" ? 2 : 1;
    keys.push_back(Joined(words, 1, 1 + keyWords));
    // Some SETs come back whole ("SET CALL 5 DTMF 1").
    keys.push_back(Joined(words, 0, kMaxKeyWords));
  } else if (verb == "SEARCH" && words.size() > 1) {
    keys.push_back(SearchAnswerWord(object));
  } else if (verb == "CALL") {
    keys.emplace_back("CALL * STATUS");
  } else if (verb == "CHAT" && object == "CREATE") {
    keys.emplace_back("CHAT * STATUS");
  } else if (ObjectWord(verb) == "CHATMESSAGE") {
    keys.emplace_back("CHATMESSAGE * STATUS");
  } else if (verb == "ALTER" && words.size() > 3) {
    // ALTER is echoed, but ALTER CHAT without the chat name.
    if (object == "CHAT")
      keys.push_back("ALTER CHAT " + Upper(words[3]));
    keys.push_back(Joined(words, 0, 4));
  } else if (verb == "PROTOCOL") {
    keys.emplace_back("PROTOCOL");
  } else {
    // NAME, MINIMIZE, FOCUS, OPEN ...: "OK", or the command echoed.
    keys.emplace_back("OK");
    std::vector<std::string> echo = words;
    echo[0] = verb;
    keys.push_back(Joined(echo, 0, kMaxKeyWords));
  }
  return keys;
}

std::uint64_t CommandLedger::Enter(std::string_view command, int tag, std::uint32_t nowMs) {
  Expire(nowMs);
  if (entries_.size() >= kMaxEntries)
    entries_.erase(entries_.begin());
  const std::uint64_t order = ++lastOrder_;
  entries_.emplace(order, Entry{order, std::string(command), tag, nowMs});
  for (const std::string& key : AnswerKeys(command))
    byKey_[key].push_back(order);
  return order;
}

void CommandLedger::Withdraw(std::uint64_t order) {
  entries_.erase(order);
  if (entries_.empty())
    byKey_.clear();
}

void CommandLedger::Clear() {
  entries_.clear();
  byKey_.clear();
}

bool CommandLedger::AnswerCollides(std::string_view search) const {
  const std::vector<std::string> keys = AnswerKeys(search);
  if (LeadingWords(search).first != "SEARCH" || keys.empty())
    return false;
  const auto it = byKey_.find(keys.back());
  if (it == byKey_.end())
    return false;
  // Searches of one kind are answered in the order sent; another kind may overtake.
  const std::string kind = LeadingWords(search).second;
  for (const std::uint64_t order : it->second) {
    const auto entry = entries_.find(order);
    if (entry != entries_.end() && LeadingWords(entry->second.command).second != kind)
      return true;
  }
  return false;
}

std::vector<const CommandLedger::Entry*> CommandLedger::Open() const {
  std::vector<const Entry*> open;
  for (const auto& [order, entry] : entries_)
    open.push_back(&entry);
  return open;
}

void CommandLedger::Expire(std::uint32_t nowMs) {
  while (!entries_.empty() && nowMs - entries_.begin()->second.sentMs > kWaitMs)
    entries_.erase(entries_.begin());
  if (entries_.empty())
    byKey_.clear();
}

std::optional<std::uint64_t> CommandLedger::OldestFor(const std::string& key) {
  const auto it = byKey_.find(key);
  if (it == byKey_.end())
    return std::nullopt;
  std::deque<std::uint64_t>& orders = it->second;
  while (!orders.empty() && !entries_.contains(orders.front()))
    orders.pop_front();
  if (orders.empty()) {
    byKey_.erase(it);
    return std::nullopt;
  }
  return orders.front();
}

std::optional<std::uint64_t> CommandLedger::OldestCreateOf(std::string_view chatName) {
  if (!OldestFor("CHAT * STATUS"))
    return std::nullopt;
  for (const std::uint64_t order : byKey_.at("CHAT * STATUS")) {
    const auto entry = entries_.find(order);
    if (entry != entries_.end() && ChatAnswersCreate(chatName, entry->second.command))
      return order;
  }
  return std::nullopt;
}

std::optional<CommandLedger::Entry> CommandLedger::Close(std::uint64_t order, bool passOverOlder) {
  const auto it = entries_.find(order);
  if (it == entries_.end())
    return std::nullopt;
  Entry entry = std::move(it->second);
  entries_.erase(it);
  if (passOverOlder) {
    for (auto older = entries_.begin(); older != entries_.end() && older->first < order;) {
      if (AnswerGuessed(older->second.command))
        older = entries_.erase(older);
      else
        ++older;
    }
  }
  if (entries_.empty())
    byKey_.clear();
  return entry;
}

std::optional<CommandLedger::Entry> CommandLedger::TakeAnswer(std::string_view text,
                                                              std::uint32_t nowMs) {
  Expire(nowMs);
  if (entries_.empty())
    return std::nullopt;
  if (const std::string_view id = CommandIdOf(text); !id.empty()) {
    if (const auto order = OldestFor(IdKey(id)))
      return Close(*order, true);
  }
  std::vector<std::string> words = Words(WithoutCommandId(text), kMaxKeyWords);
  if (words.empty())
    return std::nullopt;
  words[0] = ObjectWord(words[0]);
  // The exact shapes first: "CALL 5 STATUS FINISHED" answers "SET CALL 5 STATUS FINISHED"
  // before it could be the answer to a CALL that Skype gives a new id.
  std::optional<std::uint64_t> oldest;
  for (std::size_t n = 1; n <= words.size(); ++n) {
    const std::optional<std::uint64_t> order = OldestFor(Joined(words, 0, n));
    if (order && (!oldest || *order < *oldest))
      oldest = order;
  }
  if (!oldest && words.size() > 3 && words[2] == "STATUS") {
    // A new object: the call a CALL placed, the chat CHAT CREATE opened, the message sent.
    const std::string& status = words[3];
    const bool answers = (words[0] == "CALL" && (status == "UNPLACED" || status == "ROUTING")) ||
                         words[0] == "CHAT" || (words[0] == "CHATMESSAGE" && status == "SENDING");
    if (answers && words[0] == "CHAT")
      oldest = OldestCreateOf(words[1]);
    else if (answers)
      oldest = OldestFor(words[0] + " * STATUS");
  }
  if (!oldest)
    return std::nullopt;
  return Close(*oldest, true);
}

std::optional<CommandLedger::Entry> CommandLedger::TakeRefused(std::string_view word,
                                                               std::string_view code,
                                                               std::string_view id,
                                                               std::uint32_t nowMs) {
  Expire(nowMs);
  if (!id.empty()) {
    if (const auto order = OldestFor(IdKey(id)))
      return Close(*order, true);
  }
  for (const auto& [order, entry] : entries_) {
    if (RefusalFits(word, code, entry.command))
      return Close(order, true);
  }
  return std::nullopt;
}

}  // namespace parlino
