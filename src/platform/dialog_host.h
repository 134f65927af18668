#pragma once

#include "platform/dialog.h"
#include "platform/window_handle.h"

namespace parlino {

// Creates windows for Dialog objects from their resource templates.
class DialogHost {
 public:
  virtual ~DialogHost() = default;

  // Shows the dialog modally (a nested message loop) and returns the result it closed with;
  // -1 when its window could not be created, or when the dialog has a window already (that
  // window is brought forward: a dialog object never shows two).
  virtual int RunModal(Dialog& dialog, WindowHandle owner) = 0;

  // Creates the dialog's window modelessly; false when it could not be created.
  virtual bool CreateModeless(Dialog& dialog, WindowHandle owner, bool visible) = 0;

  // Whether the dialog currently has a window.
  virtual bool WindowExists(const Dialog& dialog) const = 0;

  // The dialog's surface while its window exists, else nullptr.
  virtual DialogSurface* SurfaceOf(const Dialog& dialog) = 0;
};

}  // namespace parlino
