/*
 * Lets the user see and change their own Skype profile. OnInit locks the inputs and asks the link
 * for each property; a timer then looks at the link's request marks until all are answered, and
 * FillForm shows the values and unlocks the form. FillForm also remembers the text it displayed
 * and the value behind it, so that Set can give back the kept value of a field the user left
 * alone, even where the form shows it shortened. Set checks the birth date before it sends
 * anything, and closes the window only when Skype refused none of the properties it sent.
 */
#include "contacts/profile_dlg.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "app/font_set.h"
#include "contacts/profile_form.h"
#include "platform/platform.h"
#include "resource.h"
#include "skype/skype_link.h"
#include "skype/skype_vocabulary.h"
#include "speech/field_readout.h"
#include "text/encoding.h"

namespace parlino {

namespace {

// Serves both as the close button's control id and as the result the window closes with.
constexpr int kClose = 2;
constexpr const char* kInputErrorCaption = "入力エラー";
// Stands in the homepage field when none is set, so the user can type on after it; Set turns it
// back into an empty value.
constexpr std::string_view kEmptyHomepage = "http://";

using Field = std::string UserInfo::*;

// The twelve properties in the order they are asked for and written back, with the controls
// that show each (a choice's buttons, the three birth date fields).
struct Property {
  std::string_view name;
  std::array<int, 3> controls;  // 0 where there are fewer
};
// Set looks up a value for each name here. A property added to this table also needs an entry in
// Set's values, or it would be written as an empty text.
constexpr std::array<Property, 12> kProperties{{
    {"FULLNAME", {IDC_PROFILE_FULLNAME}},
    {"SEX", {IDC_PROFILE_MALE, IDC_PROFILE_FEMALE, IDC_PROFILE_SEX_UNSET}},
    {"BIRTHDAY", {IDC_PROFILE_BIRTH_YEAR, IDC_PROFILE_BIRTH_MONTH, IDC_PROFILE_BIRTH_DAY}},
    {"COUNTRY", {IDC_PROFILE_JAPAN, IDC_PROFILE_COUNTRY_UNSET}},
    {"PROVINCE", {IDC_PROFILE_PROVINCE}},
    {"CITY", {IDC_PROFILE_CITY}},
    {"LANGUAGES", {IDC_PROFILE_JAPANESE, IDC_PROFILE_LANGUAGE_UNSET}},
    {"PHONE_HOME", {IDC_PROFILE_PHONE_HOME}},
    {"PHONE_OFFICE", {IDC_PROFILE_PHONE_OFFICE}},
    {"PHONE_MOBILE", {IDC_PROFILE_PHONE_MOBILE}},
    {"HOMEPAGE", {IDC_PROFILE_HOMEPAGE}},
    {"ABOUT", {IDC_PROFILE_ABOUT}},
}};

// The properties typed in a field of their own.
struct TextField {
  std::string_view property;
  Field field;
  int control;
  // Limits what can be typed and also cuts the stored text for display, so the text FillForm puts
  // in the field keeps to the same limit.
  int limit;  // characters
};
constexpr std::array<TextField, 8> kTextFields{{
    {"FULLNAME", &UserInfo::fullName, IDC_PROFILE_FULLNAME, 50},
    {"PROVINCE", &UserInfo::province, IDC_PROFILE_PROVINCE, 30},
    {"CITY", &UserInfo::city, IDC_PROFILE_CITY, 30},
    {"PHONE_HOME", &UserInfo::phoneHome, IDC_PROFILE_PHONE_HOME, 20},
    {"PHONE_OFFICE", &UserInfo::phoneOffice, IDC_PROFILE_PHONE_OFFICE, 20},
    {"PHONE_MOBILE", &UserInfo::phoneMobile, IDC_PROFILE_PHONE_MOBILE, 20},
    {"HOMEPAGE", &UserInfo::homepage, IDC_PROFILE_HOMEPAGE, 100},
    {"ABOUT", &UserInfo::about, IDC_PROFILE_ABOUT, 100},
}};

struct DateField {
  int control;
  int limit;
};
constexpr std::array<DateField, 3> kDateFields{
    {{IDC_PROFILE_BIRTH_YEAR, 4}, {IDC_PROFILE_BIRTH_MONTH, 2}, {IDC_PROFILE_BIRTH_DAY, 2}}};

// The eight text fields, three date fields and seven choice buttons, which are locked until the
// form is filled. A new input belongs here too, or it could be edited before its value arrived.
constexpr std::array<int, 18> kInputs = {
    IDC_PROFILE_FULLNAME,       IDC_PROFILE_MALE,       IDC_PROFILE_FEMALE,
    IDC_PROFILE_SEX_UNSET,      IDC_PROFILE_BIRTH_YEAR, IDC_PROFILE_BIRTH_MONTH,
    IDC_PROFILE_BIRTH_DAY,      IDC_PROFILE_JAPAN,      IDC_PROFILE_COUNTRY_UNSET,
    IDC_PROFILE_PROVINCE,       IDC_PROFILE_CITY,       IDC_PROFILE_JAPANESE,
    IDC_PROFILE_LANGUAGE_UNSET, IDC_PROFILE_PHONE_HOME, IDC_PROFILE_PHONE_OFFICE,
    IDC_PROFILE_PHONE_MOBILE,   IDC_PROFILE_HOMEPAGE,   IDC_PROFILE_ABOUT};

constexpr std::array<int, 16> kStaticTexts = {1103, 1090, 1091, 1092, 1093, 1107, 1108, 1094,
                                              1095, 1096, 1097, 1098, 1099, 1100, 1101, 1102};

// Each choice is keyed by its first button.
constexpr int kSexChoice = IDC_PROFILE_MALE;
constexpr int kCountryChoice = IDC_PROFILE_JAPAN;
constexpr int kLanguageChoice = IDC_PROFILE_JAPANESE;
constexpr std::array<int, 3> kSexButtons = {IDC_PROFILE_MALE, IDC_PROFILE_FEMALE,
                                            IDC_PROFILE_SEX_UNSET};
constexpr std::array<int, 2> kCountryButtons = {IDC_PROFILE_JAPAN, IDC_PROFILE_COUNTRY_UNSET};
constexpr std::array<int, 2> kLanguageButtons = {IDC_PROFILE_JAPANESE, IDC_PROFILE_LANGUAGE_UNSET};

// Skype's value as it is kept for writing back: empty when not set.
std::string ValueOf(const std::string& stored) {
  return stored == kNotSet ? std::string() : stored;
}

// The part before the first space: "jp japan" gives "jp". Without a space, find returns npos and
// the min takes the whole text. The result points into value, so it must not outlive the text it
// came from.
std::string_view FirstWord(std::string_view value) {
  return value.substr(0, std::min(value.find(' '), value.size()));
}

// Sets every button of the group, so the earlier choice is cleared along with the new one being
// checked.
template <std::size_t N>
void Choose(DialogSurface& surface, const std::array<int, N>& buttons, int chosen) {
  for (const int button : buttons)
    surface.SetCheck(button, button == chosen ? 1 : 0);
}

// The first checked button, or 0 when none is; Set's comparisons treat 0 like the "not set" button
// unless that leaves the choice unchanged.
template <std::size_t N>
int Chosen(const DialogSurface& surface, const std::array<int, N>& buttons) {
  for (const int button : buttons) {
    if (surface.Check(button) != 0)
      return button;
  }
  return 0;
}

}  // namespace

CProfileDlg::CProfileDlg(Platform& platform, SkypeLink& link, Announcer& announcer)
    : platform_(platform), announcer_(announcer), link_(link) {}

bool CProfileDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  // State of an earlier opening is dropped before the requests go out; a filled_ left true would
  // keep OnTimer from filling the form.
  filled_ = false;
  shown_.clear();
  original_.clear();
  chosen_.clear();
  connected_ = link_.skypeWindow != 0;
  for (const int id : kStaticTexts)
    surface.SetFont(id, font::kLabel);
  for (const TextField& field : kTextFields) {
    surface.SetFont(field.control, font::kField);
    surface.SetTextLimit(field.control, field.limit);
  }
  for (const DateField& field : kDateFields) {
    surface.SetFont(field.control, font::kField);
    surface.SetTextLimit(field.control, field.limit);
  }
  surface.SetFont(IDC_PROFILE_SET, font::kButton);
  surface.SetFont(kClose, font::kButton);
  EnableInputs(false);
  surface.Enable(IDC_PROFILE_SET, false);
  for (const Property& property : kProperties) {
    link_.RequestOwnProfile(property.name);
    // The member is tested, not the parameter: a reply handled inside the request can end the
    // window, and neither further requests nor the timer may follow then.
    if (surface_ == nullptr)
      return true;  // the window went while Skype answered
  }
  surface.StartTimer(kTimer, kTimerMs);
  return true;
}

void CProfileDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ == nullptr)
    return;
  switch (commandId) {
    case IDC_PROFILE_SET:
      Set();
      break;
    case kClose:
    case ID_DIALOG_CLOSE:
      surface_->Close(kClose);
      break;
    default:
      break;  // Enter (IDOK) does nothing
  }
}

bool CProfileDlg::OnKeyUp(int virtualKey) {
  if (surface_ != nullptr)
    ReadOutFieldOnFocusKeyRelease(virtualKey, platform_.system, announcer_);
  return false;
}

// The state is kept even without a window or before the fill, since FillForm reads connected_ when
// it decides about the set button. That button needs both a connection and a filled form.
void CProfileDlg::EnableSkypeFunctions(bool connected) {
  connected_ = connected;
  if (surface_ != nullptr)
    surface_->Enable(IDC_PROFILE_SET, connected && filled_);
}

// Answered: the reply to this opening's request has arrived (the link clears the request's mark).
bool CProfileDlg::AllAnswered() const {
  for (const Property& property : kProperties) {
    // A property without an entry counts as unanswered, so the form stays locked until every one
    // of the twelve has an entry that is no longer active. A refusal counts as an answer too.
    const auto it = link_.profileRequests.find(std::string(property.name));
    if (it == link_.profileRequests.end() || it->second.active != 0)
      return false;
  }
  return true;
}

