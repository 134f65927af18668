#pragma once

namespace parlino {

struct Platform;

// Tab released on a rich edit field: what was being said stops, and the field's label and text
// are spoken, joined by an ideographic space. Nothing is spoken for other controls or an empty
// field.
void ReadOutFocusedField(Platform& platform);

}  // namespace parlino
