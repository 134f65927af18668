/*
 * Does the text work behind the profile form: typed birth dates are checked and joined into eight
 * digits, stored ones are split again, and field texts are compared regardless of their line ends.
 * No state is kept and no window is touched; the caller shows the errors.
 */
#include "contacts/profile_form.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "skype/skype_vocabulary.h"
#include "text/encoding.h"

namespace parlino::profile_form {

namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The decimal value of a field of digits, or -1; the fields are at most four characters long,
// longer texts are out of every range anyway.
int FieldValue(std::string_view text) {
  // At most six digits keep the value at 999999 or below, so the int cannot overflow. "05" gives
  // 5; an empty text or "1a" gives -1.
  if (!AllDigits(text) || text.size() > 6)
    return -1;
  int value = 0;
  for (const char c : text)
    value = value * 10 + (c - '0');
  return value;
}

// month must be 1 to 12 because it indexes the table; CheckBirthDate tests it first. February has
// 29 days in 2000 but 28 in 1900.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// CR LF and a lone CR each become one LF: "a\r\nb" and "a\rb" both give "a\nb".
std::string NormalisedLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

// Checks year, month and day in that order, and the first empty or wrong one decides. A result
// with neither error nor value means not set: an empty year with month "13" gives that, while 1990
// with "13" gives the month error.
BirthDate CheckBirthDate(std::string_view year, std::string_view month, std::string_view day) {
  if (year == kNotSet || month == kNotSet || day == kNotSet || year.empty())
    return {};
  const int yearValue = FieldValue(year);
  if (yearValue < 1800 || yearValue > 2100)
    return {kYearError, {}};
  if (month.empty())
    return {};
  const int monthValue = FieldValue(month);
  if (monthValue < 1 || monthValue > 12)
    return {kMonthError, {}};
  if (day.empty())
    return {};
  const int dayValue = FieldValue(day);
  if (dayValue < 1 || dayValue > DaysInMonth(yearValue, monthValue))
    return {kDayError, {}};
  char value[32];
  // Pads with zeros to a fixed width: 1990, 1 and 5 give "19900105".
  std::snprintf(value, sizeof value, "%04d%02d%02d", yearValue, monthValue, dayValue);
  return {{}, value};
}

BirthDateFields SplitBirthDate(std::string_view value) {
  if (value.size() != 8 || !AllDigits(value))
    return {};
  return {true, std::string(value.substr(0, 4)), std::string(value.substr(4, 2)),
          std::string(value.substr(6, 2))};
}

std::string SetRefusedText(std::span<const std::string_view> properties) {
  static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
      {"FULLNAME", "Skype表示名"},  {"SEX", "性別"},
      {"BIRTHDAY", "生年月日"},     {"COUNTRY", "国"},
      {"PROVINCE", "都道府県"},     {"CITY", "市区町村"},
      {"LANGUAGES", "言語"},        {"PHONE_HOME", "自宅電話"},
      {"PHONE_OFFICE", "会社電話"}, {"PHONE_MOBILE", "携帯電話"},
      {"HOMEPAGE", "ホームページ"}, {"ABOUT", "自分について"},
  };
  std::string names;
  for (const std::string_view property : properties) {
    // A property missing from the table appears under its own name.
    std::string_view label = property;
    for (const auto& [name, text] : kLabels) {
      if (name == property)
        label = text;
    }
    if (!names.empty())
      names += "、";
    names += label;
  }
  return std::string(kSetRefusedIntro) + names + std::string(kSetRefusedCode);
}

bool SameFieldText(std::string_view a, std::string_view b) {
  return NormalisedLineEnds(a) == NormalisedLineEnds(b);
}

}  // namespace parlino::profile_form
