// Chats and chat messages.
#include <algorithm>
#include <cstdio>

#include "skype-sim/core/simulator.h"
#include "skype-sim/core/text_util.h"

namespace parlino::skypesim {

namespace {

// Simulated milliseconds, added to now_, between the SENDING and the SENT notice of an own
// message.
constexpr std::int64_t kMessageSentMs = 100;
constexpr int kEveryNthUnannounced = 3;  // the received message left unannounced

}  // namespace

// Returns the one dialog chat with this partner and makes it on the first request. The lookup key
// is the lower-case handle, so "Bob" and "bob" share a chat. ownCreates matters only on creation;
// an existing chat keeps its name whichever side asks next.
Chat& Simulator::DialogChatWith(const User& partner, bool ownCreates) {
  std::string key = AsciiLower(partner.handle);
  auto existing = state().dialogChats.find(key);
  if (existing != state().dialogChats.end()) {
    // at() throws when dialogChats names a chat that chats does not hold, so both maps have to
    // change together.
    return state().chats.at(existing->second);
  }
  // Each name depends on the seed before it, so the same starting seed and the same order of new
  // chats give the same names. CreateChat advances this seed too.
  chatSeed_ = chatSeed_ * 1664525u + 1013904223u;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ";%08x", static_cast<unsigned>(chatSeed_));
  const std::string& me = state().ownHandle();
  // With own handle me and partner bob this gives "#me/$bob;" plus eight hex digits when the own
  // user creates the chat, and "#bob/$me;" plus the digits otherwise.
  std::string name = ownCreates ? "#" + me + "/$" + partner.handle + suffix
                                : "#" + partner.handle + "/$" + me + suffix;
  Chat& chat = state().chats[name];
  chat.name = name;
  chat.members = {me, partner.handle};
  // now_ counts milliseconds and the division drops the remainder: at 2999 the chat is stamped two
  // seconds after epochSeconds_.
  chat.timestamp = epochSeconds_ + now_ / 1000;
  state().dialogChats[key] = name;
  return chat;
}

// Stores the message but sends no notice and leaves status empty; SendChatMessage and Receive set
// it. The returned reference survives later insertions, since an unordered_map does not move its
// elements.
ChatMessage& Simulator::NewMessage(const Chat& chat, const User& from, std::string_view body) {
  int id = nextId_++;
  ChatMessage& message = state().messages[id];
  message.id = id;
  message.chatName = chat.name;
  message.from = from.handle;
  message.fromDisplayName = from.fullName;
  message.body = std::string(body);
  message.timestamp = epochSeconds_ + now_ / 1000;
  return message;
}

// The chat's activity is reported for every message, its STATUS RECEIVED only for some. A message
// left out still has the status RECEIVED, so SearchMissedMessages lists it.
void Simulator::Receive(ChatMessage& message) {
  message.status = "RECEIVED";
  Emit("CHAT " + message.chatName + " ACTIVITY_TIMESTAMP " + std::to_string(message.timestamp));
  // With the counter starting at 0, messages 1 and 2 are announced, 3 is not, 4 and 5 are, 6 is
  // not. The counter stands still while everyMessageNotified is on, because || then skips the
  // increment.
  if (state().everyMessageNotified || ++messagesReceived_ % kEveryNthUnannounced != 0) {
    Emit("MESSAGE " + std::to_string(message.id) + " STATUS RECEIVED");
  }
}

// Changes no status, so a second search lists the same messages again. With nothing received the
// reply is "CHATMESSAGES " and no ids.
void Simulator::SearchMissedMessages() {
  std::vector<int> ids;
  for (const auto& [id, message] : state().messages) {
    if (message.status == "RECEIVED") {
      ids.push_back(id);
    }
  }
  // messages is unordered; sorting makes the reply repeatable and puts older messages first, as
  // ids are handed out in rising order.
  std::sort(ids.begin(), ids.end());
  std::string reply = "CHATMESSAGES ";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    reply += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
  }
  Emit(std::move(reply));
}

