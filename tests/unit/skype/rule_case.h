#pragma once

#include <functional>
#include <string>
#include <vector>

#include "skype_link_fixture.h"

namespace parlino::testing {

// One row of a rule table: the link's state before, the text Skype sends, the event expected
// (code and the five fields), the rule of the chain that must take the text (0: none does, and
// always 0 for a refusal, "ERROR ...", which goes to the refusal rules as if outside any send),
// and the state after.
struct RuleCase {
  std::string name;
  std::function<void(SkypeLink&)> before;
  std::string text;
  SkypeEvent expected;
  int rule;
  std::function<void(const SkypeLink&)> after;
};

// Runs every case on a fresh link, attached to kSkypeWindow.
void RunRuleCases(const std::vector<RuleCase>& cases);

// The tables of the rule families, gathered by the chain test.
const std::vector<RuleCase>& ConnectionRuleCases();
const std::vector<RuleCase>& ContactRuleCases();
const std::vector<RuleCase>& ProfileRuleCases();
const std::vector<RuleCase>& CallStatusRuleCases();
const std::vector<RuleCase>& CallQueryRuleCases();
const std::vector<RuleCase>& ChatRuleCases();
const std::vector<RuleCase>& CallAudioRuleCases();

// A registered call, as the reply rules leave it.
inline CallRecord& Call(SkypeLink& link, const std::string& id, const std::string& partner,
                        int status, int isConferenceLeg = 0) {
  CallRecord& record = link.calls[id];
  record.partner = partner;
  record.callId = id;
  record.status = status;
  record.isConferenceLeg = isConferenceLeg;
  return record;
}

}  // namespace parlino::testing
