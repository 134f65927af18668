#include "skype/skype_link.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/dialog_surface.h"
#include "skype/reply_rules.h"
#include "skype/reply_text.h"
#include "text/encoding.h"

namespace parlino {
namespace {

constexpr std::string_view kDebugLogPath = "debug.log";

constexpr std::string_view kRefusedText =
    "Error:A002 Skype APIへの接続が拒否されました。\r\n"
    "接続を許可する場合は、Skypeの[Skype APIへのアクセスコントロール]にて解除する必要があります。";
constexpr std::string_view kRefusedCaption = "Skype APIエラー";
constexpr std::string_view kNotInstalledText = "Error:I001 Skypeがインストールされていません。";
constexpr std::string_view kNotInstalledCaption = "インストールエラー";

// The text a WM_COPYDATA carries: its bytes up to the first zero (or all of them).
std::string_view UpToZero(std::string_view bytes) {
  const std::size_t zero = bytes.find('\0');
  return zero == std::string_view::npos ? bytes : bytes.substr(0, zero);
}

bool IsAscii(std::string_view text) {
  std::size_t i = 0;
  std::uint64_t any = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    any |= word;
  }
  for (; i < text.size(); ++i)
    any |= static_cast<unsigned char>(text[i]);
  return (any & 0x8080808080808080ull) == 0;
}

// Text-mode output: every line feed is written as CR LF.
std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char c : text) {
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

// The list answers of SEARCH: an empty one may lack the blank after its keyword.
bool IsListWord(std::string_view text) {
  return text == "USERS" || text == "CALLS" || text == "CHATS" || text == "CHATMESSAGES" ||
         text == "MESSAGES" || text == "GROUPS";
}

}  // namespace

SkypeLink::SkypeLink(SkypeTransport& transport, SystemServices& system, MessageBoxFn messageBox,
                     WindowHandle owner, int echo)
    : ownerWindow(owner),
      attachMessage(transport.AttachMessage()),
      echoOutgoing(echo),
      transport_(transport),
      system_(system),
      messageBox_(std::move(messageBox)) {}

void SkypeLink::Discover() {
  transport_.BroadcastDiscover(ownerWindow);
}

int SkypeLink::OnAttachStatus(std::intptr_t status, WindowHandle window) {
  // A second Skype answering the discover while the first is attached is not listened to: the
  // first keeps the link until it detaches (its logout, its refusal, or no answer to a send).
  const bool another = skypeWindow != 0 && window != skypeWindow;
  switch (status) {
    case 0:
      if (another) {
        AppendDebugLog("attach of a second Skype ignored \n");
        return 0;
      }
      if (skypeWindow != window) {
        ledger.Clear();
        outbox_.clear();
      }
      skypeWindow = window;
      return 4;
    case 1:
      return another ? 0 : 2;
    case 2:
      if (another)
        return 0;
      if (refusalShown == 0) {
        if (messageBox_)
          messageBox_(kRefusedText, kRefusedCaption, mb::kIconError);
        refusalShown = 1;
      }
      if (skypeWindow != 0)
        SkypeGone();  // the user took back the permission
      return 1;
    case 3:
      if (another)
        return 0;
      if (skypeWindow != 0)
        SkypeGone();
      return 3;
    case kApiAvailable:
      return 5;
    default:
      return 0;
  }
}

int SkypeLink::Send(std::string_view command) {
  return SendTagged(command, 0);
}

int SkypeLink::SendTagged(std::string_view command, int tag) {
  command = UpToZero(command);
  if (command.empty() || command.size() > kMaxCommandBytes)
    return 0;
  if (holdSends_)
    outbox_.push_back({std::string(command), tag});
  else
    Transmit(command, tag);
  return 1;
}

bool SkypeLink::SendNextHeld() {
  if (outbox_.empty())
    return false;
  const HeldCommand next = std::move(outbox_.front());
  outbox_.pop_front();
  if (ChangesEndedCall(next.command))
    AppendDebugLog("not sent, Skype told the call over meanwhile: " + next.command + " \n");
  else
    Transmit(next.command, next.tag);
  return true;
}

// A command that changes a call (hang up, answer, hold, resume, video) waits in the outbox while
// the texts that came inside earlier sends are read; once one of them told the call over, Skype
// would only refuse it.
bool SkypeLink::ChangesEndedCall(std::string_view command) const {
  for (const std::string_view verb : {std::string_view("SET "), std::string_view("ALTER ")}) {
    if (!command.starts_with(verb))
      continue;
    const std::optional<reply_text::Notice> target =
        reply_text::ReadNotice(command.substr(verb.size()), "CALL ");
    if (!target)
      return false;
    const auto call = calls.find(std::string(target->id));
    return call != calls.end() && call->second.endedOrder != 0;
  }
  return false;
}

