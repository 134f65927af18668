#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "calltable/recent_ids.h"
#include "skype/chat_message.h"

namespace parlino {

// The chains of questions about chat messages: a message Skype announces (or lists as missed)
// is asked about one property at a time (chat name, sender, time, body, type, and the users a
// member event names) and handed on whole, once. Also what outlives one chain: the messages
// already handled, the edits whose new body is on its way, and the state of the search for
// messages Skype did not announce.
//
// An answer about a message that has no chain (a stray notice, or an answer that comes after
// its chain ended) changes nothing: no operation below makes a chain but Begin.
class ChatChains {
 public:
  static constexpr std::size_t kHandledKept = 4096;
  static constexpr std::size_t kEditsAwaited = 64;

  // What an answer to the TYPE question leaves to do.
  enum class AfterType {
    kNothing,   // no chain for that message
    kAskUsers,  // a member event: whom it names is asked next
    kComplete,  // the chain is ready to be finished
  };

  // Reading.
  bool Collecting(std::string_view messageId) const { return chains_.contains(messageId); }
  std::size_t CollectingCount() const { return chains_.size(); }
  bool Handled(std::string_view messageId) const { return handled_.Contains(messageId); }
  std::size_t EditsAwaited() const { return edits_.size(); }
  // Whether activity came while the missed-message search was out.
  bool SearchAgain() const { return searchAgain_; }

  // Changing a chain. Each Record returns whether the message has a chain (and so whether its
  // next property is to be asked).
  // Begins the chain of messageId unless it was handled already or is being collected.
  bool Begin(std::string_view messageId);
  bool RecordChatName(std::string_view messageId, std::string_view chatName);
  bool RecordSender(std::string_view messageId, std::string_view sender);
  bool RecordTimestamp(std::string_view messageId, int timestamp);
  // A body (again) makes the type unknown until it is answered anew.
  bool RecordBody(std::string_view messageId, std::string_view body);
  AfterType RecordType(std::string_view messageId, ChatMessageType type);
  // Ends the chain: the message when Skype gave it a chat and a sender, else nothing.
  std::optional<ChatMessage> Finish(std::string_view messageId);
  // The users a member event names (blank-separated): ends the chain as Finish does, once its
  // type is known; before that the answer changes nothing.
  std::optional<ChatMessage> FinishWithUsers(std::string_view messageId, std::string_view users);
  // Skype refused a property: once the body or time is known the message is finished with what
  // is known (something said, unless its type came); before, the chain is dropped.
  std::optional<ChatMessage> PropertyRefused(std::string_view messageId);

  // Edits. Someone edited a message: only a handled one can be edited in the log. Returns
  // whether the edit is awaited.
  bool NoteEdit(std::string_view messageId, std::string_view editor);
  // The editor of messageId when an edit of it is awaited; the edit is no longer awaited.
  std::optional<std::string> TakeEdit(std::string_view messageId);

  // The missed-message search, one out at a time. Whether a search may go out now (searchOut:
  // one is out already, and then it is asked once more after its answer).
  bool MaySearch(bool searchOut);
  // This Skype does not know the search: none goes out until the next attach.
  void SearchRefused();

  // Skype is attached (again): it may know the search, and no search is out.
  void Attached();
  // The link has detached: the answers the chains and edits wait for never come. What was
  // handled stays handled, so that a message listed again after the next attach is not told
  // twice.
  void Detached();

 private:
  struct Chain {
    ChatMessage message;
    bool typeKnown = false;
  };
  Chain* Find(std::string_view messageId);
  // Applies change to the chain of messageId; whether there is one.
  template <typename Change>
  bool Update(std::string_view messageId, Change change);
  // Ends the chain at it, notes its message handled and returns it when complete.
  std::optional<ChatMessage> End(std::map<std::string, Chain, std::less<>>::iterator it);

  std::map<std::string, Chain, std::less<>> chains_;       // message id -> its parts so far
  RecentIds handled_{kHandledKept};                        // messages whose chain ran
  std::map<std::string, std::string, std::less<>> edits_;  // message id -> its editor
  bool searchAgain_ = false;
  bool searchUnsupported_ = false;
};

}  // namespace parlino
