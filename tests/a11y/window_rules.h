#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a screen reader and a keyboard need from every window, checked over a plain description of
// the window: its controls in the window's own order and its menu bar. The description is filled
// from the dialog templates (natively) or from a live window (under Wine); the rules are the same.
namespace parlino::a11y {

// Window style bits the rules read (the values Windows defines).
inline constexpr std::uint32_t kTabStop = 0x00010000;  // WS_TABSTOP
inline constexpr std::uint32_t kGroup = 0x00020000;    // WS_GROUP

// A rectangle in the window's client coordinates (dialog units or pixels: only order matters).
struct Bounds {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// One control. Controls are listed in the window's child order, which is the order a label
// precedes its field in and the order the dialog manager tabs in.
struct ControlDescription {
  int id = 0;
  std::string className;    // "Static", "Button", "Edit", "RichEdit20W", "ListBox", ...
  std::uint32_t style = 0;  // the window style, with the class's own bits
  std::string text;         // the caption with its "&" markers
  // Captions the program gives it while it runs besides text (the end form of a start button):
  // each is held against the window's other controls and its menu bar as text is.
  std::vector<std::string> otherCaptions;
  Bounds bounds;
  bool visible = true;
  bool enabled = true;
  std::optional<int> tabPosition;  // its place in the Tab cycle; none: Tab never reaches it
  // The name the accessibility layer gives it; none when it was not read (templates).
  std::optional<std::string> accessibleName;
};

// One menu item: a command, a popup (with items) or a separator.
struct MenuItemDescription {
  int commandId = 0;  // 0 for popups and separators
  std::string text;   // with "&" markers; an accelerator follows a tab ("保存(&S)\tCtrl+S")
  bool separator = false;
  std::vector<MenuItemDescription> items;  // a popup's items
  // The accelerator the templates give this command ("" for none); the item must show it.
  std::string templateAccelerator;
};

struct WindowDescription {
  std::string name;  // how failures name the window, e.g. "dialog 102"
  std::vector<ControlDescription> controls;
  std::vector<MenuItemDescription> menu;  // the menu bar (or a context menu's shown level)
  std::string ownAltKeys;  // keys the window takes with Alt itself (upper case), none by default
};

enum class Rule {
  kLabel,           // an input control without a label that names it
  kAccessKeyClash,  // two controls, or two items of one menu level, share an access key
  kTabReach,        // an enabled input control that Tab never reaches
  kTabOrder,        // Tab goes against the visual order of the window
  kMenuAccessKey,   // a menu item without an access key
  kAccelerator,     // a menu command lost the accelerator its template gives it
  kMenuKeyTaken,    // a control's access key is a top-level menu's: Alt+key reaches the control
  kOwnAltKeyTaken,  // an access key is one the window takes with Alt for itself
};
std::string_view RuleName(Rule rule);

struct Violation {
  std::string window;
  int controlId = 0;  // the control's id, or the menu item's command id (0 for a popup)
  Rule rule = Rule::kLabel;
  std::string detail;
};
// "dialog 102, control 1133: label: ..."
std::string Describe(const Violation& violation);

std::vector<Violation> CheckWindow(const WindowDescription& window);

// Every caption the control can show, text first, each once.
std::vector<std::string> CaptionsOf(const ControlDescription& control);
// The access keys of those captions, each once, in the order of the captions.
std::vector<std::string> AccessKeysOf(const ControlDescription& control);

// The access key of a caption: the character after a single "&" (ASCII upper-cased, a multibyte
// character whole); "" when there is none.
std::string AccessKey(std::string_view caption);
// A caption as a screen reader names it: "&" markers dropped, "&&" read as "&".
std::string WithoutAccessKeyMarkers(std::string_view caption);
// A menu item's text before its tab, and its accelerator text after the tab ("" for none).
std::string MenuCaption(std::string_view text);
std::string MenuAccelerator(std::string_view text);

// What a control is to the rules.
enum class ControlKind {
  kTextLabel,
  kGroupBox,
  kPushButton,
  kCheckBox,
  kRadioButton,
  kEdit,  // edits and rich edits
  kList,  // list boxes, list views, tree views
  kCombo,
  kOther,  // pictures, frames, progress bars: neither named nor reached
};
ControlKind KindOf(const ControlDescription& control);
// Whether the caption's "&" marks an access key (text labels can turn it off: SS_NOPREFIX).
bool ShowsAccessKey(const ControlDescription& control);

// Tab positions as the dialog manager gives them from the styles alone: every visible tab stop
// in child order (what a template promises; a live window is measured by pressing Tab).
void NumberTabStopsByStyle(std::vector<ControlDescription>& controls);

}  // namespace parlino::a11y
