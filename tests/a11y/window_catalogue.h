#pragma once

#include <string>
#include <vector>

// Every window of the program (message boxes and the system's own dialogs aside): its dialog
// template, the name the manual gives it, and the keys it handles itself besides its access
// keys and accelerators. The manual's key list is made from this table and the windows' controls
// and menus; the static check and the live walk both go through it.
namespace parlino::a11y {

struct SpecialKey {
  std::string keys;    // as the manual writes them, "Shift+Ctrl+↑"
  std::string action;  // what they do, in the manual's words
};

struct CatalogueEntry {
  int templateId = 0;
  std::string title;  // the manual's name of the window
  std::vector<SpecialKey> specialKeys;
  // The keys the window takes with Alt itself (Alt+1 to Alt+0 in the chat window): no control
  // and no menu of the window may have one of them as its access key.
  std::string ownAltKeys{};
};

const std::vector<CatalogueEntry>& WindowCatalogue();
const CatalogueEntry* FindInCatalogue(int templateId);

}  // namespace parlino::a11y
