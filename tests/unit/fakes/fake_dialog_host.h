#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "fakes/fake_dialog_surface.h"
#include "platform/dialog_host.h"

namespace parlino::testing {

// Runs dialogs against fake surfaces. A modal dialog is initialised, then handed to onModal
// (which plays the user: presses buttons, reads fields) and destroyed; its result is what it
// closed with, or what onModal returned when it did not close itself.
class FakeDialogHost : public DialogHost {
 public:
  int RunModal(Dialog& dialog, WindowHandle owner) override {
    if (open_.count(&dialog) != 0)
      return -1;  // as the real host: one window per dialog
    modalRuns.push_back({&dialog, owner});
    auto& surface = Open(dialog);
    surface.owner = OwnerSurface(owner);
    int result = mb::kIdCancel;
    if (dialog.OnInit(surface) && !surface.closed && onModal)
      result = onModal(dialog, surface);
    if (surface.closed)
      result = surface.closeResult;
    dialog.OnDestroy();
    open_.erase(&dialog);
    return result;
  }
  bool CreateModeless(Dialog& dialog, WindowHandle owner, bool /*visible*/) override {
    auto& surface = Open(dialog);
    surface.owner = OwnerSurface(owner);
    if (!dialog.OnInit(surface) || surface.closed) {
      dialog.OnDestroy();
      open_.erase(&dialog);
      return false;
    }
    return true;
  }
  bool WindowExists(const Dialog& dialog) const override { return open_.count(&dialog) != 0; }
  DialogSurface* SurfaceOf(const Dialog& dialog) override { return FakeSurfaceOf(dialog); }

  FakeDialogSurface* FakeSurfaceOf(const Dialog& dialog) {
    auto it = open_.find(&dialog);
    return it == open_.end() ? nullptr : it->second.get();
  }
  // Ends a modeless dialog's window as the user closing it would.
  void Destroy(Dialog& dialog) {
    if (open_.count(&dialog) == 0)
      return;
    dialog.OnDestroy();
    open_.erase(&dialog);
  }

  struct ModalRun {
    Dialog* dialog;
    WindowHandle owner;
  };
  std::vector<ModalRun> modalRuns;
  std::function<int(Dialog&, FakeDialogSurface&)> onModal;
  // Windows that dialogs may name as their owner, by handle (the main window's surface).
  std::map<WindowHandle, DialogSurface*> ownerSurfaces;

 private:
  DialogSurface* OwnerSurface(WindowHandle owner) {
    auto it = ownerSurfaces.find(owner);
    if (it != ownerSurfaces.end())
      return it->second;
    for (auto& [dialog, surface] : open_) {
      if (surface->Handle() == owner)
        return surface.get();
    }
    return nullptr;
  }
  FakeDialogSurface& Open(const Dialog& dialog) {
    auto surface = std::make_unique<FakeDialogSurface>(nextHandle_++);
    auto& ref = *surface;
    open_[&dialog] = std::move(surface);
    return ref;
  }
  std::map<const Dialog*, std::unique_ptr<FakeDialogSurface>> open_;
  WindowHandle nextHandle_ = 0x2000;
};

}  // namespace parlino::testing
