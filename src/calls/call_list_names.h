#pragma once

#include <string>
#include <vector>

namespace parlino {

class DialogSurface;
struct AppSettings;
class SkypeLink;

// The name rules the call lists share with the contact lists: the text that stands for a
// contact, and the byte-order sort of Skype names.

// With viewMode 1: "Skype通話音声テスト" for "echo123", else the contact's full name when it has
// one; otherwise, and with viewMode not 1, the Skype name itself. Names and texts are UTF-8.
std::string CallListName(const SkypeLink& link, const std::string& name, int viewMode);

// Sorts names in place in plain byte order (unsigned bytes, no case folding), ascending or
// descending.
void SortByteOrder(std::vector<std::string>& names, bool ascending);

// Menu command 32803 of a call list: flips its check mark, stores the option and mirrors the
// mark in the owner's menu (the main window's). The caller refills its list.
void ToggleUseDisplayNames(DialogSurface& surface, AppSettings& settings);

}  // namespace parlino
