#pragma once

#include "platform/win32/windows_api.h"

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/dialog.h"
#include "platform/dialog_surface.h"
#include "platform/win32/font_set.h"

namespace parlino::win32 {

class Win32DialogHost;

// One dialog window, driven through the wide Win32 API. Every member may be called from any
// thread: calls from a thread other than the window's are carried out on the window's thread
// (a synchronous message), because timers, focus, closing and message boxes belong to the
// thread that owns the window. After the window is gone every member does nothing and reads
// give empty results.
class Win32DialogSurface : public DialogSurface {
 public:
  Win32DialogSurface(Win32DialogHost& host, Dialog& dialog, const FontSet& fonts,
                     HINSTANCE instance, bool modal);
  ~Win32DialogSurface() override;
  Win32DialogSurface(const Win32DialogSurface&) = delete;
  Win32DialogSurface& operator=(const Win32DialogSurface&) = delete;

  WindowHandle Handle() const override;

  void SetCaption(std::string_view text) override;
  std::string Caption() const override;
  void SetText(int controlId, std::string_view text) override;
  std::string Text(int controlId) const override;

  void Enable(int controlId, bool enabled) override;
  bool IsEnabled(int controlId) const override;
  void Show(int controlId, bool visible) override;
  void SetFocus(int controlId) override;
  int FocusedControl() const override;
  bool IsKeyHeld(int virtualKey) const override;
  void SetCheck(int controlId, int state) override;
  int Check(int controlId) const override;
  void SetFont(int controlId, int fontIndex) override;
  void SetBitmap(int controlId, int bitmapResourceId) override;
  void SetTextLimit(int controlId, int limit) override;
  void SetReadOnly(int controlId, bool readOnly) override;

  void EnableMenuItem(int commandId, bool enabled) override;
  bool IsMenuItemEnabled(int commandId) const override;
  void CheckMenuItem(int commandId, bool checked) override;
  bool IsMenuItemChecked(int commandId) const override;
  void SetPopupItems(int popupIndex, const std::vector<MenuCommand>& items) override;
  void CheckOwnerMenuItem(int commandId, bool checked) override;

  void ListAddColumn(int controlId, int column, std::string_view title, int width) override;
  void ListClear(int controlId) override;
  int ListAddRow(int controlId, const std::vector<std::string>& cells) override;
  void ListSetCell(int controlId, int row, int column, std::string_view text) override;
  std::string ListCell(int controlId, int row, int column) const override;
  int ListRowCount(int controlId) const override;
  int ListSelection(int controlId) const override;
  void ListSelect(int controlId, int row) override;
  void ListSetRows(int controlId, const std::vector<std::vector<std::string>>& rows) override;

  void ListBoxClear(int controlId) override;
  int ListBoxAdd(int controlId, std::string_view text) override;
  std::string ListBoxText(int controlId, int row) const override;
  int ListBoxCount(int controlId) const override;
  int ListBoxSelection(int controlId) const override;
  void ListBoxSelect(int controlId, int row) override;
  void ListBoxInsert(int controlId, int index, std::string_view text) override;
  void ListBoxDelete(int controlId, int row) override;
  void HoldListBoxDrawing(int controlId, bool held) override;
  void ListBoxSetHorizontalExtent(int controlId, int pixels) override;
  int ListBoxSetRows(int controlId, const std::vector<std::string>& rows) override;
  int TextWidth(int controlId, std::string_view text) const override;

  void SetProgress(int controlId, int position, int maximum) override;

  void StartTimer(int timerId, unsigned periodMs) override;
  void StopTimer(int timerId) override;
  void PostToSelf(unsigned message) override;
  bool RegisterHotKey(int id, unsigned modifiers, int virtualKey) override;
  void UnregisterHotKey(int id) override;

  int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override;

  void ShowWindow(ShowMode mode) override;
  bool IsMinimized() const override;
  void BringToFront() override;
  void AppendSystemMenuItem(int commandId, std::string_view text) override;
  void Repaint() override;
  void Close(int result) override;

  // For the dialog host and the window procedure.
  Dialog& Owner() const { return dialog_; }
  Win32DialogHost& Host() const { return host_; }
  HWND Hwnd() const { return hwnd_.load(); }
  void Attach(HWND hwnd) { hwnd_.store(hwnd); }
  void Detach();  // the window is gone; frees the pictures it showed
  // As the window goes (WM_DESTROY, its controls still there): frees the pictures its template
  // made the picture controls load, which the controls themselves do not free under Wine.
  void ReleaseTemplatePictures();
  void BeginInit() { initialising_ = true; }
  void EndInit(bool accepted);
  bool InitAccepted() const { return initAccepted_; }
  bool FocusSetDuringInit() const { return focusSetDuringInit_; }
  bool CloseRequested() const { return closeRequested_.load(); }
  int Result() const { return result_.load(); }

  // The private message that runs a std::function<void()> (lParam) on the window's thread.
  static constexpr UINT kRunOnWindowThread = WM_USER + 0x7A0;

 private:
  // Runs call(hwnd) on the window's thread; a default result when there is no window.
  template <typename Call>
  auto OnWindowThread(Call&& call) const -> std::invoke_result_t<Call, HWND>;
  // The same for a row index, with none (-1) when there is no window.
  template <typename Call>
  int RowOnWindowThread(Call&& call) const {
    std::optional<int> row =
        OnWindowThread([&](HWND hwnd) -> std::optional<int> { return call(hwnd); });
    return row.value_or(-1);
  }
  HWND Item(HWND hwnd, int controlId) const { return ::GetDlgItem(hwnd, controlId); }

  Win32DialogHost& host_;
  Dialog& dialog_;
  const FontSet& fonts_;
  HINSTANCE instance_;
  const bool modal_;
  std::atomic<HWND> hwnd_{nullptr};
  std::atomic<bool> closeRequested_{false};
  std::atomic<int> result_{-1};
  bool initialising_ = false;
  bool initAccepted_ = false;
  bool focusSetDuringInit_ = false;
  std::map<int, HBITMAP> bitmaps_;  // pictures set by SetBitmap, freed when replaced or at the end
};

}  // namespace parlino::win32
