#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calltable/call_table.h"

namespace parlino {

// Whether a call-table entry's state keeps the line busy: in progress, ringing at the partner,
// connecting, or ringing here. A held call (either side) is not active.
bool IsActiveState(int state);

// The key of the first entry, in key order, whose call is active; kNoPartner when there is none.
std::string ActiveCallKey(const CallTable& table);

// Whether the call with key is under way: active or held by either side. Ringing here counts, so
// that an entry whose call rings in is never prepared over.
bool IsLiveCall(const CallTable& table, const std::string& key);

// The key of the first entry, in key order, with an active call in a group other than groupKey;
// nullptr when there is none.
const std::string* ActiveCallOutsideGroup(const CallTable& table, const std::string& groupKey);

// Whether the entry stands for a call ringing here, as the incoming call list shows it: a
// partner's entry (not kNoPartner) whose call id is not "0".
bool IsRingingEntry(const std::string& key, const CallEntry& entry);

// The key of the first entry, in key order, that IsRingingEntry; nullptr when none rings.
const std::string* FirstRingingCall(const CallTable& table);

// The key of the first entry, in key order, whose call answering another one puts on hold: in
// progress, ringing at the partner or connecting (a call ringing here is not); nullptr if none.
const std::string* CallToHoldForAnswer(const CallTable& table);

// The calls that holding the call of key holds: every leg of a conference held together, else
// the one call.
std::vector<std::string> CallIdsToHold(const CallTable& table, const GroupTable& groups,
                                       const std::string& key);

// Whether callId names a call Skype gave ("0" and the empty text name none).
bool HasCallId(std::string_view callId);

// The distinct call ids of the entries in group groupKey, in key order: the legs of a conference
// placed here have one call each, all participants of a conference that rang in share one.
std::vector<std::string> GroupCallIds(const CallTable& table, const std::string& groupKey);

// Whether name can stand alone as the argument of a call command: not empty, not kNoPartner, and
// free of the blanks, commas and control characters that would make Skype read it as something
// else (a list of invitees, a cut command).
bool IsSingleSkypeName(std::string_view name);

}  // namespace parlino
