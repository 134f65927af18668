#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// The rules of the own profile form that need no window: the birth date check and the texts
// the fields show.
namespace parlino::profile_form {

inline constexpr std::string_view kYearError = "生年月日の年を正しく入力してください。";
inline constexpr std::string_view kMonthError = "生年月日の月を正しく入力してください。";
inline constexpr std::string_view kDayError = "生年月日の日を正しく入力してください。";

// The birth date of the three fields: error is empty when they may be sent, and value is then
// the BIRTHDAY to send, YYYYMMDD, or empty when the date is not given (a field showing the
// not-set text, an empty year, month or day). The year must be 1800 to 2100, the month 1 to 12,
// the day a day of that month (29 February only in leap years); each field holds digits only.
struct BirthDate {
  std::string_view error;
  std::string value;
};
BirthDate CheckBirthDate(std::string_view year, std::string_view month, std::string_view day);

// The three fields for Skype's BIRTHDAY value when it is eight digits; else not set.
struct BirthDateFields {
  bool set = false;
  std::string year, month, day;
};
BirthDateFields SplitBirthDate(std::string_view value);

// The message that Skype refused to set the given own-profile properties (Skype's names), which
// it names by the form's labels.
inline constexpr std::string_view kSetRefusedCaption = "エラー";
inline constexpr std::string_view kSetRefusedIntro =
    "Skypeがプロフィールの次の項目の設定を受け付けませんでした。\r\n";
inline constexpr std::string_view kSetRefusedCode = "(Error:PR002)";
std::string SetRefusedText(std::span<const std::string_view> properties);

// Whether two field texts are the same once line ends are alike (a rich edit reads "\r" back
// where "\r\n" or "\n" was put in).
bool SameFieldText(std::string_view a, std::string_view b);

}  // namespace parlino::profile_form
