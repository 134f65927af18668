#include "speech/announcer.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "speech/speech.h"

namespace parlino {

namespace {

// Tick counts wrap at 2^32: compare through the signed difference.
bool Before(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::int32_t>(a - b) < 0;
}

std::uint32_t Later(std::uint32_t a, std::uint32_t b) {
  return Before(a, b) ? b : a;
}

std::uint32_t Elapsed(std::uint32_t since, std::uint32_t now) {
  return now - since;
}

AnnouncementPriority PriorityOf(AnnouncementKind kind) {
  return KindInfo(kind).priority;
}

bool IsChatMessage(AnnouncementKind kind) {
  return kind == AnnouncementKind::ChatMessage || kind == AnnouncementKind::ChatMessageShown;
}

// Whether two waiting announcements are said together in one summary: a chat window's messages,
// on show or not, are one group; so are the messages of chats for which no window was free.
bool SameGroup(const Announcement& a, const Announcement& b) {
  if (IsChatMessage(a.kind) && IsChatMessage(b.kind))
    return a.subject == b.subject;
  return a.kind == b.kind && a.subject == b.subject;
}

// The one spoken text that replaces count waiting announcements of one group, or nothing when
// the kind is never summarised.
std::optional<std::string> Summary(AnnouncementKind kind, const std::string& subject,
                                   std::size_t count) {
  const std::string n = std::to_string(count);
  switch (kind) {
    case AnnouncementKind::PresenceOnline:
      return n + "人がオンラインになりました";
    case AnnouncementKind::PresenceOffline:
      return n + "人がオフラインになりました";
    case AnnouncementKind::ChatMessage:
    case AnnouncementKind::ChatMessageShown:
      if (subject.empty())
        return "チャット画面のないチャットに" + n + "件のメッセージ";
      return "チャット画面" + subject + "に" + n + "件のメッセージ";
    default:
      return std::nullopt;
  }
}

}  // namespace

SpeechChoices SpeechChoices::Defaults() {
  SpeechChoices choices;
  for (const AnnouncementKindInfo& info : kAnnouncementKinds)
    choices.spoken[static_cast<std::size_t>(info.kind)] = info.onByDefault;
  return choices;
}

Announcer::Announcer(SpeechLibrary& library, SystemServices& system)
    : library_(library), system_(system) {
  const std::uint32_t now = system_.TickCount();
  speakingUntil_ = lowerUntil_ = lastPresenceArrival_ = now;
}

std::uint32_t Announcer::EstimatedSpeakingMs(std::string_view text) {
  std::uint32_t characters = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
      ++characters;
  }
  return kMsPerText + characters * kMsPerCharacter;
}

void Announcer::SetChoices(const SpeechChoices& choices) {
  choices_ = choices;
  const auto switchedOff = [this](const Waiting& w) {
    return !choices_.IsSpoken(w.announcement.kind);
  };
  std::erase_if(pendingChat_, switchedOff);
  for (const Waiting& w : pendingPresence_) {
    if (switchedOff(w) && IsLivePresence(w))
      presenceWaiting_.erase(w.announcement.subject);
  }
  std::erase_if(pendingPresence_, switchedOff);
}

void Announcer::SetMarkedContacts(std::set<std::string> skypeNames) {
  marked_ = std::move(skypeNames);
}

void Announcer::Settle(std::uint32_t now) {
  // Ends long past are brought up to now, so that a tick count that wrapped after a long quiet
  // spell is never taken for an end still to come.
  for (std::uint32_t* end : {&speakingUntil_, &lowerUntil_}) {
    if (!Before(now, *end))
      *end = now;
  }
}