void SkypeLink::Transmit(std::string_view command, int tag) {
  if (tag == 0 && ledger.AnswerCollides(command)) {
    // Sent once the other search is answered: the order of answers alone could not tell them
    // apart, as Skype answers a slow search after quicker later commands.
    heldSearches_.emplace_back(command);
    return;
  }
  std::string wire(command);
  wire += '\0';  // Skype reads a zero-terminated text; cbData counts the zero
  AppendDebugLog(std::string(command) + " \n");
  const WindowHandle target = skypeWindow;
  // Entered before the send: Skype may answer from inside it.
  const std::uint64_t entry = ledger.Enter(command, tag, system_.TickCount());
  ++sendDepth_;
  const std::optional<long> answer = transport_.SendCopyData(target, ownerWindow, wire);
  --sendDepth_;
  if (!answer) {
    ledger.Withdraw(entry);
    // Skype's window is gone or hung. Unless a text handled inside the send detached or
    // attached anew already, Skype is treated as gone, as after its logout notice.
    if (target != 0 && skypeWindow == target)
      SkypeGone();
    return;
  }
  if (*answer != 0 && echoOutgoing != 0) {
    transport_.NotifyOwner(ownerWindow, kSentEchoMessage, command);
  }
}

void SkypeLink::SendHeldSearches() {
  if (sendingHeld_ || heldSearches_.empty())
    return;
  sendingHeld_ = true;
  for (std::size_t i = 0; i < heldSearches_.size();) {
    if (ledger.AnswerCollides(heldSearches_[i])) {
      ++i;
      continue;
    }
    const std::string command = std::move(heldSearches_[i]);
    heldSearches_.erase(heldSearches_.begin() + static_cast<std::ptrdiff_t>(i));
    Send(command);
    i = 0;  // a send may have answered or entered anything
  }
  sendingHeld_ = false;
}

void SkypeLink::ForgetOldEndedCalls(std::string_view text) {
  // The status word, not the record's status: a call the program never registered keeps the
  // status code of no rule when Skype reports it FINISHED, and must be forgotten all the same.
  const std::optional<reply_text::Notice> notice = reply_text::ReadNotice(text, "CALL ", "STATUS");
  if (!notice)
    return;
  const auto call = calls.find(std::string(notice->id));
  if (call == calls.end())
    return;
  if (!IsFinalStatusWord(reply_text::FirstWord(notice->value))) {
    call->second.endedOrder = 0;
    return;
  }
  if (call->second.endedOrder != 0)
    return;
  call->second.endedOrder = ++callsEnded_;
  call->second.endedAtText = textsRead_;
  KeepEndedCallsWithinBound();
}

void SkypeLink::KeepEndedCallsWithinBound() {
  std::vector<std::uint64_t> endedOrders;
  for (const auto& [id, record] : calls) {
    if (record.endedOrder != 0)
      endedOrders.push_back(record.endedOrder);
  }
  if (endedOrders.size() <= endedCallsKept)
    return;
  const auto lastForgotten =
      endedOrders.begin() + static_cast<std::ptrdiff_t>(endedOrders.size() - endedCallsKept - 1);
  std::nth_element(endedOrders.begin(), lastForgotten, endedOrders.end());
  const std::uint64_t newestForgotten = *lastForgotten;
  // A call whose partner is still being asked may be the user's own: the answer ends that call.
  std::erase_if(calls, [&](const auto& item) {
    return item.second.endedOrder != 0 && item.second.endedOrder <= newestForgotten &&
           !(item.second.mayAnswerCall && pendingCall.active == 1);
  });
  std::erase_if(incomingCalls, [&](const auto& item) { return !calls.contains(item.first); });
}

void SkypeLink::SkypeGone() {
  skypeWindow = 0;
  ledger.Clear();         // a Skype that is gone answers nothing more
  outbox_.clear();        // nor is anything more sent to it
  alivePingsAwaited = 0;  // a Skype that is gone answers none of them
  // Nothing more will be told about the calls that were live, not even their end: as far as the
  // program can know they are over, and they are kept and forgotten as ended calls are. A call
  // that Skype still lists after the next attach is learned again as a running one.
  bool anyEnded = false;
  for (auto& [id, record] : calls) {
    if (record.endedOrder == 0) {
      record.endedOrder = ++callsEnded_;
      record.endedAtText = textsRead_;
      anyEnded = true;
    }
  }
  if (anyEnded)
    KeepEndedCallsWithinBound();
  transport_.NotifyOwner(ownerWindow, kLoggedOutMessage, {});
}

