#include "calltable/chat_chains.h"

#include <utility>

#include "skype/reply_text.h"

namespace parlino {

bool ChatChains::Begin(std::string_view messageId) {
  if (messageId.empty() || handled_.Contains(messageId) || Collecting(messageId))
    return false;
  chains_.emplace(std::string(messageId), Chain{});
  return true;
}

ChatChains::Chain* ChatChains::Find(std::string_view messageId) {
  const auto it = chains_.find(messageId);
  return it == chains_.end() ? nullptr : &it->second;
}

template <typename Change>
bool ChatChains::Update(std::string_view messageId, Change change) {
  Chain* chain = Find(messageId);
  if (chain != nullptr)
    change(*chain);
  return chain != nullptr;
}

bool ChatChains::RecordChatName(std::string_view messageId, std::string_view chatName) {
  return Update(messageId, [&](Chain& chain) { chain.message.chatName = chatName; });
}

bool ChatChains::RecordSender(std::string_view messageId, std::string_view sender) {
  return Update(messageId, [&](Chain& chain) { chain.message.sender = sender; });
}

bool ChatChains::RecordTimestamp(std::string_view messageId, int timestamp) {
  return Update(messageId, [&](Chain& chain) { chain.message.timestamp = timestamp; });
}

bool ChatChains::RecordBody(std::string_view messageId, std::string_view body) {
  return Update(messageId, [&](Chain& chain) {
    chain.message.body = body;
    chain.message.type = ChatMessageType::kSaid;
    chain.typeKnown = false;
  });
}

ChatChains::AfterType ChatChains::RecordType(std::string_view messageId, ChatMessageType type) {
  Chain* chain = Find(messageId);
  if (chain == nullptr)
    return AfterType::kNothing;
  chain->message.type = type;
  chain->typeKnown = true;
  return NamesUsers(type) ? AfterType::kAskUsers : AfterType::kComplete;
}

std::optional<ChatMessage> ChatChains::End(std::map<std::string, Chain, std::less<>>::iterator it) {
  ChatMessage message = std::move(it->second.message);
  message.id = it->first;
  handled_.Note(it->first);
  chains_.erase(it);
  if (message.chatName.empty() || message.sender.empty())
    return std::nullopt;
  return message;
}

std::optional<ChatMessage> ChatChains::Finish(std::string_view messageId) {
  const auto it = chains_.find(messageId);
  if (it == chains_.end())
    return std::nullopt;
  return End(it);
}

std::optional<ChatMessage> ChatChains::FinishWithUsers(std::string_view messageId,
                                                       std::string_view users) {
  const auto it = chains_.find(messageId);
  if (it == chains_.end() || !it->second.typeKnown)
    return std::nullopt;
  std::vector<std::string>& named = it->second.message.users;
  named.clear();
  for (std::string_view rest = reply_text::Trimmed(users); !rest.empty();) {
    const std::string_view user = reply_text::FirstWord(rest);
    if (!user.empty())
      named.emplace_back(user);
    rest = reply_text::Trimmed(reply_text::RestAfter(rest, user.size()));
  }
  return End(it);
}

std::optional<ChatMessage> ChatChains::PropertyRefused(std::string_view messageId) {
  const auto it = chains_.find(messageId);
  if (it == chains_.end())
    return std::nullopt;
  const bool bodyOrTimeKnown =
      !it->second.message.body.empty() || it->second.message.timestamp != 0;
  std::optional<ChatMessage> finished = End(it);
  return bodyOrTimeKnown ? finished : std::nullopt;
}

bool ChatChains::NoteEdit(std::string_view messageId, std::string_view editor) {
  if (!handled_.Contains(messageId))
    return false;
  if (edits_.size() >= kEditsAwaited && !edits_.contains(messageId))
    edits_.clear();
  edits_.insert_or_assign(std::string(messageId), std::string(editor));
  return true;
}

std::optional<std::string> ChatChains::TakeEdit(std::string_view messageId) {
  const auto it = edits_.find(messageId);
  if (it == edits_.end())
    return std::nullopt;
  std::string editor = std::move(it->second);
  edits_.erase(it);
  return editor;
}

bool ChatChains::MaySearch(bool searchOut) {
  if (searchUnsupported_)
    return false;
  searchAgain_ = searchOut;
  return !searchOut;
}

void ChatChains::SearchRefused() {
  searchUnsupported_ = true;
  searchAgain_ = false;
}

void ChatChains::Attached() {
  searchUnsupported_ = false;
  searchAgain_ = false;
}

void ChatChains::Detached() {
  chains_.clear();
  edits_.clear();
}

}  // namespace parlino
