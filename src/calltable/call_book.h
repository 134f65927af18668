#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "calltable/call_table.h"
#include "calltable/chat_chains.h"

namespace parlino {

// The caller of a call that rang here, one record per call id, kept until Skype reports the
// call over.
struct IncomingCaller {
  std::string handle;
  std::string name;  // the display name, or the handle when Skype gave none; empty until known
};

// What the sweep of finished calls must keep although it looks over.
struct KeptByWindows {
  std::set<std::string> partners;  // entries shown, or waited on by a call being placed
  std::set<std::string> groups;    // groups a window shows with their members
  bool conferencePending = false;  // members of a conference being placed rest until it routes
  // Whether Skype reported the call of this id over (or never knew it).
  std::function<bool(const std::string& callId)> callOver;
};

// Every call the main window knows, who rang in and how calls are grouped, and the chat
// messages being asked about: the one place this bookkeeping lives. The windows read it through
// the const accessors, which never add an entry; it changes only through the named operations
// below and those of its chat chains.
class CallBook {
 public:
  CallBook();

  // Reading.
  const CallTable& Calls() const { return calls_; }
  const GroupTable& Groups() const { return groups_; }
  const std::map<std::string, IncomingCaller>& Callers() const { return callers_; }
  // The entry of key, or a default entry (idle, no call) when there is none.
  const CallEntry& Call(std::string_view key) const;
  const CallGroup& Group(std::string_view key) const;
  const CallEntry* FindCall(std::string_view key) const;
  const IncomingCaller* Caller(std::string_view callId) const;
  // The key of the first entry (key order) whose leg has callId, or nullptr.
  const std::string* KeyOfCall(std::string_view callId) const;
  const std::string& NextGroupKey() const { return nextGroupKey_; }
  const ChatChains& Chats() const { return chats_; }

  // Changing.
  // The partner's entry, made when the book has none yet.
  CallEntry& Open(const std::string& key);
  // The group of key, made when the book has none yet.
  CallGroup& OpenGroup(const std::string& key);
  CallEntry* FindCall(std::string_view key);
  // Takes the key the next group gets; the one after it is next.
  std::string TakeGroupKey();
  void SetNextGroupKey(std::string key) { nextGroupKey_ = std::move(key); }
  // Starts a new group with owner as its only member (its call callId) and ties the owner's
  // entry to it; returns the group's key.
  std::string StartGroup(const std::string& owner, const std::string& callId, int holdTogether);
  // The caller of a call ringing here, and the name to show for it.
  void LearnCaller(const std::string& callId, const std::string& handle);
  void NameCaller(const std::string& callId, const std::string& name);
  // The call of key is over: its entry keeps the partner, display name, time and call type, so
  // that the window can still show who was called, and nothing of the call.
  void EndLeg(const std::string& key);
  void Remove(const std::string& key) { calls_.erase(key); }
  // A second of every call in progress. A running conference counts on its group and copies the
  // group's time to every member; the walk stops there, so one conference is counted once per
  // second (and calls after it in key order wait for the next one).
  void CountSecond();
  // Forgets entries, groups and callers whose calls are over (see call_book.cpp).
  void ForgetWhatIsOver(const KeptByWindows& kept);
  // The chains of questions about chat messages, changed through their own operations.
  ChatChains& Chats() { return chats_; }
  // Back to the state of a fresh start: only the "no partner" entry.
  void Reset();

 private:
  CallTable calls_;
  GroupTable groups_;
  std::map<std::string, IncomingCaller> callers_;  // call id -> caller
  std::string nextGroupKey_ = "1";
  ChatChains chats_;
};

}  // namespace parlino
