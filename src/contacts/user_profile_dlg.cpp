/*
 * Shows one Skype user's profile in seven read-only fields, six of them filled from answers the
 * link collects in its viewedProfile. Opening the window empties that shared profile, then sends
 * one request per table row; an empty string there means not answered yet. If the answers are
 * complete after the last send, the fields are filled at once, otherwise a timer looks again each
 * second. Closing the window empties the profile again. The owner must set the user name before
 * each opening, because the caption, the requests and the Skype name field come from it.
 */
#include "contacts/user_profile_dlg.h"

#include <array>
#include <string_view>

#include "app/font_set.h"
#include "platform/platform.h"
#include "resource.h"
#include "skype/skype_link.h"
#include "skype/skype_vocabulary.h"
#include "speech/field_readout.h"
#include "text/encoding.h"

namespace parlino {

namespace {

// The properties asked for, in the order they are asked, where the link keeps each answer and
// the field that shows it.
struct ProfileProperty {
  std::string_view name;
  // Pointing at the member lets the same table drive the clearing, the completeness check and the
  // display.
  std::string UserInfo::*answer;
  int field;
};
constexpr std::array<ProfileProperty, 6> kProperties{{
    {"FULLNAME", &UserInfo::fullName, IDC_USER_PROFILE_FULLNAME},
    {"SEX", &UserInfo::sex, IDC_USER_PROFILE_SEX},
    {"LANGUAGE", &UserInfo::language, IDC_USER_PROFILE_LANGUAGE},
    {"COUNTRY", &UserInfo::country, IDC_USER_PROFILE_COUNTRY},
    {"HOMEPAGE", &UserInfo::homepage, IDC_USER_PROFILE_HOMEPAGE},
    {"ABOUT", &UserInfo::about, IDC_USER_PROFILE_ABOUT},
}};

constexpr int kLabels[] = {
    IDC_USER_PROFILE_FULLNAME_LABEL, IDC_USER_PROFILE_HANDLE_LABEL,
    IDC_USER_PROFILE_SEX_LABEL,      IDC_USER_PROFILE_LANGUAGE_LABEL,
    IDC_USER_PROFILE_COUNTRY_LABEL,  IDC_USER_PROFILE_HOMEPAGE_LABEL,
    IDC_USER_PROFILE_ABOUT_LABEL,
};
// One more than kProperties: the Skype name is not requested, but still needs a font and a limit.
constexpr int kFields[] = {
    IDC_USER_PROFILE_FULLNAME, IDC_USER_PROFILE_HANDLE,  IDC_USER_PROFILE_SEX,
    IDC_USER_PROFILE_LANGUAGE, IDC_USER_PROFILE_COUNTRY, IDC_USER_PROFILE_HOMEPAGE,
    IDC_USER_PROFILE_ABOUT,
};

constexpr int kEnter = 1;  // IDOK: Enter where no button takes it; does nothing here

std::size_t LimitOf(int field) {
  return field == IDC_USER_PROFILE_ABOUT ? CUserProfileDlg::kCommentLimit
                                         : CUserProfileDlg::kLineLimit;
}

// Anything but the two known words, the not-set placeholder included, is shown as not set.
std::string_view SexWord(std::string_view sex) {
  if (sex == "MALE")
    return "男性";
  if (sex == "FEMALE")
    return "女性";
  return kNotSet;
}

}  // namespace

CUserProfileDlg::CUserProfileDlg(Platform& platform, SkypeLink& link, Announcer& announcer)
    : platform_(platform), announcer_(announcer), link_(link) {}

bool CUserProfileDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  for (int label : kLabels)
    surface.SetFont(label, font::kLabel);
  for (int field : kFields) {
    surface.SetFont(field, font::kField);
    surface.SetTextLimit(field, static_cast<int>(LimitOf(field)));
  }
  surface.SetFont(mb::kIdCancel, font::kButton);
  surface.SetCaption("Parlino - " + userName_ + "のプロフィール");

  // Must come before the sends: an answer can arrive inside a send, and clearing later would erase
  // it.
  ForgetProfile();
  // Skype may answer, or end the window, inside each send.
  const std::string user = userName_;
  for (const ProfileProperty& property : kProperties) {
    link_.RequestUserProperty(user, property.name);
    // OnDestroy has run inside the send, so the surface must not be touched again and no timer
    // started.
    if (surface_ == nullptr)
      return true;
  }
  if (ProfileAnswered())
    ShowProfile();
  else
    surface.StartTimer(kAnswerTimer, kAnswerTimerMs);
  return true;
}

void CUserProfileDlg::OnDestroy() {
  ForgetProfile();
  surface_ = nullptr;
}

void CUserProfileDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ == nullptr)
    return;
  switch (commandId) {
    case mb::kIdCancel:
    case ID_DIALOG_CLOSE:
      surface_->Close(mb::kIdCancel);
      break;
    case kEnter:
    default:
      break;
  }
}

void CUserProfileDlg::OnTimer(int timerId) {
  // One missing answer keeps the timer running and the fields unfilled; there is no partial
  // display.
  if (surface_ == nullptr || timerId != kAnswerTimer || !ProfileAnswered())
    return;
  surface_->StopTimer(kAnswerTimer);
  ShowProfile();
}

bool CUserProfileDlg::OnKeyUp(int virtualKey) {
  if (surface_ != nullptr)
    ReadOutFieldOnFocusKeyRelease(virtualKey, platform_.system, announcer_);
  return false;
}

// Every answer is a value or the placeholder for a value that is not set, never empty.
bool CUserProfileDlg::ProfileAnswered() const {
  for (const ProfileProperty& property : kProperties) {
    if ((link_.viewedProfile.*property.answer).empty())
      return false;
  }
  return true;
}

void CUserProfileDlg::ShowProfile() {
  auto show = [&](int field, std::string_view value) {
    // The cut counts UTF-16 units, not UTF-8 bytes: a home page of 300 ASCII letters shows its
    // first 256.
    surface_->SetText(field, text::Utf8PrefixWithinUtf16Units(value, LimitOf(field)));
  };
  const UserInfo& profile = link_.viewedProfile;
  for (const ProfileProperty& property : kProperties) {
    const std::string& value = profile.*property.answer;
    show(property.field, property.field == IDC_USER_PROFILE_SEX ? SexWord(value) : value);
  }
  // The name asked for, whatever Skype answered.
  show(IDC_USER_PROFILE_HANDLE, userName_);
}

void CUserProfileDlg::ForgetProfile() {
  for (const ProfileProperty& property : kProperties) {
    link_.viewedProfile.*property.answer = std::string();
    // Uses find, so a property without a request gets no new entry; an existing entry stays in the
    // map, only marked inactive.
    const auto request = link_.userPropertyRequests.find(std::string(property.name));
    if (request != link_.userPropertyRequests.end())
      request->second.active = 0;
  }
}

}  // namespace parlino