// Skype tells of an edit unasked: when, by whom, and the new body.
void Simulator::EditLastMessage(const User& editor, std::string_view body) {
  // Looks through all chats for the editor's message with the highest id, which is the latest one.
  // The map's own order says nothing about age, so every entry is compared.
  ChatMessage* last = nullptr;
  for (auto& [id, message] : state().messages) {
    if (EqualsNoCase(message.from, editor.handle) && (last == nullptr || id > last->id)) {
      last = &message;
    }
  }
  if (last == nullptr) {
    return;
  }
  // Only the body changes. Status and timestamp stay as they were, and the time of the edit
  // appears in the notice alone.
  last->body = std::string(body);
  const std::string id = std::to_string(last->id);
  Emit("MESSAGE " + id + " EDITED_TIMESTAMP " + std::to_string(epochSeconds_ + now_ / 1000));
  Emit("MESSAGE " + id + " EDITED_BY " + editor.handle);
  Emit("MESSAGE " + id + " BODY " + last->body);
}

// A single partner leads to the dialog chat, which may exist already; several partners make a new
// chat. The whole list is checked before anything is created, so an error leaves no chat behind.
void Simulator::CreateChat(std::string_view command) {
  Words words(command);  // CHAT CREATE <handle>[, <handle>...]
  if (words.size() < 2) {
    Error(502, "CHAT: No action name given");
    return;
  }
  if (AsciiUpper(words[1]) != "CREATE") {
    Error(503, "CHAT: Invalid or unknown action");
    return;
  }
  std::vector<const User*> partners;
  std::string_view list = words.After(1);
  while (true) {
    std::size_t comma = list.find(',');
    // Without a comma, substr takes all that is left, which is the last handle. An empty piece, as
    // after the comma in "bob,", is no valid handle and ends in error 507.
    std::string_view handle = TrimBlanks(list.substr(0, comma));
    const User* user = IsValidHandle(handle) ? state().FindUser(handle) : nullptr;
    if (user == nullptr || state().IsOwn(handle)) {
      Error(507, "CHAT: CREATE: invalid/missing user handle(s) as argument");
      return;
    }
    partners.push_back(user);
    if (comma == std::string_view::npos) {
      break;
    }
    list.remove_prefix(comma + 1);
  }
  if (partners.size() == 1) {
    Chat& chat = DialogChatWith(*partners.front(), true);
    Emit("CHAT " + chat.name + " STATUS " + chat.status);
    return;
  }
  chatSeed_ = chatSeed_ * 1664525u + 1013904223u;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(chatSeed_));
  // No partner and no ";" in this form: "#me/$" and eight hex digits.
  std::string name = "#" + state().ownHandle() + "/$" + suffix;
  Chat& chat = state().chats[name];
  chat.name = name;
  chat.status = "MULTI_SUBSCRIBED";
  chat.members = {state().ownHandle()};
  for (const User* partner : partners) {
    chat.members.push_back(partner->handle);
  }
  chat.timestamp = epochSeconds_ + now_ / 1000;
  Emit("CHAT " + chat.name + " STATUS " + chat.status);
}

void Simulator::GetChat(std::string_view command) {
  Words words(command);  // GET CHAT <name> <property>
  // Chat names are matched exactly, case included, unlike handles. The name is checked before the
  // word count, so an unknown chat gives 105 even when the property is missing.
  auto found = state().chats.find(std::string(words[2]));
  if (found == state().chats.end()) {
    Error(105, "Invalid chat name");
    return;
  }
  const Chat& chat = found->second;
  std::string property = AsciiUpper(words[3]);
  std::string value;
  // Serves both member lists. For me, bob (full name "Bob Ray") and eve (no full name), MEMBERS
  // gives "me bob eve" and FRIENDLYNAME gives "Bob Ray, eve": the own user is left out and a
  // missing full name falls back to the handle.
  auto join = [&](bool fullNames, std::string_view separator) {
    std::string joined;
    for (const std::string& member : chat.members) {
      if (fullNames && state().IsOwn(member)) {
        continue;
      }
      const User* user = state().FindUser(member);
      if (!joined.empty()) {
        joined += separator;
      }
      joined += fullNames && user != nullptr && !user->fullName.empty() ? user->fullName : member;
    }
    return joined;
  };
  if (words.size() != 4) {
    Error(106, "Invalid PROP");
    return;
  }
  if (property == "NAME") {
    value = chat.name;
  } else if (property == "STATUS") {
    value = chat.status;
  } else if (property == "MEMBERS" || property == "ACTIVEMEMBERS") {
    value = join(false, " ");
  } else if (property == "FRIENDLYNAME") {
    value = join(true, ", ");
  } else if (property == "TIMESTAMP") {
    value = std::to_string(chat.timestamp);
  } else if (property == "ADDER" || property == "POSTERS" || property == "TOPIC") {
    // Known properties without a stored value get an empty answer instead of error 106.
    value = "";
  } else {
    Error(106, "Invalid PROP");
    return;
  }
  Emit("CHAT " + chat.name + " " + property + " " + value);
}

