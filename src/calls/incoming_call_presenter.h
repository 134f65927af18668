#pragma once

#include "platform/window_handle.h"

namespace parlino {

// What the main window asks of the incoming call list when calls ring in or stop ringing.
class IncomingCallPresenter {
 public:
  virtual ~IncomingCallPresenter() = default;

  // A call rings in: refill the list when it is open, else show it (owned by owner) without
  // blocking the caller.
  virtual void Present(WindowHandle owner) = 0;
  // A ringing call changed while the list is open: rebuild its rows.
  virtual void Fill() = 0;
};

}  // namespace parlino
