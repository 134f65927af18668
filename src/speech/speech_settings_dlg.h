#pragma once

#include <array>
#include <string>

#include "app/speech_settings.h"
#include "platform/dialog.h"
#include "speech/announcer.h"

namespace parlino {

struct Platform;

// "読み上げ設定" (dialog 3100): a check box per kind of announcement, the choice of presence
// announcements only for marked contacts, the keys that work from any program and Windows' own
// speech. "試聴(&P)" speaks the example of the kind whose box has the focus (of the kind last
// focused when the button itself has it). OK stores the choices in the settings, writes them to
// "Parlino.ini" at once and hands them to the announcer; Cancel and Escape leave all as it was.
// Enter alone saves nothing.
class CSpeechSettingsDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 3100;
  // The access key of each kind's box, in the order of the kinds.
  static constexpr std::array<char, kAnnouncementKindCount> kKindKeys = {
      'A', 'B', 'C', 'D', 'E', 'F', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O'};
  static constexpr const char* kSaveFailedText =
      "読み上げ設定を保存できませんでした。Parlino.ini に書き込めるか確認してください。"
      "設定は Parlino を終了するまで使われます。";
  static constexpr const char* kSaveFailedCaption = "エラー";

  // The caption of kind's box: the kind's caption and its access key.
  static std::string KindCaption(AnnouncementKind kind);
  // The box of kind.
  static int KindControl(AnnouncementKind kind);

  // settings: the program's speech settings, changed by OK; path: the settings file.
  CSpeechSettingsDlg(Platform& platform, Announcer& announcer, SpeechSettings& settings,
                     std::string path);
  CSpeechSettingsDlg(const CSpeechSettingsDlg&) = delete;
  CSpeechSettingsDlg& operator=(const CSpeechSettingsDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override { surface_ = nullptr; }
  void OnCommand(int commandId, bool fromMenu) override;
  bool OnKeyUp(int virtualKey) override;
  bool OnSysKeyDown(int virtualKey) override;

 private:
  // The kind whose box has the focus, if any.
  bool FocusedKind(AnnouncementKind& kind) const;
  void SpeakExample();
  void Save();

  Platform& platform_;
  Announcer& announcer_;
  SpeechSettings& settings_;
  std::string path_;
  DialogSurface* surface_ = nullptr;
  AnnouncementKind lastKind_ = AnnouncementKind::CallState;
};

}  // namespace parlino
