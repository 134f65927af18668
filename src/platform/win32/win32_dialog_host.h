#pragma once

#include "platform/win32/windows_api.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dialog_host.h"
#include "platform/win32/font_set.h"
#include "platform/win32/win32_dialog_surface.h"

namespace parlino::win32 {

// Creates dialog windows from their templates and forwards what happens to them to their
// Dialog objects. Modal dialogs run in a message loop of the host's own, which hands key-down
// and key-up to Dialog::OnKeyDown / OnKeyUp before the dialog manager sees them. RunModal works
// on any thread; every other member may be called from any thread too.
class Win32DialogHost : public DialogHost {
 public:
  explicit Win32DialogHost(HINSTANCE instance);
  ~Win32DialogHost() override;

  // -1 when the window could not be created or the thread's message loop was asked to quit.
  int RunModal(Dialog& dialog, WindowHandle owner) override;
  bool CreateModeless(Dialog& dialog, WindowHandle owner, bool visible) override;
  bool WindowExists(const Dialog& dialog) const override;
  DialogSurface* SurfaceOf(const Dialog& dialog) override;

  const FontSet& Fonts() const { return fonts_; }
  HINSTANCE Instance() const { return instance_; }
  // Whether the dialogs answer kCaptionExtentQuery (caption_extent_query.h).
  bool AnswersCaptionExtents() const { return answersCaptionExtents_; }

  // Called by the window procedure when a dialog's window has gone.
  void Forget(Win32DialogSurface& surface);

 private:
  std::shared_ptr<Win32DialogSurface> Open(Dialog& dialog, bool modal);
  HWND Create(Win32DialogSurface& surface, HWND owner);
  // Key handling of one message of a message loop; true when the message was taken.
  static bool PreTranslate(MSG& message);
  // Releases the closed surfaces; called where no code can still hold one (see closed_).
  void ReleaseClosed();

  HINSTANCE instance_;
  DWORD thread_;  // the thread that made the host: the user-interface thread
  bool answersCaptionExtents_;
  FontSet fonts_;
  mutable std::mutex mutex_;
  std::map<const Dialog*, std::shared_ptr<Win32DialogSurface>> open_;
  // Surfaces whose windows have gone stay allocated (their members then do nothing) until the
  // user-interface thread is back at the top of its outermost message loop, the main window's.
  // Then no handler of that thread runs, so none holds a surface; the only other thread, the
  // incoming call list's, holds its own surface through its RunModal until it returns. A pointer
  // handed out by SurfaceOf or a window's own data therefore never dangles, and the number kept
  // stays at what closes within one message.
  std::vector<std::shared_ptr<Win32DialogSurface>> closed_;
};

}  // namespace parlino::win32
