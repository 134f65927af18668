#pragma once

namespace parlino {

class SpeechLibrary;
class SystemServices;

// The Tab read-out of every window with rich edit fields. Called with each released key; when
// Tab has moved the focus onto a rich edit, what is being said stops and the field's label, a
// full-width space and its text are spoken (an empty field: its label alone). The key goes on to
// the dialog's own handling either way.
void ReadOutFieldOnTabRelease(int releasedKey, SystemServices& system, SpeechLibrary& speech);

}  // namespace parlino
