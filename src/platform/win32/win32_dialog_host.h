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

  // Called by the window procedure when a dialog's window has gone.
  void Forget(Win32DialogSurface& surface);

 private:
  std::shared_ptr<Win32DialogSurface> Open(Dialog& dialog, bool modal);
  HWND Create(Win32DialogSurface& surface, HWND owner);
  // Key handling of one message of a message loop; true when the message was taken.
  static bool PreTranslate(MSG& message);

  HINSTANCE instance_;
  FontSet fonts_;
  mutable std::mutex mutex_;
  std::map<const Dialog*, std::shared_ptr<Win32DialogSurface>> open_;
  // Surfaces whose windows have gone stay allocated until the host goes, so that a pointer
  // returned by SurfaceOf on another thread never dangles; their members then do nothing.
  std::vector<std::shared_ptr<Win32DialogSurface>> closed_;
};

}  // namespace parlino::win32