void Announcer::Announce(Announcement announcement) {
  const AnnouncementPriority priority = PriorityOf(announcement.kind);
  // A newer change of a contact makes a waiting one untrue, even when the newer kind is silent.
  if (priority == AnnouncementPriority::Presence)
    DropStalePresence(announcement.subject);
  if (!choices_.IsSpoken(announcement.kind))
    return;
  const std::uint32_t now = system_.TickCount();
  Settle(now);
  switch (priority) {
    case AnnouncementPriority::Call:
      SpeakCall(announcement);
      return;
    case AnnouncementPriority::User:
      SpeakNow(announcement.kind, announcement.text, true);
      return;
    case AnnouncementPriority::Chat:
      // Chat is said at once only into silence: while anything is still estimated to play,
      // earlier chat waits (its order is kept) or this chat window sends more than can be heard,
      // it waits, and what gathers meanwhile is said as one summary per group.
      if (!IsChatBurst(announcement, now) && pendingChat_.empty() && !Before(now, speakingUntil_))
        SpeakNow(announcement.kind, announcement.text, true);
      else
        WaitChat(std::move(announcement));
      return;
    case AnnouncementPriority::Presence: {
      if (choices_.presenceMarkedOnly && !marked_.contains(announcement.subject))
        return;
      lastPresenceArrival_ = now;
      std::string subject = announcement.subject;
      Wait(pendingPresence_, std::move(announcement));
      pendingPresence_.back().serial = ++presenceSerial_;
      presenceWaiting_[std::move(subject)] = presenceSerial_;
      return;
    }
  }
}

void Announcer::StopAndAnnounce(Announcement announcement) {
  if (!choices_.IsSpoken(announcement.kind))
    return;
  Stop();
  Announce(std::move(announcement));
}

void Announcer::Pump() {
  const std::uint32_t now = system_.TickCount();
  Settle(now);
  if (Before(now, speakingUntil_))
    return;
  if (!PumpChat())
    PumpPresence(now);
}

void Announcer::Stop() {
  StopSpeech(library_);
  speakingUntil_ = lowerUntil_ = system_.TickCount();
}

void Announcer::RepeatLast() {
  if (history_.empty())
    return;
  const SpokenAnnouncement last = history_.front();
  SpeakNow(last.kind, last.text, false);
}

void Announcer::SpeakExample(AnnouncementKind kind) {
  SpeakNow(kind, KindInfo(kind).example, false);
}

void Announcer::SpeakCall(const Announcement& announcement) {
  const std::uint32_t now = system_.TickCount();
  // Lower speech is cut short; earlier call announcements are not, the new one follows them.
  if (Before(now, lowerUntil_)) {
    StopSpeech(library_);
    speakingUntil_ = lowerUntil_ = now;
  }
  SpeakText(library_, announcement.text);
  speakingUntil_ = Later(now, speakingUntil_) + EstimatedSpeakingMs(announcement.text);
  Remember(announcement.kind, announcement.text);
}

void Announcer::SpeakNow(AnnouncementKind kind, const std::string& text, bool keepInHistory) {
  const std::uint32_t now = system_.TickCount();
  SpeakText(library_, text);
  // The companion may queue what it is handed: assume it does, so the estimate is never short.
  lowerUntil_ = speakingUntil_ = Later(now, speakingUntil_) + EstimatedSpeakingMs(text);
  if (keepInHistory)
    Remember(kind, text);
}

void Announcer::Remember(AnnouncementKind kind, const std::string& text) {
  history_.push_front({system_.Now(), kind, text});
  if (history_.size() > kHistorySize)
    history_.pop_back();
  if (historyListener_)
    historyListener_(history_.front());
}

void Announcer::Wait(std::deque<Waiting>& queue, Announcement announcement) {
  const bool wasIdle = !HasPending();
  queue.push_back({std::move(announcement), system_.TickCount()});
  if (wasIdle && pendingListener_)
    pendingListener_();
}

void Announcer::WaitChat(Announcement announcement) {
  const auto sameGroup = [&announcement](const Waiting& w) {
    return SameGroup(w.announcement, announcement);
  };
  // A group that will be said as one summary only needs its count to grow.
  if (Summary(announcement.kind, announcement.subject, 0)) {
    const auto waiting = static_cast<std::size_t>(
        std::count_if(pendingChat_.begin(), pendingChat_.end(), sameGroup));
    if (waiting >= kSummaryMinimum) {
      std::find_if(pendingChat_.rbegin(), pendingChat_.rend(), sameGroup)->count += 1;
      return;
    }
  }
  Wait(pendingChat_, std::move(announcement));
  if (pendingChat_.size() <= kMaxWaitingChat)
    return;
  // Too much to say: the oldest of what is never summarised goes unsaid.
  auto dropped = std::find_if(pendingChat_.begin(), pendingChat_.end(), [](const Waiting& w) {
    return !Summary(w.announcement.kind, w.announcement.subject, 0);
  });
  pendingChat_.erase(dropped != pendingChat_.end() ? dropped : pendingChat_.begin());
}

