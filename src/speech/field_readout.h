#pragma once

namespace parlino {

class Announcer;
class SystemServices;

// The field read-out of every window with rich edit fields. Called with each released key (and
// with kAccessKeyMovedFocus, platform/dialog.h); when Tab or an access key has moved the focus
// onto a rich edit, what is being said stops and the field's label, a full-width space and its
// text are spoken (an empty field: its label alone), as an answer to the user's key. The key goes
// on to the dialog's own handling either way.
void ReadOutFieldOnFocusKeyRelease(int releasedKey, SystemServices& system, Announcer& announcer);

}  // namespace parlino
