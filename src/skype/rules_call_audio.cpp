// The microphone and the keypad: "MUTE ON" / "MUTE OFF" answers "SET MUTE ..." and is also told
// unasked when the user switches the microphone in Skype's own window; "SET CALL <id> DTMF <key>"
// is Skype's echo of a keypad tone sent (the whole command, "SET" included).
#include <algorithm>
#include <string>

#include "skype/reply_rules.h"
#include "skype/reply_text.h"
#include "skype/skype_link.h"

namespace parlino::reply_rules {

using namespace reply_text;

namespace {

constexpr std::string_view kMute = "MUTE ";
constexpr std::string_view kSetMute = "SET MUTE ";
constexpr std::string_view kSetCall = "SET CALL ";

// A refusal that arrived after its send names only a command word, if any: one of these may
// stand for the command waited for.
bool MayBeLate(const CommandRefusal& refusal, std::string_view ownWord) {
  return refusal.command.empty() && (refusal.commandWord.empty() || refusal.commandWord == "SET" ||
                                     refusal.commandWord == ownWord);
}

}  // namespace

RuleResult MuteState(SkypeLink& link, std::string_view text) {
  if (!text.starts_with(kMute))
    return {};
  const std::string_view word = Trimmed(text.substr(kMute.size()));
  if (word != "ON" && word != "OFF")
    return {};
  const bool answer = link.muteAnswersAwaited > 0;
  if (answer)
    --link.muteAnswersAwaited;
  return EventOf(skype_event::kMuteState).Subject(answer ? "answer" : "").Value(word);
}

RuleResult DtmfEcho(SkypeLink& link, std::string_view text) {
  const auto notice = ReadNotice(text, kSetCall, "DTMF");
  if (!notice || notice->id.empty())
    return {};
  auto& awaited = link.dtmfAwaited;
  const auto it = std::find_if(awaited.begin(), awaited.end(), [&](const DtmfSent& sent) {
    return sent.callId == notice->id && sent.key == notice->value;
  });
  if (it != awaited.end())
    awaited.erase(it);
  return EventOf(skype_event::kDtmfEchoed).CallId(notice->id).Value(notice->value);
}

RuleResult MuteRefused(SkypeLink& link, const CommandRefusal& refusal) {
  if (link.muteAnswersAwaited == 0)
    return {};
  if (!refusal.command.starts_with(kSetMute) && !MayBeLate(refusal, "MUTE"))
    return {};
  --link.muteAnswersAwaited;
  return EventOf(skype_event::kMuteRefused).Value(refusal.text);
}

RuleResult DtmfRefused(SkypeLink& link, const CommandRefusal& refusal) {
  auto& awaited = link.dtmfAwaited;
  if (awaited.empty())
    return {};
  auto it = awaited.begin();  // a late refusal answers the oldest tone (Skype answers in order)
  if (!refusal.command.empty()) {
    const auto notice = ReadNotice(refusal.command, kSetCall, "DTMF");
    if (!notice)
      return {};
    it = std::find_if(awaited.begin(), awaited.end(), [&](const DtmfSent& sent) {
      return sent.callId == notice->id && sent.key == notice->value;
    });
    if (it == awaited.end())
      return {};
  } else if (!MayBeLate(refusal, "CALL")) {
    return {};
  }
  const DtmfSent sent = *it;
  awaited.erase(it);
  return EventOf(skype_event::kDtmfRefused)
      .CallId(sent.callId)
      .Subject(sent.key)
      .Value(refusal.text);
}

}  // namespace parlino::reply_rules
