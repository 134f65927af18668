#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "window_rules.h"

// The dialog templates, menus and accelerator tables of a resource script (resources/parlino.rc
// with the ids of resource.h), read as text into window descriptions, so that the rules check
// every template natively, also one whose window is not wired into the live walk yet.
namespace parlino::a11y {

struct DialogTemplate {
  std::string name;  // the id's name, "IDD_MAIN"
  int id = 0;
  std::string caption;
  int menuId = 0;  // 0: no menu
  // Controls in template order. A template describes every state its window goes through, so
  // a control disabled at start counts as enabled; tab positions are those of the styles.
  WindowDescription window;
};

struct ResourceScript {
  std::vector<DialogTemplate> dialogs;  // in script order
  std::map<int, std::vector<MenuItemDescription>> menus;
  std::map<int, std::string> menuNames;
  // What the script could not read (an unknown style name, a statement out of place): the
  // rules must not run on a guess.
  std::vector<std::string> problems;
};

// ids: the script's #define names with their values (numbers only).
std::map<std::string, int> ReadResourceIds(std::string_view header);
// Texts that the header defines as strings, such as RICHEDIT_FIELD_CLASS.
std::map<std::string, std::string> ReadResourceStrings(std::string_view header);

ResourceScript ReadResourceScript(std::string_view script, std::string_view header);

// A dialog's description with its menu bar and the captions the program gives its controls
// while it runs attached, named "dialog <id>".
WindowDescription DialogWindow(const ResourceScript& script, const DialogTemplate& dialog);
// Menus that no dialog shows in its menu bar (context menus): each is checked as the level it
// pops up, the items of its first popup.
std::vector<WindowDescription> ContextMenuWindows(const ResourceScript& script);

}  // namespace parlino::a11y
