// Profile replies: "PROFILE <property> <value>" for the own profile and
// "USER <handle> <property> <value>" for the profile viewer.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "skype/reply_rules.h"
#include "skype/reply_text.h"
#include "skype/skype_link.h"

namespace parlino::reply_rules {

using namespace reply_text;

namespace {

using ProfileField = std::string UserInfo::*;

// Skype's property names and where their values go. The own profile calls the language
// property "LANGUAGES", a user's profile "LANGUAGE".
constexpr std::array<std::pair<std::string_view, ProfileField>, 13> kCommonFields{{
    {"FULLNAME", &UserInfo::fullName},
    {"SEX", &UserInfo::sex},
    {"BIRTHDAY", &UserInfo::birthday},
    {"COUNTRY", &UserInfo::country},
    {"PROVINCE", &UserInfo::province},
    {"CITY", &UserInfo::city},
    {"PHONE_HOME", &UserInfo::phoneHome},
    {"PHONE_OFFICE", &UserInfo::phoneOffice},
    {"PHONE_MOBILE", &UserInfo::phoneMobile},
    {"HOMEPAGE", &UserInfo::homepage},
    {"ABOUT", &UserInfo::about},
    {"MOOD_TEXT", &UserInfo::moodText},
    {"TIMEZONE", &UserInfo::timezone},
}};

ProfileField FieldOf(std::string_view property, std::string_view languageProperty) {
  if (property == languageProperty)
    return &UserInfo::language;
  for (const auto& [name, field] : kCommonFields) {
    if (property == name)
      return field;
  }
  return nullptr;
}

// Active request for property in one of the request maps, or nullptr. Never inserts.
RequestMark* ActiveRequest(std::map<std::string, RequestMark>& requests,
                           std::string_view property) {
  if (property.empty())
    return nullptr;
  const auto it = requests.find(std::string(property));
  return it != requests.end() && it->second.active == 1 ? &it->second : nullptr;
}

// The request a refusal answers, with its property. Inside the send the command names it:
// "<command> <property>[ <value>]" for GET PROFILE and SET PROFILE, "GET USER <handle>
// <property>" for the viewer, whose mark holds the handle. A refusal that arrives after the send
// returned answers the oldest command still waiting (Skype answers in order): the oldest active
// request of the map, unless Skype's text names another command.
std::optional<std::pair<std::string, RequestMark*>> RefusedRequest(
    std::map<std::string, RequestMark>& requests, const CommandRefusal& refusal,
    std::string_view commandPrefix, std::string_view commandWord) {
  if (!refusal.command.empty()) {
    if (!StartsWith(refusal.command, commandPrefix))
      return std::nullopt;
    std::string_view rest = RestAfter(refusal.command, commandPrefix.size());
    std::string_view handle;
    if (commandPrefix == "GET USER ") {
      handle = WordAt(rest, 0);
      rest = RestAfter(rest, handle.size() + 1);
      if (handle.empty())
        return std::nullopt;
    }
    const std::string_view property = rest.substr(0, std::min(rest.find(' '), rest.size()));
    RequestMark* request = ActiveRequest(requests, property);
    if (request == nullptr || (!handle.empty() && handle != request->text1))
      return std::nullopt;
    return std::pair{std::string(property), request};
  }
  if (!refusal.commandWord.empty() && refusal.commandWord != commandWord)
    return std::nullopt;
  std::pair<std::string, RequestMark*> oldest{std::string(), nullptr};
  for (auto& [property, request] : requests) {
    if (request.active == 1 && (oldest.second == nullptr || request.order < oldest.second->order))
      oldest = {property, &request};
  }
  if (oldest.second == nullptr)
    return std::nullopt;
  return oldest;
}

std::string RefusalText(const CommandRefusal& refusal) {
  std::string text(refusal.code);
  text += ' ';
  text += refusal.text;
  return text;
}

constexpr std::string_view kProfile = "PROFILE ";
constexpr std::string_view kUser = "USER ";

}  // namespace

RuleResult OwnProfileValue(SkypeLink& link, std::string_view text) {
  if (!StartsWith(text, kProfile))
    return {};
  const std::string_view property = WordUpToEnd(text, kProfile.size());
  RequestMark* request = ActiveRequest(link.profileRequests, property);
  if (request == nullptr)
    return {};
  const ProfileField field = FieldOf(property, "LANGUAGES");
  if (field == nullptr)
    return {};
  link.ownProfile.*field = TrimmedOrNotSet(RestAfter(text, kProfile.size() + property.size() + 1));
  request->active = 0;
  return EventOf(skype_event::kOwnProfileValue).Value(property);
}

RuleResult OwnProfileSet(SkypeLink& link, std::string_view text) {
  if (!StartsWith(text, kProfile))
    return {};
  const std::string_view property = WordUpToEnd(text, kProfile.size());
  const auto it = link.profileUpdates.find(std::string(property));
  if (it != link.profileUpdates.end())
    it->second.active = 0;
  return EventOf(skype_event::kOwnProfileSet).Value(property);
}

RuleResult UserProperty(SkypeLink& link, std::string_view text) {
  if (!StartsWith(text, kUser) || link.userPropertyRequests.empty())
    return {};
  const std::string_view handle = WordAfter(text, kUser);
  const std::size_t propertyAt = kUser.size() + handle.size() + 1;
  const std::string_view property = WordUpToEnd(text, propertyAt);
  RequestMark* request = ActiveRequest(link.userPropertyRequests, property);
  // Only the user asked about: a late reply about the user viewed before, or a notice about
  // someone else, leaves the viewed profile alone.
  if (request == nullptr || handle != request->text1)
    return {};
  const ProfileField field = FieldOf(property, "LANGUAGE");
  if (field == nullptr)
    return {};
  link.viewedProfile.*field = TrimmedOrNotSet(RestAfter(text, propertyAt + property.size() + 1));
  request->active = 0;
  return EventOf(skype_event::kUserPropertyValue).Value(property);
}

RuleResult UserPropertyRefused(SkypeLink& link, const CommandRefusal& refusal) {
  const auto refused = RefusedRequest(link.userPropertyRequests, refusal, "GET USER ", "GET");
  if (!refused)
    return {};
  auto& [property, request] = *refused;
  const ProfileField field = FieldOf(property, "LANGUAGE");
  if (field == nullptr)
    return {};
  link.viewedProfile.*field = TrimmedOrNotSet({});
  request->active = 0;
  return EventOf(skype_event::kUserPropertyValue).Value(property);
}

RuleResult OwnProfileRefused(SkypeLink& link, const CommandRefusal& refusal) {
  const auto refused = RefusedRequest(link.profileRequests, refusal, "GET PROFILE ", "GET");
  if (!refused)
    return {};
  auto& [property, request] = *refused;
  const ProfileField field = FieldOf(property, "LANGUAGES");
  if (field == nullptr)
    return {};
  link.ownProfile.*field = TrimmedOrNotSet({});
  request->active = 0;
  request->text2 = RefusalText(refusal);
  return EventOf(skype_event::kOwnProfileRefused).Value(property);
}

RuleResult OwnProfileSetRefused(SkypeLink& link, const CommandRefusal& refusal) {
  const auto refused = RefusedRequest(link.profileUpdates, refusal, "SET PROFILE ", "SET");
  if (!refused)
    return {};
  auto& [property, request] = *refused;
  request->active = 0;
  request->text2 = RefusalText(refusal);
  return EventOf(skype_event::kOwnProfileSetRefused).Value(property);
}

}  // namespace parlino::reply_rules
