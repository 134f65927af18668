/*
 * Scans the runtime caption table and appends the captions listed for this template to the
 * controls with matching ids, leaving each control's own text untouched.
 */
#include "runtime_captions.h"

#include "control_captions.h"

namespace parlino::a11y {

void AddRuntimeCaptions(int templateId, WindowDescription& window) {
  for (const captions::RuntimeCaption& runtime : captions::kRuntimeCaptions) {
    if (runtime.dialogId != templateId)
      continue;
    for (ControlDescription& control : window.controls)
      if (control.id == runtime.controlId)
        control.otherCaptions.emplace_back(runtime.caption);
  }
}

}  // namespace parlino::a11y