void Simulator::SendChatMessage(std::string_view command) {
  Words words(command);  // CHATMESSAGE <chat name> <text>
  if (words.size() < 2) {
    Error(509, "No chat name given");
    return;
  }
  auto found = state().chats.find(std::string(words[1]));
  if (found == state().chats.end()) {
    Error(105, "Invalid chat name");
    return;
  }
  // The text keeps its spacing byte for byte. Only the test for emptiness uses a trimmed view; the
  // untrimmed body is what gets stored.
  std::string_view body = words.After(1);
  if (TrimBlanks(body).empty()) {
    Error(43, "cannot send empty message");
    return;
  }
  const Chat& chat = found->second;
  ChatMessage& message = NewMessage(chat, state().own(), body);
  message.status = "SENDING";
  int id = message.id;
  Emit("MESSAGE " + std::to_string(id) + " STATUS SENDING");
  Emit("CHAT " + chat.name + " ACTIVITY_TIMESTAMP " + std::to_string(message.timestamp));
  // Captures the id and looks the message up again when the time comes, since this call has long
  // returned by then.
  At(now_ + kMessageSentMs, [this, id] {
    ChatMessage& sent = state().messages.at(id);
    sent.status = "SENT";
    Emit("MESSAGE " + std::to_string(id) + " STATUS SENT");
  });
  // Each member with a behaviour answers on its own delay, so one message to a group can bring
  // several replies.
  for (const std::string& member : chat.members) {
    auto rule = state().chatBehaviours.find(AsciiLower(member));
    if (rule == state().chatBehaviours.end() || state().IsOwn(member)) {
      continue;
    }
    // Copies for the callback. They also fix the reply text now: a behaviour changed before the
    // reply is due does not alter it.
    std::string chatName = chat.name;
    std::string from = member;
    std::string text = rule->second.replyText;
    At(now_ + rule->second.replyMs, [this, chatName, from, text] {
      auto chatIt = state().chats.find(chatName);
      const User* sender = state().FindUser(from);
      // Chat and sender are looked up at reply time; if either is gone, the reply is dropped
      // silently. The reply gets its id only here, so ids follow the order in which messages come
      // in.
      if (chatIt == state().chats.end() || sender == nullptr) {
        return;
      }
      Receive(NewMessage(chatIt->second, *sender, text));
    });
  }
}

void Simulator::GetChatMessage(std::string_view command) {
  Words words(command);  // GET CHATMESSAGE <id> <property>
  std::optional<std::int64_t> id = ParseInteger(words[2]);
  if (!id) {
    Error(14, "Invalid message id");
    return;
  }
  auto found = state().messages.find(static_cast<int>(*id));
  // The second test catches ids too large for int: 4294967301 may narrow to 5 and find message 5,
  // but it differs from the key and is refused.
  if (found == state().messages.end() || *id != found->first) {
    Error(15, "Unknown message");
    return;
  }
  const ChatMessage& message = found->second;
  std::string property = AsciiUpper(words[3]);
  std::string value;
  if (words.size() != 4) {
    Error(16, "Invalid PROP");
    return;
  }
  if (property == "CHATNAME") {
    value = message.chatName;
  } else if (property == "FROM_HANDLE") {
    value = message.from;
  } else if (property == "FROM_DISPNAME") {
    value = message.fromDisplayName;
  } else if (property == "TIMESTAMP") {
    value = std::to_string(message.timestamp);
  } else if (property == "BODY") {
    value = message.body;
  } else if (property == "STATUS") {
    value = message.status;
  } else if (property == "TYPE") {
    value = message.type;
  } else if (property == "USERS") {
    value = message.users;
  } else {
    Error(16, "Invalid PROP");
    return;
  }
  Emit("MESSAGE " + std::to_string(message.id) + " " + property + " " + value);
}

}  // namespace parlino::skypesim
