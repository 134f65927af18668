#pragma once

namespace parlino {

class Announcer;
class SystemServices;

// The Tab read-out of every window with rich edit fields. Called with each released key; when
// Tab has moved the focus onto a rich edit, what is being said stops and the field's label, a
// full-width space and its text are spoken (an empty field: its label alone), as an answer to the
// user's key. The key goes on to the dialog's own handling either way.
void ReadOutFieldOnTabRelease(int releasedKey, SystemServices& system, Announcer& announcer);

}  // namespace parlino