// Skype refused to tell this property (one it does not know): it is shown as not set, cannot
// be changed and is never written back.
bool CProfileDlg::Refused(std::string_view property) const {
  const auto it = link_.profileRequests.find(std::string(property));
  return it != link_.profileRequests.end() && !it->second.text2.empty();
}

void CProfileDlg::OnTimer(int timerId) {
  // The filled_ test keeps a late tick from filling the form again over what the user has typed.
  if (surface_ == nullptr || timerId != kTimer || filled_ || !AllAnswered())
    return;
  surface_->StopTimer(kTimer);
  FillForm();
}

void CProfileDlg::EnableInputs(bool enabled) {
  for (const int id : kInputs)
    surface_->Enable(id, enabled);
}

void CProfileDlg::FillForm() {
  DialogSurface& surface = *surface_;
  const UserInfo& profile = link_.ownProfile;
  // Three maps serve Set: shown_ tells whether a field was edited, original_ holds what to write
  // back if it was not, and chosen_ does the work of shown_ for the button groups. A full name of
  // 60 characters is shown as its first 50, but original_ keeps all 60, so leaving the field alone
  // does not shorten the name.
  for (const TextField& field : kTextFields) {
    const std::string& stored = profile.*field.field;
    std::string shown =
        stored == kNotSet && field.control == IDC_PROFILE_HOMEPAGE && !Refused(field.property)
            ? std::string(kEmptyHomepage)
            : std::string(text::Utf8PrefixWithinUtf16Units(stored, field.limit));
    surface.SetText(field.control, shown);
    shown_[field.control] = std::move(shown);
    original_[field.control] = ValueOf(stored);
  }

  const profile_form::BirthDateFields date = profile_form::SplitBirthDate(profile.birthday);
  const std::array<std::string, 3> dateTexts =
      date.set ? std::array<std::string, 3>{date.year, date.month, date.day}
               : std::array<std::string, 3>{std::string(kNotSet), std::string(kNotSet),
                                            std::string(kNotSet)};
  for (std::size_t i = 0; i < kDateFields.size(); ++i) {
    surface.SetText(kDateFields[i].control, dateTexts[i]);
    shown_[kDateFields[i].control] = dateTexts[i];
  }
  // The date is one property in three fields, so its kept value is filed once, under the year
  // field.
  original_[IDC_PROFILE_BIRTH_YEAR] = date.set ? profile.birthday : std::string();

  // No original is kept for the sex: Set derives the word from the checked button alone.
  chosen_[kSexChoice] = profile.sex == "MALE"     ? IDC_PROFILE_MALE
                        : profile.sex == "FEMALE" ? IDC_PROFILE_FEMALE
                                                  : IDC_PROFILE_SEX_UNSET;
  chosen_[kCountryChoice] =
      FirstWord(profile.country) == "jp" ? IDC_PROFILE_JAPAN : IDC_PROFILE_COUNTRY_UNSET;
  // A country other than Japan is shown as not set, yet its code is kept: "us" comes back from Set
  // as "us" while the choice is unchanged. The std::string is built within this expression because
  // FirstWord points into the temporary that ValueOf returns.
  original_[kCountryChoice] = std::string(FirstWord(ValueOf(profile.country)));
  chosen_[kLanguageChoice] =
      profile.language == "ja" ? IDC_PROFILE_JAPANESE : IDC_PROFILE_LANGUAGE_UNSET;
  original_[kLanguageChoice] = ValueOf(profile.language);
  Choose(surface, kSexButtons, chosen_[kSexChoice]);
  Choose(surface, kCountryButtons, chosen_[kCountryChoice]);
  Choose(surface, kLanguageButtons, chosen_[kLanguageChoice]);

  filled_ = true;
  // All inputs are unlocked first and those of refused properties locked again after; the other
  // way round the refused ones would end up editable.
  EnableInputs(true);
  for (const Property& property : kProperties) {
    if (!Refused(property.name))
      continue;
    for (const int control : property.controls) {
      if (control != 0)
        surface.Enable(control, false);
    }
  }
  surface.Enable(IDC_PROFILE_SET, connected_);
}

