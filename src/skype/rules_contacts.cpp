// Contact and user search replies: the friend list, search results, contacts added or removed,
// presence notices, and the USER detail replies of friends and search results.
#include <initializer_list>
#include <map>
#include <optional>

#include "skype/reply_rules.h"
#include "skype/reply_text.h"
#include "skype/skype_link.h"

namespace parlino::reply_rules {

using namespace reply_text;

namespace {

constexpr std::string_view kUsers = "USERS ";
constexpr std::string_view kUser = "USER ";

// Whether the search waits for this detail of this hit.
bool Awaited(const SkypeLink& link, std::string_view handle, std::string_view property) {
  const RequestMark& request = link.searchDetailRequest;
  return request.active != 0 && request.text1 == handle && request.text3 == property;
}

// A detail of a hit of the current search goes to its row, whether awaited or late; a notice
// about anybody else is not kept. While a new search waits for its hits, details of the old one
// are dropped.
RuleResult SearchDetail(SkypeLink& link, std::string_view text, std::string_view property,
                        std::string UserInfo::*field, int code) {
  const auto notice = ReadNotice(text, kUser, property);
  if (!notice || link.userSearchPending != 0)
    return {};
  const auto hit = link.searchDetails.find(std::string(notice->id));
  if (hit == link.searchDetails.end())
    return {};
  if (Awaited(link, notice->id, property))
    link.searchDetailRequest.active = 0;
  hit->second.*field = TrimmedOrNotSet(notice->value);
  return EventOf(code).Subject(notice->id);
}

// The handle of "USER <handle> BUDDYSTATUS <status>" when the status is one of the given ones.
std::optional<std::string_view> BuddyStatusChange(
    std::string_view text, std::initializer_list<std::string_view> statuses) {
  const auto notice = ReadNotice(text, kUser, "BUDDYSTATUS");
  if (!notice)
    return std::nullopt;
  const std::string_view status = FirstWord(notice->value);
  for (const std::string_view wanted : statuses) {
    if (status == wanted)
      return notice->id;
  }
  return std::nullopt;
}

// A USERS list answers a SEARCH FRIENDS, a user search or another search: the ledger tells which.
// A list that answers no command the ledger holds is taken by the old marks alone.
bool AnswersSearch(const SkypeLink& link, bool friends) {
  const CommandLedger::Entry* entry = link.Answering();
  if (entry == nullptr)
    return true;
  const std::string_view command = WithoutCommandId(entry->command);
  // An earlier user search's hits are not the current search's.
  return friends ? command == "SEARCH FRIENDS" : command == link.userSearchCommand;
}

}  // namespace

RuleResult FriendList(SkypeLink& link, std::string_view text) {
  if (!StartsWith(text, kUsers) || link.friendSearchPending == 0 || !AnswersSearch(link, true))
    return {};
  const std::string_view list = RestAfter(text, kUsers.size());
  link.friendList = SplitList(list);
  // The friend table follows the list: what is known of those who stay is kept.
  std::map<std::string, ContactInfo> friends;
  for (const std::string& name : link.friendList) {
    if (name.empty())
      continue;
    const auto known = link.friends.find(name);
    friends.try_emplace(name,
                        known != link.friends.end() ? std::move(known->second) : ContactInfo{});
  }
  link.friends = std::move(friends);
  link.friendSearchPending = 0;
  link.friendListUpdated = 1;
  return EventOf(skype_event::kFriendList).Value(list);
}

RuleResult SearchResults(SkypeLink& link, std::string_view text) {
  if (!StartsWith(text, kUsers) || link.userSearchPending == 0 || !AnswersSearch(link, false))
    return {};
  link.searchResults = SplitList(RestAfter(text, kUsers.size()));
  link.userSearchPending = 0;
  link.searchDetails.clear();
  for (const std::string& hit : link.searchResults) {
    if (!hit.empty())
      link.searchDetails.try_emplace(hit);
  }
  return EventOf(skype_event::kSearchResults);
}

RuleResult ContactAdded(SkypeLink& link, std::string_view text) {
  const auto handle = BuddyStatusChange(text, {"2", "3"});
  if (!handle)
    return {};
  link.friends.try_emplace(std::string(*handle));
  return EventOf(skype_event::kBuddyAdded).Subject(*handle);
}

RuleResult ContactRemoved(SkypeLink&, std::string_view text) {
  const auto handle = BuddyStatusChange(text, {"1"});
  if (!handle)
    return {};
  return EventOf(skype_event::kBuddyRemoved).Subject(*handle);
}

// Skype names contain no blanks, so the handle that a presence notice names is found with one
// keyed lookup: no other key of friends can prefix the text.
RuleResult FriendPresence(SkypeLink& link, std::string_view text) {
  constexpr std::string_view kMarker = " ONLINESTATUS ";
  if (!StartsWith(text, kUser))
    return {};
  const std::string_view handle = WordAfter(text, kUser);
  const std::size_t markerAt = kUser.size() + handle.size();
  if (text.compare(markerAt, kMarker.size(), kMarker) != 0)
    return {};
  const auto it = link.friends.find(std::string(handle));
  if (it == link.friends.end())
    return {};
  it->second.onlineStatus = RestAfter(text, markerAt + kMarker.size());
  return EventOf(skype_event::kFriendOnlineStatus).Subject(handle).Value(it->second.onlineStatus);
}

// A full name is the awaited search detail when the search asked about this very hit; else a
// contact's; else a late detail of a hit; about anybody else it is not kept.
RuleResult FullName(SkypeLink& link, std::string_view text) {
  const auto notice = ReadNotice(text, kUser, "FULLNAME");
  if (!notice)
    return {};
  const std::string_view handle = notice->id;
  const std::string_view name = notice->value;
  if (link.userSearchPending == 0 && Awaited(link, handle, "FULLNAME"))
    return SearchDetail(link, text, "FULLNAME", &UserInfo::fullName, skype_event::kSearchFullName);
  const auto contact = link.friends.find(std::string(handle));
  if (contact != link.friends.end()) {
    const std::string_view trimmed = Trimmed(name);
    contact->second.fullName = trimmed.empty() ? handle : trimmed;
    return EventOf(skype_event::kFriendFullName).Value(trimmed);
  }
  return SearchDetail(link, text, "FULLNAME", &UserInfo::fullName, skype_event::kSearchFullName);
}

RuleResult Country(SkypeLink& link, std::string_view text) {
  return SearchDetail(link, text, "COUNTRY", &UserInfo::country, skype_event::kSearchCountry);
}

RuleResult City(SkypeLink& link, std::string_view text) {
  return SearchDetail(link, text, "CITY", &UserInfo::city, skype_event::kSearchCity);
}

RuleResult Language(SkypeLink& link, std::string_view text) {
  return SearchDetail(link, text, "LANGUAGE", &UserInfo::language, skype_event::kSearchLanguage);
}

// Skype refused the detail awaited (a user who vanished meanwhile): the detail counts as not
// set and the chain moves on. Inside the send the command names the hit and the property; a
// refusal that comes later answers the oldest command still waiting, which is the detail when
// the search waits for one.
RuleResult SearchDetailRefused(SkypeLink& link, const CommandRefusal& refusal) {
  constexpr std::string_view kGetUser = "GET USER ";
  RequestMark& request = link.searchDetailRequest;
  if (request.active == 0 || link.userSearchPending != 0)
    return {};
  if (!refusal.command.empty()) {
    if (!StartsWith(refusal.command, kGetUser))
      return {};
    const std::string_view handle = WordAfter(refusal.command, kGetUser);
    const std::string_view property =
        RestAfter(refusal.command, kGetUser.size() + handle.size() + 1);
    if (handle != request.text1 || property != request.text3)
      return {};
  } else if (!refusal.commandWord.empty() && refusal.commandWord != "GET") {
    return {};
  }
  const auto hit = link.searchDetails.find(request.text1);
  if (hit == link.searchDetails.end())
    return {};
  struct Detail {
    std::string_view property;
    std::string UserInfo::*field;
    int code;
  };
  static constexpr Detail kDetails[] = {
      {"FULLNAME", &UserInfo::fullName, skype_event::kSearchFullName},
      {"COUNTRY", &UserInfo::country, skype_event::kSearchCountry},
      {"CITY", &UserInfo::city, skype_event::kSearchCity},
      {"LANGUAGE", &UserInfo::language, skype_event::kSearchLanguage},
  };
  for (const Detail& detail : kDetails) {
    if (detail.property != request.text3)
      continue;
    request.active = 0;
    hit->second.*detail.field = TrimmedOrNotSet({});
    return EventOf(detail.code).Subject(hit->first);
  }
  return {};
}

}  // namespace parlino::reply_rules
