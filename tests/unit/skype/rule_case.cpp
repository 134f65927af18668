/*
 * Runs each table row through the refusal rules or the reply rules on its own link, then compares
 * the event, the rule that took the text and the state left behind.
 */
#include "rule_case.h"

#include "fakes/fake_skype_transport.h"
#include "fakes/fake_system_services.h"
#include "skype/reply_rules.h"

namespace parlino::testing {

void RunRuleCases(const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name + ": " + c.text);
    FakeSkypeTransport transport;
    FakeSystemServices system;
    SkypeLink link(transport, system, nullptr, kOwner, 0);
    link.OnAttachStatus(0, kSkypeWindow);
    if (c.before)
      c.before(link);
    // No row expects -1, so a chain run that leaves takenBy unset fails the check.
    int takenBy = -1;
    // A refusal outside any send goes to the refusal rules, as the link's Decode does.
    if (const std::optional<CommandRefusal> refusal = ReadRefusal(c.text, {})) {
      takenBy = 0;
      EXPECT_EQ(RunRefusalRules(link, *refusal), c.expected);
    } else {
      EXPECT_EQ(RunReplyRules(link, c.text, &takenBy), c.expected);
    }
    EXPECT_EQ(takenBy, c.rule);
    if (c.after)
      c.after(link);
  }
}

}  // namespace parlino::testing