void CProfileDlg::Set() {
  if (!filled_)
    return;
  DialogSurface& surface = *surface_;
  // Compares with the text FillForm displayed, not with the stored value, because a shortened text
  // or a placeholder differs from the stored value without any edit.
  const auto untouched = [&](int control, const std::string& text) {
    return profile_form::SameFieldText(text, shown_[control]);
  };

  const std::string year = surface.Text(IDC_PROFILE_BIRTH_YEAR);
  const std::string month = surface.Text(IDC_PROFILE_BIRTH_MONTH);
  const std::string day = surface.Text(IDC_PROFILE_BIRTH_DAY);
  std::string birthday;
  // The date is checked only when one of its three fields was edited. An untouched date goes back
  // as it was kept, so placeholders in the fields raise no input error.
  if (untouched(IDC_PROFILE_BIRTH_YEAR, year) && untouched(IDC_PROFILE_BIRTH_MONTH, month) &&
      untouched(IDC_PROFILE_BIRTH_DAY, day)) {
    birthday = original_[IDC_PROFILE_BIRTH_YEAR];
  } else {
    profile_form::BirthDate date = profile_form::CheckBirthDate(year, month, day);
    if (!date.error.empty()) {
      // Nothing has been sent at this point, so a wrong date leaves the whole profile as it was.
      surface.MessageBox(date.error, kInputErrorCaption, mb::kIconError);
      return;
    }
    birthday = std::move(date.value);
  }

  std::map<std::string_view, std::string> values;
  for (const TextField& field : kTextFields) {
    const std::string text = surface.Text(field.control);
    const std::string_view placeholder =
        field.control == IDC_PROFILE_HOMEPAGE ? kEmptyHomepage : kNotSet;
    values[field.property] = untouched(field.control, text) ? original_[field.control]
                             : text == placeholder          ? std::string()
                                                            : text;
  }
  const int sex = Chosen(surface, kSexButtons);
  values["SEX"] = sex == IDC_PROFILE_MALE     ? "MALE"
                  : sex == IDC_PROFILE_FEMALE ? "FEMALE"
                                              : "UNKNOWN";
  values["BIRTHDAY"] = birthday;
  const int country = Chosen(surface, kCountryButtons);
  // With "us" kept, the "not set" button is the one chosen at the fill. Leaving it gives "us", and
  // choosing Japan gives "jp". With "jp" kept, changing to "not set" gives an empty value, which
  // clears the country.
  values["COUNTRY"] = country == chosen_[kCountryChoice] ? original_[kCountryChoice]
                      : country == IDC_PROFILE_JAPAN     ? "jp"
                                                         : "";
  const int language = Chosen(surface, kLanguageButtons);
  values["LANGUAGES"] = language == chosen_[kLanguageChoice] ? original_[kLanguageChoice]
                        : language == IDC_PROFILE_JAPANESE   ? "ja"
                                                             : "";

  // Skype answers inside each send; the values were all taken from the form before the first.
  std::vector<std::string_view> sent;
  // Follows the table's order, not that of the map, which is sorted by name. From the first send
  // on, the local surface reference must not be used, as the window may go while Skype answers;
  // the code below goes through surface_ after testing it.
  for (const Property& property : kProperties) {
    if (Refused(property.name))
      continue;
    link_.SetOwnProfile(property.name, values[property.name]);
    sent.push_back(property.name);
  }
  if (surface_ == nullptr)
    return;
  // What Skype refused is told, and the form stays open with what the user typed.
  std::vector<std::string_view> refused;
  // Only properties sent just now are looked up, so those skipped above are not reported. A text
  // in text2 marks the update as refused.
  for (const std::string_view property : sent) {
    const auto update = link_.profileUpdates.find(std::string(property));
    if (update != link_.profileUpdates.end() && !update->second.text2.empty())
      refused.push_back(property);
  }
  if (!refused.empty()) {
    surface_->MessageBox(profile_form::SetRefusedText(refused), profile_form::kSetRefusedCaption,
                         mb::kIconError);
    return;
  }
  surface_->Close(mb::kIdOk);
}

}  // namespace parlino
