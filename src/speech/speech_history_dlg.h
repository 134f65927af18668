#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "speech/announcer.h"

namespace parlino {

struct Platform;

// "読み上げ履歴" (dialog 3101): what the announcer spoke, newest first, one announcement a row
// ("HH:MM:SS text") in a list box that a screen reader reads row by row. The rows are what was
// spoken when the window opened. Ctrl+C copies the chosen row, or every row when none is chosen;
// "すべてコピー(&C)" copies every row; what was copied is said. Escape closes.
class CSpeechHistoryDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 3101;
  static constexpr const char* kCopiedRow = "選んだ行をコピーしました";
  // "すべての行（N行）をコピーしました"
  static constexpr const char* kCopiedAllBefore = "すべての行（";
  static constexpr const char* kCopiedAllAfter = "行）をコピーしました";
  static std::string CopiedAllText(std::size_t rows);
  static constexpr const char* kNothingToCopy = "読み上げ履歴はありません";
  static constexpr const char* kCopyFailed = "コピーできませんでした";

  // One row of the list: the time and the text on one line (line breaks become blanks).
  static std::string RowText(const SpokenAnnouncement& spoken);

  CSpeechHistoryDlg(Platform& platform, Announcer& announcer);
  CSpeechHistoryDlg(const CSpeechHistoryDlg&) = delete;
  CSpeechHistoryDlg& operator=(const CSpeechHistoryDlg&) = delete;

  int TemplateId() const override { return kTemplateId; }
  bool OnInit(DialogSurface& surface) override;
  void OnDestroy() override { surface_ = nullptr; }
  void OnCommand(int commandId, bool fromMenu) override;
  bool OnKeyDown(int virtualKey) override;

 private:
  // Copies the chosen row, or every row when none is chosen or all is true, and says which.
  void Copy(bool all);

  Platform& platform_;
  Announcer& announcer_;
  DialogSurface* surface_ = nullptr;
  std::vector<std::string> rows_;
};

}  // namespace parlino
