/*
 * Carries settings into check boxes and back: opening fills the boxes from the current settings,
 * and saving reads them into a fresh copy, gives the choices to the announcer, writes the file and
 * closes. In between, lastKind_ follows the focus and the boxes' commands, so that the listen
 * button can speak the example of the kind the user was on. surface_ is set only from OnInit to
 * OnDestroy, so handlers test it first.
 */
#include "speech/speech_settings_dlg.h"

#include <utility>

#include "platform/platform.h"
#include "resource.h"

namespace parlino {

namespace {

constexpr int kEnter = 1;  // IDOK: Enter where no button takes it; saves nothing

}  // namespace

// The kind's number is also its index in kKindKeys, so both must keep the same order: kind 0 gets
// "(&A)" after its caption and kind 6 gets "(&H)", as G is not among the keys.
std::string CSpeechSettingsDlg::KindCaption(AnnouncementKind kind) {
  return std::string(KindInfo(kind).caption) + "(&" + kKindKeys[static_cast<std::size_t>(kind)] +
         ")";
}

int CSpeechSettingsDlg::KindControl(AnnouncementKind kind) {
  return IDC_SPEECH_KIND_FIRST + static_cast<int>(kind);
}

CSpeechSettingsDlg::CSpeechSettingsDlg(Platform& platform, Announcer& announcer,
                                       const SpeechSettings& current, std::string path)
    : platform_(platform), announcer_(announcer), current_(current), path_(std::move(path)) {}

bool CSpeechSettingsDlg::OnInit(DialogSurface& surface) {
  surface_ = &surface;
  chosen_ = current_;
  for (const AnnouncementKindInfo& info : kAnnouncementKinds) {
    surface.SetText(KindControl(info.kind), KindCaption(info.kind));
    surface.SetCheck(KindControl(info.kind), current_.choices.IsSpoken(info.kind) ? 1 : 0);
  }
  surface.SetCheck(IDC_SPEECH_MARKED_ONLY, current_.choices.presenceMarkedOnly ? 1 : 0);
  surface.SetCheck(IDC_SPEECH_HIDE_WHEN_LOCKED, current_.choices.bodiesHiddenWhenLocked ? 1 : 0);
  surface.SetCheck(IDC_SPEECH_GLOBAL_KEYS, current_.globalHotKeys ? 1 : 0);
  surface.SetCheck(IDC_SPEECH_WINDOWS_SPEECH, current_.windowsSpeech ? 1 : 0);
  lastKind_ = AnnouncementKind::CallState;
  surface.SetFocus(KindControl(lastKind_));
  return true;
}

// Leaves kind untouched and returns false when the focus is outside the kinds' boxes. OnKeyUp and
// SpeakExample depend on this: they pass lastKind_ itself, which so keeps the earlier kind while a
// button has the focus.
bool CSpeechSettingsDlg::FocusedKind(AnnouncementKind& kind) const {
  const int focused = surface_->FocusedControl();
  if (focused < IDC_SPEECH_KIND_FIRST || focused > IDC_SPEECH_KIND_LAST)
    return false;
  kind = static_cast<AnnouncementKind>(focused - IDC_SPEECH_KIND_FIRST);
  return true;
}

void CSpeechSettingsDlg::OnCommand(int commandId, bool /*fromMenu*/) {
  if (surface_ == nullptr)
    return;
  // A command from a kind's box only records the kind; its check mark is not read until Save.
  if (commandId >= IDC_SPEECH_KIND_FIRST && commandId <= IDC_SPEECH_KIND_LAST) {
    lastKind_ = static_cast<AnnouncementKind>(commandId - IDC_SPEECH_KIND_FIRST);
    return;
  }
  switch (commandId) {
    case IDC_SPEECH_LISTEN:
      SpeakExample();
      break;
    case IDC_SPEECH_SAVE:
      Save();
      break;
    case mb::kIdCancel:
      surface_->Close(mb::kIdCancel);
      break;
    case kEnter:
    default:
      break;
  }
}

// The focus moves by keys: the kind the user was last on is what the button speaks.
bool CSpeechSettingsDlg::OnKeyUp(int /*virtualKey*/) {
  if (surface_ != nullptr)
    FocusedKind(lastKind_);
  return false;
}

// Alt+P on a kind's box speaks that kind's example and leaves the focus where it is.
bool CSpeechSettingsDlg::OnSysKeyDown(int virtualKey) {
  AnnouncementKind kind{};
  if (surface_ == nullptr || virtualKey != 'P' || !FocusedKind(kind))
    return false;
  lastKind_ = kind;
  announcer_.SpeakExample(kind);
  return true;
}

void CSpeechSettingsDlg::SpeakExample() {
  FocusedKind(lastKind_);
  announcer_.SpeakExample(lastKind_);
}

// The choices are used for the rest of the run even when the file cannot be written.
void CSpeechSettingsDlg::Save() {
  // Starting from a copy keeps the values of settings that have no box here.
  SpeechSettings chosen = current_;
  for (const AnnouncementKindInfo& info : kAnnouncementKinds)
    chosen.choices.spoken[static_cast<std::size_t>(info.kind)] =
        surface_->Check(KindControl(info.kind)) == 1;
  chosen.choices.presenceMarkedOnly = surface_->Check(IDC_SPEECH_MARKED_ONLY) == 1;
  chosen.choices.bodiesHiddenWhenLocked = surface_->Check(IDC_SPEECH_HIDE_WHEN_LOCKED) == 1;
  chosen.globalHotKeys = surface_->Check(IDC_SPEECH_GLOBAL_KEYS) == 1;
  chosen.windowsSpeech = surface_->Check(IDC_SPEECH_WINDOWS_SPEECH) == 1;
  chosen_ = chosen;
  announcer_.SetChoices(chosen.choices);
  if (!SaveSpeechSettings(chosen, platform_.system, path_)) {
    surface_->MessageBox(kSaveFailedText, kSaveFailedCaption, mb::kIconError);
    // OnDestroy may have cleared surface_ while the message was open, so it is tested again before
    // Close.
    if (surface_ == nullptr)
      return;
  }
  surface_->Close(mb::kIdOk);
}

}  // namespace parlino
