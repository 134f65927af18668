#include "calltable/call_book.h"

#include <algorithm>

#include "calltable/call_probes.h"

namespace parlino {

namespace {

const CallEntry kNoEntry{};
const CallGroup kNoGroup{};

}  // namespace

CallBook::CallBook() {
  Reset();
}

const CallEntry& CallBook::Call(std::string_view key) const {
  const CallEntry* entry = FindCall(key);
  return entry == nullptr ? kNoEntry : *entry;
}

const CallGroup& CallBook::Group(std::string_view key) const {
  const auto it = groups_.find(std::string(key));
  return it == groups_.end() ? kNoGroup : it->second;
}

const CallEntry* CallBook::FindCall(std::string_view key) const {
  const auto it = calls_.find(std::string(key));
  return it == calls_.end() ? nullptr : &it->second;
}

CallEntry* CallBook::FindCall(std::string_view key) {
  const auto it = calls_.find(std::string(key));
  return it == calls_.end() ? nullptr : &it->second;
}

const IncomingCaller* CallBook::Caller(std::string_view callId) const {
  const auto it = callers_.find(std::string(callId));
  return it == callers_.end() ? nullptr : &it->second;
}

const std::string* CallBook::KeyOfCall(std::string_view callId) const {
  const auto it = std::find_if(calls_.begin(), calls_.end(),
                               [&](const auto& item) { return item.second.callId == callId; });
  return it == calls_.end() ? nullptr : &it->first;
}

CallEntry& CallBook::Open(const std::string& key) {
  return calls_[key];
}

CallGroup& CallBook::OpenGroup(const std::string& key) {
  return groups_[key];
}

std::string CallBook::TakeGroupKey() {
  std::string key = nextGroupKey_;
  nextGroupKey_ = parlino::NextGroupKey(key);
  return key;
}

std::string CallBook::StartGroup(const std::string& owner, const std::string& callId,
                                 int holdTogether) {
  const std::string key = TakeGroupKey();
  calls_[owner].groupKey = key;
  CallGroup& group = groups_[key];
  group = CallGroup{};
  group.members[0] = owner;
  group.memberCallIds[0] = callId;
  group.memberCount = 1;
  group.holdTogether = holdTogether;
  return key;
}

void CallBook::LearnCaller(const std::string& callId, const std::string& handle) {
  callers_[callId].handle = handle;
}

void CallBook::NameCaller(const std::string& callId, const std::string& name) {
  IncomingCaller& caller = callers_[callId];
  caller.name = name.empty() ? caller.handle : name;
}

void CallBook::EndLeg(const std::string& key) {
  CallEntry& entry = calls_[key];
  std::fill(entry.participants.begin() + 1, entry.participants.end(), std::string());
  entry.participantCount = 1;
  // Whole strings are moved in: assigning a literal here trips a false -Wrestrict of the i686
  // compiler.
  entry.callId = std::string("0");
  entry.groupKey = std::string("0");
  entry.isConference = 0;
  entry.callType = CallType::kNotReported;
  entry.videoSending = 0;
}

void CallBook::CountSecond() {
  for (auto& [key, entry] : calls_) {
    if (entry.state != call_state::kInProgress)
      continue;
    const auto found = groups_.find(entry.groupKey);
    if (found == groups_.end() || found->second.active == 0) {
      ++entry.elapsedSeconds;
      continue;
    }
    CallGroup& group = found->second;
    ++group.elapsedSeconds;
    for (const std::string& member : group.members) {
      CallEntry* memberEntry = member.empty() ? nullptr : FindCall(member);
      if (memberEntry != nullptr)
        memberEntry->elapsedSeconds = group.elapsedSeconds;
    }
    break;
  }
}

// - A caller goes once Skype reports its call over.
// - A partner's entry goes once it is idle with no call (an ended call was reset), unless the
//   windows keep it, it is "no partner" or the caller of a call not over yet; an entry in a group
//   goes only with every other member of that group. The next call with that person makes the
//   entry afresh.
// - A group goes once no entry belongs to it any more, unless it is the key the next prepared
//   call takes.
void CallBook::ForgetWhatIsOver(const KeptByWindows& kept) {
  std::erase_if(callers_, [&](const auto& item) { return kept.callOver(item.first); });

  // A caller whose call still rings keeps the entry its later answers fill in, also when the
  // user's own call with that person ended meanwhile and reset it.
  std::set<std::string> ringingIn;
  for (const auto& [callId, caller] : callers_)
    ringingIn.insert(caller.handle);
  auto atRest = [&](const std::string& key, const CallEntry& entry) {
    return entry.state == call_state::kIdle && !HasCallId(entry.callId) && key != kNoPartner &&
           !kept.partners.contains(key) && !ringingIn.contains(key);
  };
  // A group whose members all rest was prepared for a call that was never placed: it goes with
  // its members once none of them is kept.
  std::set<std::string> groupsLive = kept.groups;
  for (const auto& [key, entry] : calls_) {
    if (HasGroupKey(entry) && (kept.conferencePending || !atRest(key, entry)))
      groupsLive.insert(entry.groupKey);
  }
  std::erase_if(calls_, [&](const auto& item) {
    const auto& [key, entry] = item;
    return atRest(key, entry) && (!HasGroupKey(entry) || !groupsLive.contains(entry.groupKey));
  });

  std::set<std::string> groupsInUse;
  for (const auto& [key, entry] : calls_) {
    if (HasGroupKey(entry))
      groupsInUse.insert(entry.groupKey);
  }
  std::erase_if(groups_, [&](const auto& item) {
    return item.first != nextGroupKey_ && !groupsInUse.contains(item.first);
  });
}

void CallBook::Reset() {
  calls_.clear();
  groups_.clear();
  callers_.clear();
  nextGroupKey_ = std::string("1");
}

}  // namespace parlino
