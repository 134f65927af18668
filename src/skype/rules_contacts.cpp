// Contact and user search replies: the friend list, search results, contacts added or removed,
// presence notices, and the USER detail replies of friends and search results.
#include <initializer_list>
#include <optional>

#include "skype/reply_rules.h"
#include "skype/reply_text.h"
#include "skype/skype_link.h"

namespace parlino::reply_rules {

using namespace reply_text;

namespace {

constexpr std::string_view kUsers = "USERS ";
constexpr std::string_view kUser = "USER ";

// "USER <handle> <property> <value>" replies about a search result's details.
RuleResult SearchDetail(SkypeLink& link, std::string_view text, std::string_view property,
                        std::string UserInfo::*field, int code) {
  const auto notice = ReadNotice(text, kUser, property);
  if (!notice || link.userSearchPending != 0)
    return {};
  link.searchDetails[std::string(notice->id)].*field = TrimmedOrNotSet(notice->value);
  return EventOf(code).Subject(notice->id);
}

// The handle of "USER <handle> BUDDYSTATUS <status>" when the status is one of the given ones.
std::optional<std::string_view> BuddyStatusChange(std::string_view text,
                                                  std::initializer_list<std::string_view> statuses) {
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

}  // namespace

RuleResult FriendList(SkypeLink& link, std::string_view text) {
  if (!StartsWith(text, kUsers) || link.friendSearchPending == 0)
    return {};
  const std::string_view list = RestAfter(text, kUsers.size());
  link.friendList = SplitList(list);
  link.friendSearchPending = 0;
  link.friendListUpdated = 1;
  return EventOf(skype_event::kFriendList).Value(list);
}

RuleResult SearchResults(SkypeLink& link, std::string_view text) {
  if (!StartsWith(text, kUsers) || link.userSearchPending == 0)
    return {};
  link.searchResults = SplitList(RestAfter(text, kUsers.size()));
  link.userSearchPending = 0;
  return EventOf(skype_event::kSearchResults);
}

RuleResult ContactAdded(SkypeLink&, std::string_view text) {
  const auto handle = BuddyStatusChange(text, {"2", "3"});
  if (!handle)
    return {};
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
  return EventOf(skype_event::kFriendOnlineStatus).Value(it->second.onlineStatus);
}

RuleResult FullName(SkypeLink& link, std::string_view text) {
  const auto notice = ReadNotice(text, kUser, "FULLNAME");
  if (!notice)
    return {};
  const std::string_view handle = notice->id;
  const std::string_view name = notice->value;
  if (link.searchDetailPending == 0) {
    const std::string_view trimmed = Trimmed(name);
    link.friends[std::string(handle)].fullName = trimmed.empty() ? handle : trimmed;
    return EventOf(skype_event::kFriendFullName).Value(trimmed);
  }
  if (link.userSearchPending != 0)
    return {};  // a new search started; the old detail is dropped
  link.searchDetails[std::string(handle)].fullName = TrimmedOrNotSet(name);
  link.searchDetailPending = 0;
  return EventOf(skype_event::kSearchFullName).Subject(handle);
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

}  // namespace parlino::reply_rules