bool Announcer::IsChatBurst(const Announcement& announcement, std::uint32_t now) {
  if (!Summary(announcement.kind, announcement.subject, 0))
    return false;
  std::deque<std::uint32_t>& arrivals = chatArrivals_[announcement.subject];
  while (!arrivals.empty() && Elapsed(arrivals.front(), now) >= kChatBurstWindowMs)
    arrivals.pop_front();
  arrivals.push_back(now);
  // Windows that fell silent are forgotten so that the map does not grow with every chat.
  std::erase_if(chatArrivals_, [now](const auto& entry) {
    return entry.second.empty() || Elapsed(entry.second.back(), now) >= kChatBurstWindowMs;
  });
  return arrivals.size() > kChatBurstCount;
}

void Announcer::DropStalePresence(const std::string& subject) {
  if (presenceWaiting_.erase(subject) == 0)
    return;
  // The stale entries are cleared out once they outnumber the live ones, so that a contact
  // changing back and forth neither grows the queue nor costs a walk of it each time.
  if (pendingPresence_.size() > 2 * presenceWaiting_.size() + 16) {
    std::erase_if(pendingPresence_, [this](const Waiting& w) { return !IsLivePresence(w); });
  }
}

bool Announcer::IsLivePresence(const Waiting& waiting) const {
  const auto live = presenceWaiting_.find(waiting.announcement.subject);
  return live != presenceWaiting_.end() && live->second == waiting.serial;
}

bool Announcer::PumpChat() {
  if (pendingChat_.empty())
    return false;
  const Announcement oldest = pendingChat_.front().announcement;
  const auto sameGroup = [&oldest](const Waiting& w) { return SameGroup(w.announcement, oldest); };
  std::size_t count = 0;
  for (const Waiting& w : pendingChat_) {
    if (sameGroup(w))
      count += w.count;
  }
  const std::optional<std::string> summary = Summary(oldest.kind, oldest.subject, count);
  if (summary && count >= kSummaryMinimum) {
    std::erase_if(pendingChat_, sameGroup);
    SpeakNow(oldest.kind, *summary, true);
  } else {
    pendingChat_.pop_front();
    SpeakNow(oldest.kind, oldest.text, true);
  }
  return true;
}

bool Announcer::PumpPresence(std::uint32_t now) {
  while (!pendingPresence_.empty() && !IsLivePresence(pendingPresence_.front()))
    pendingPresence_.pop_front();
  if (pendingPresence_.empty())
    return false;
  const bool settled = Elapsed(lastPresenceArrival_, now) >= kPresenceQuietMs ||
                       Elapsed(pendingPresence_.front().arrivedAt, now) >= kPresenceMaxWaitMs;
  if (!settled)
    return false;
  const Announcement oldest = pendingPresence_.front().announcement;
  const auto sameKind = [this, &oldest](const Waiting& w) {
    return w.announcement.kind == oldest.kind && IsLivePresence(w);
  };
  const auto count = static_cast<std::size_t>(
      std::count_if(pendingPresence_.begin(), pendingPresence_.end(), sameKind));
  if (count >= kSummaryMinimum) {
    for (const Waiting& w : pendingPresence_) {
      if (sameKind(w))
        presenceWaiting_.erase(w.announcement.subject);
    }
    std::erase_if(pendingPresence_, [this](const Waiting& w) { return !IsLivePresence(w); });
    SpeakNow(oldest.kind, *Summary(oldest.kind, oldest.subject, count), true);
  } else {
    presenceWaiting_.erase(oldest.subject);
    pendingPresence_.pop_front();
    SpeakNow(oldest.kind, oldest.text, true);
  }
  return true;
}

}  // namespace parlino