SkypeEvent SkypeLink::Decode(std::string_view bytes) {
  ++textsRead_;
  const std::string_view raw = UpToZero(bytes);
  if (raw.size() > kMaxInboundBytes) {
    AppendDebugLog("inbound text of " + std::to_string(raw.size()) +
                   " bytes dropped (longer than " + std::to_string(kMaxInboundBytes) +
                   " bytes) \n");
    return {};
  }
  // Invalid bytes become U+FFFD; the usual valid text is read in place.
  std::string repaired;
  std::string_view text = raw;
  if (!IsAscii(raw) && !text::IsValidUtf8(raw)) {
    repaired = text::SanitizeUtf8(raw);
    text = repaired;
  }
  // Some Skype builds put blanks in front of a text; a command id ("#7 ") is the ledger's.
  const std::size_t start = text.find_first_not_of(' ');
  text = start == std::string_view::npos ? std::string_view() : text.substr(start);
  const std::string_view withId = text;
  const std::string_view id = CommandIdOf(text);
  text = WithoutCommandId(text);
  // An empty list may come without its blank ("USERS"); the rules read "USERS ".
  std::string list;
  if (IsListWord(text)) {
    list = std::string(text) + ' ';
    text = list;
  }
  const std::uint32_t now = system_.TickCount();

  if (std::optional<CommandRefusal> refusal = ReadRefusal(text, {})) {
    const std::optional<CommandLedger::Entry> refused =
        ledger.TakeRefused(refusal->commandWord, refusal->code, id, now);
    if (refused)
      refusal->command = WithoutCommandId(refused->command);
    AppendDebugLog("refused: " +
                   std::string(refusal->command.empty() ? refusal->commandWord : refusal->command) +
                   " -> " + std::string(text) + " \n");
    return RunRefusalRules(*this, *refusal);
  }

  answering_ = ledger.TakeAnswer(withId, now);
  SkypeEvent event = RunReplyRules(*this, text);
  answering_.reset();
  ForgetOldEndedCalls(text);
  if (event.code != 0)
    return event;
  if (text.starts_with("CONNSTATUS LOGGEDOUT") || text.starts_with("USERSTATUS LOGGEDOUT"))
    SkypeGone();
  return {};
}

SkypeEvent SkypeLink::RetellStatus(std::string_view callId, std::string_view word) {
  const auto record = calls.find(std::string(callId));
  if (record == calls.end() || record->second.status != call_status::kRouting)
    return {};  // told something since, whose own event comes
  const std::string text = "CALL " + std::string(callId) + " STATUS " + std::string(word);
  SkypeEvent event = RunReplyRules(*this, text);
  ForgetOldEndedCalls(text);
  return event;
}

int SkypeLink::IsSkypeInstalled() {
  if (std::optional<std::string> path = system_.ReadSkypePath()) {
    skypePath = std::move(*path);
    return 1;
  }
  if (messageBox_)
    messageBox_(kNotInstalledText, kNotInstalledCaption, mb::kIconError);
  return 0;
}

std::string SkypeLink::ToUtf8(std::string_view text) {
  return text::SanitizeUtf8(text);
}

std::string SkypeLink::ToDisplayText(std::string_view bytes) {
  // kDisplayUnits UTF-16 units never need more than four bytes each, so a longer text is
  // sanitised only as far as the display copy can reach.
  const std::string text = text::SanitizeUtf8(UpToZero(bytes).substr(0, kDisplayUnits * 4 + 4));
  return std::string(text::Utf8PrefixWithinUtf16Units(text, kDisplayUnits));
}

void SkypeLink::AppendDebugLog(std::string_view text) {
  const auto tick = static_cast<std::int32_t>(system_.TickCount());
  std::string line(1, '[');
  line += std::to_string(tick);
  line += "] ";
  line += text;
  // Kept open for the whole run: a presence poll of thousands of contacts writes as many lines.
  // A failed write closes it; the next line opens it again.
  if (!debugLog_)
    debugLog_ = system_.OpenForAppend(kDebugLogPath);
  if (debugLog_ && !debugLog_->Append(text::Utf8ToCp932(WithCrLf(line))))
    debugLog_.reset();
}

}  // namespace parlino
