/*
 * Checks one window description against the keyboard and labelling rules and returns the breaches
 * as a list of violations. CheckWindow builds a WindowChecker, whose checks read the same constant
 * description and append to one shared list. They lean on the free functions below: KindOf sorts a
 * control by class name and style bits, CaptionsOf gathers the texts it can show, and AccessKey
 * finds the key marked in a text. The tab checks read tabPosition, so it has to be filled in
 * before CheckWindow runs; NumberTabStopsByStyle does that from the styles alone.
 */
#include "window_rules.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace parlino::a11y {
namespace {

// Class-specific style bits (the values Windows defines).
constexpr std::uint32_t kButtonTypeMask = 0x0F;
// The type sits in the low five bits, so flags above them do not disturb it: style 0x82 has type
// 0x2, a right-aligned text, and the no-prefix flag 0x80 besides.
constexpr std::uint32_t kStaticTypeMask = 0x1F;
constexpr std::uint32_t kStaticNoPrefix = 0x80;

// Borders of neighbouring controls may touch or overlap by a little.
constexpr int kOverlapTolerance = 3;

// Window class names ignore case, so "BUTTON" and "Button" must match. The sizes are compared
// first, which keeps the index within both strings.
bool ClassIs(const ControlDescription& control, std::string_view name) {
  if (control.className.size() != name.size())
    return false;
  for (size_t i = 0; i < name.size(); ++i) {
    // tolower is undefined for negative values, so a char above 0x7F has to become unsigned first.
    if (std::tolower(static_cast<unsigned char>(control.className[i])) !=
        std::tolower(static_cast<unsigned char>(name[i])))
      return false;
  }
  return true;
}

// Needed for rich edit controls, whose class names carry a suffix, as in "RichEdit20W".
bool ClassStartsWith(const ControlDescription& control, std::string_view prefix) {
  if (control.className.size() < prefix.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(control.className[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

// The length in bytes of a UTF-8 character, read from its first byte: 0xD0 masked with 0xE0 gives
// 0xC0, so two bytes. A byte that cannot start a character counts as one.
size_t CodePointLength(unsigned char lead) {
  if (lead < 0x80)
    return 1;
  if ((lead & 0xE0) == 0xC0)
    return 2;
  if ((lead & 0xF0) == 0xE0)
    return 3;
  if ((lead & 0xF8) == 0xF0)
    return 4;
  return 1;
}

std::string QuotedId(int id) {
  return std::to_string(id);
}

// Holds the description by reference, so the description must outlive the checker.
class WindowChecker {
 public:
  explicit WindowChecker(const WindowDescription& window) : window_(window) {}

  // Meant to be called once per checker, since the list is moved out at the end. Violations come
  // in the order of these calls, and within a check in control or menu order.
  std::vector<Violation> Run() {
    CheckLabels();
    CheckControlAccessKeys();
    CheckMenuKeysTaken();
    CheckOwnAltKeys();
    CheckTabReach();
    CheckTabOrder();
    CheckMenuLevel(window_.menu, "");
    return std::move(violations_);
  }

 private:
  void Add(int id, Rule rule, std::string detail) {
    violations_.push_back({window_.name, id, rule, std::move(detail)});
  }

  // The visible control right before index in child order, or nullptr.
  const ControlDescription* VisibleBefore(size_t index) const {
    // Stepping down before the test leaves out the control at index itself and ends cleanly at
    // index 0. Hidden controls are skipped, so a hidden one between a label and its field does not
    // part them.
    while (index > 0) {
      --index;
      if (window_.controls[index].visible)
        return &window_.controls[index];
    }
    return nullptr;
  }

  // Only fields, check boxes and radio buttons are judged here; push buttons and other kinds pass
  // without a label check.
  void CheckLabels() {
    const auto& controls = window_.controls;
    for (size_t i = 0; i < controls.size(); ++i) {
      const ControlDescription& control = controls[i];
      if (!control.visible)
        continue;
      switch (KindOf(control)) {
        case ControlKind::kEdit:
        case ControlKind::kList:
        case ControlKind::kCombo:
          CheckFieldLabel(control, VisibleBefore(i));
          break;
        case ControlKind::kCheckBox:
          if (AccessKey(control.text).empty())
            Add(control.id, Rule::kLabel,
                "check box \"" + control.text + "\" has no access key in its caption");
          break;
        case ControlKind::kRadioButton:
          CheckRadioButton(control, i);
          break;
        default:
          break;
      }
    }
  }

  // Reports at most one violation per field, testing in turn for a missing label, a label without
  // a usable key, and a name that differs from the label.
  void CheckFieldLabel(const ControlDescription& field, const ControlDescription* before) {
    const bool hasLabel = before != nullptr && KindOf(*before) == ControlKind::kTextLabel &&
                          !WithoutAccessKeyMarkers(before->text).empty();
    if (!hasLabel) {
      // Without a label, only a name given explicitly names it; a field's own text does not.
      const bool named = field.accessibleName.has_value() && !field.accessibleName->empty() &&
                         *field.accessibleName != WithoutAccessKeyMarkers(field.text);
      if (!named)
        Add(field.id, Rule::kLabel,
            "no text label right before it in the window's order and no accessible name");
      return;
    }
    // A label whose style turns prefixes off shows its & as plain text, so it counts as having no
    // access key even if its text contains one.
    if (!ShowsAccessKey(*before) || AccessKey(before->text).empty()) {
      Add(field.id, Rule::kLabel, "its label \"" + before->text + "\" has no access key");
      return;
    }
    // The name must equal the label to the letter, without markers: for "&Name:" the name "Name:"
    // passes and "Name" is reported. A field with no recorded name is not compared.
    const std::string expected = WithoutAccessKeyMarkers(before->text);
    if (field.accessibleName.has_value() && *field.accessibleName != expected)
      Add(field.id, Rule::kLabel,
          "named \"" + *field.accessibleName + "\", not by its label \"" + expected + "\"");
  }

  // Each radio button names itself by its caption; the group as a whole needs a label too.
  bool FirstOfRadioGroup(size_t index) const {
    const ControlDescription* before = VisibleBefore(index);
    // A group starts at a button with the group style, at the first visible control, or after a
    // visible control of another kind.
    return (window_.controls[index].style & kGroup) != 0 || before == nullptr ||
           KindOf(*before) != ControlKind::kRadioButton;
  }

  // Each button needs its own access key, but the label before the group is asked for only at the
  // group's first button, so a missing one is reported once.
  void CheckRadioButton(const ControlDescription& radio, size_t index) {
    if (AccessKey(radio.text).empty())
      Add(radio.id, Rule::kLabel,
          "radio button \"" + radio.text + "\" has no access key in its caption");
    if (!FirstOfRadioGroup(index))
      return;
    const ControlDescription* before = VisibleBefore(index);
    const bool labelled =
        before != nullptr &&
        (KindOf(*before) == ControlKind::kTextLabel || KindOf(*before) == ControlKind::kGroupBox) &&
        !WithoutAccessKeyMarkers(before->text).empty();
    if (!labelled)
      Add(radio.id, Rule::kLabel, "radio group without a text label or group box before it");
  }

  // A control's captions may share a key among themselves (the start and end forms of one
  // button), never with another control's.
  void CheckControlAccessKeys() {
    // Maps each key to the first control that showed it and the caption it had there. Later
    // emplace calls leave that entry alone, so every clash is reported against the first owner.
    std::map<std::string, std::pair<const ControlDescription*, std::string>> seen;
    for (const ControlDescription& control : window_.controls) {
      if (!control.visible || !ShowsAccessKey(control))
        continue;
      for (const std::string& caption : CaptionsOf(control)) {
        const std::string key = AccessKey(caption);
        if (key.empty())
          continue;
        auto [it, inserted] = seen.emplace(key, std::make_pair(&control, caption));
        // Comparing addresses lets one control reuse its key: "&Start" and "&Stop" on the same
        // button both give S, and the second finds its own entry.
        if (!inserted && it->second.first != &control)
          Add(control.id, Rule::kAccessKeyClash,
              "\"" + caption + "\" shares the access key " + key + " with \"" + it->second.second +
                  "\" (" + QuotedId(it->second.first->id) + ")");
      }
    }
  }

  // The dialog manager gives Alt+key to a control before the menu bar sees it: a popup whose
  // access key a control also has opens only through F10.
  void CheckMenuKeysTaken() {
    std::map<std::string, const MenuItemDescription*> popups;
    for (const MenuItemDescription& item : window_.menu) {
      if (!item.separator)
        popups.emplace(AccessKey(MenuCaption(item.text)), &item);
    }
    // Popups without an access key were stored under the empty string. Left in, that entry would
    // match every control caption that has no key either.
    popups.erase("");
    for (const ControlDescription& control : window_.controls) {
      if (!control.visible || !ShowsAccessKey(control))
        continue;
      for (const std::string& caption : CaptionsOf(control)) {
        const auto popup = popups.find(AccessKey(caption));
        if (popup == popups.end())
          continue;
        Add(control.id, Rule::kMenuKeyTaken,
            "\"" + caption + "\" takes Alt+" + popup->first + " from the menu \"" +
                MenuCaption(popup->second->text) + "\"");
      }
    }
  }

  // The window handles these Alt+keys before the dialog manager: a control or menu with one as
  // its access key would never be reached by it.
  void CheckOwnAltKeys() {
    const auto owned = [&](const std::string& caption) {
      const std::string key = AccessKey(caption);
      // ownAltKeys holds one byte per key, so only ASCII keys can match. AccessKey returns letters
      // in upper case, so letters in ownAltKeys must be upper case too.
      return key.size() == 1 && window_.ownAltKeys.find(key[0]) != std::string::npos;
    };
    for (const ControlDescription& control : window_.controls) {
      if (!control.visible || !ShowsAccessKey(control))
        continue;
      for (const std::string& caption : CaptionsOf(control)) {
        if (owned(caption))
          Add(control.id, Rule::kOwnAltKeyTaken,
              "\"" + caption + "\" has Alt+" + AccessKey(caption) + ", which the window takes");
      }
    }
    // Only the top level of the menu is looked at, because Alt with a key opens the popups of the
    // menu bar, not the items inside them.
    for (const MenuItemDescription& item : window_.menu) {
      if (!item.separator && owned(MenuCaption(item.text)))
        Add(item.commandId, Rule::kOwnAltKeyTaken,
            "menu \"" + MenuCaption(item.text) + "\" has a key the window takes");
    }
  }

  // Radio buttons are left out on purpose: Tab enters a group at one button and the arrow keys
  // move within it, so CheckTabReach judges them by group.
  static bool TakesInput(ControlKind kind) {
    return kind == ControlKind::kPushButton || kind == ControlKind::kCheckBox ||
           kind == ControlKind::kEdit || kind == ControlKind::kList || kind == ControlKind::kCombo;
  }

  void CheckTabReach() {
    const auto& controls = window_.controls;
    for (size_t i = 0; i < controls.size(); ++i) {
      const ControlDescription& control = controls[i];
      if (!control.visible || !control.enabled)
        continue;
      const ControlKind kind = KindOf(control);
      if (TakesInput(kind) && !control.tabPosition.has_value())
        Add(control.id, Rule::kTabReach, "Tab never reaches it");
      // Asked only at the first button of a group, so an unreachable group gives one violation
      // rather than one per button.
      if (kind == ControlKind::kRadioButton && FirstOfRadioGroup(i) && !RadioGroupReached(i))
        Add(control.id, Rule::kTabReach, "Tab never reaches its radio group");
    }
  }

  // Whether Tab reaches any button of the radio group that holds the button at index.
  bool RadioGroupReached(size_t index) const {
    const auto& controls = window_.controls;
    size_t first = index;
    // Walks back to the start of the run: it stops at a button with the group style, or where the
    // control before is no radio button.
    while (first > 0 && (controls[first].style & kGroup) == 0 &&
           KindOf(controls[first - 1]) == ControlKind::kRadioButton)
      --first;
    for (size_t i = first; i < controls.size(); ++i) {
      // The first button may carry the group style itself, so the test for the next group's start
      // applies only after it.
      if (i > first &&
          (KindOf(controls[i]) != ControlKind::kRadioButton || (controls[i].style & kGroup) != 0))
        break;
      if (controls[i].tabPosition.has_value())
        return true;
    }
    return false;
  }

  // Tab moves on to a control below the last one, or to one wholly to its right (the next
  // control of a row, or the top of the next column); never back up or back to the left.
  static bool FollowsVisually(const Bounds& from, const Bounds& to) {
    // With a tolerance of 3, a control at top 37 still follows one whose bottom is 40. At top 36
    // it follows only if its left edge is at least the other's right edge less 3.
    return to.top >= from.bottom - kOverlapTolerance || to.left >= from.right - kOverlapTolerance;
  }

  void CheckTabOrder() {
    std::vector<const ControlDescription*> cycle;
    for (const ControlDescription& control : window_.controls)
      if (control.tabPosition.has_value())
        cycle.push_back(&control);
    // A stable sort keeps controls with equal positions in child order, so the report does not
    // vary between runs.
    std::stable_sort(cycle.begin(), cycle.end(), [](const auto* a, const auto* b) {
      return *a->tabPosition < *b->tabPosition;
    });
    // Compares neighbours only, starting at the second stop; the jump from the last stop back to
    // the first is not judged, as it goes up by nature.
    for (size_t i = 1; i < cycle.size(); ++i) {
      if (!FollowsVisually(cycle[i - 1]->bounds, cycle[i]->bounds))
        Add(cycle[i]->id, Rule::kTabOrder,
            "Tab comes here from " + QuotedId(cycle[i - 1]->id) +
                ", which lies below or to the right of it");
    }
  }

  // Access keys need to be unique only within one level, so each call starts with an empty map and
  // recurses into submenus. The path grows on the way down, giving details such as "&File >
  // &Open".
  void CheckMenuLevel(const std::vector<MenuItemDescription>& items, const std::string& path) {
    std::map<std::string, const MenuItemDescription*> seen;
    for (const MenuItemDescription& item : items) {
      if (item.separator)
        continue;
      const std::string caption = MenuCaption(item.text);
      const std::string where = path + caption;
      const std::string key = AccessKey(caption);
      if (key.empty()) {
        Add(item.commandId, Rule::kMenuAccessKey, "menu item \"" + where + "\" has no access key");
      } else {
        auto [it, inserted] = seen.emplace(key, &item);
        if (!inserted)
          Add(item.commandId, Rule::kAccessKeyClash,
              "menu item \"" + where + "\" shares the access key " + key + " with \"" +
                  MenuCaption(it->second->text) + "\"");
      }
      // An item without a template accelerator is not compared. Otherwise the text after the tab
      // must match exactly: "&Open" with accelerator "Ctrl+O" is reported as showing an empty
      // string.
      if (!item.templateAccelerator.empty() &&
          MenuAccelerator(item.text) != item.templateAccelerator)
        Add(item.commandId, Rule::kAccelerator,
            "menu item \"" + where + "\" shows \"" + MenuAccelerator(item.text) +
                "\", not its accelerator \"" + item.templateAccelerator + "\"");
      if (!item.items.empty())
        CheckMenuLevel(item.items, where + " > ");
    }
  }

  const WindowDescription& window_;
  std::vector<Violation> violations_;
};

}  // namespace

std::string_view RuleName(Rule rule) {
  switch (rule) {
    case Rule::kLabel:
      return "label";
    case Rule::kAccessKeyClash:
      return "access key clash";
    case Rule::kTabReach:
      return "Tab reach";
    case Rule::kTabOrder:
      return "Tab order";
    case Rule::kMenuAccessKey:
      return "menu access key";
    case Rule::kAccelerator:
      return "accelerator";
    case Rule::kMenuKeyTaken:
      return "menu key taken";
    case Rule::kOwnAltKeyTaken:
      return "window's own Alt key taken";
  }
  // Reached by a value that has no case above, so the function returns a printable name for it
  // too.
  return "?";
}

std::string Describe(const Violation& violation) {
  return violation.window + ", control " + std::to_string(violation.controlId) + ": " +
         std::string(RuleName(violation.rule)) + ": " + violation.detail;
}

std::vector<Violation> CheckWindow(const WindowDescription& window) {
  return WindowChecker(window).Run();
}

// The control's own text always comes first, even when empty, followed by the other captions in
// their order with duplicates dropped.
std::vector<std::string> CaptionsOf(const ControlDescription& control) {
  std::vector<std::string> captions{control.text};
  for (const std::string& caption : control.otherCaptions)
    if (std::find(captions.begin(), captions.end(), caption) == captions.end())
      captions.push_back(caption);
  return captions;
}

// Keys come in caption order, each once: "&Start" and "&Stop" yield a single S. Visibility and
// ShowsAccessKey are not consulted, so callers that care must test them first.
std::vector<std::string> AccessKeysOf(const ControlDescription& control) {
  std::vector<std::string> keys;
  for (const std::string& caption : CaptionsOf(control)) {
    std::string key = AccessKey(caption);
    if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end())
      keys.push_back(std::move(key));
  }
  return keys;
}

// Returns the character after the first single &, or an empty string if there is none. In "Save &&
// &Close" the doubled & is skipped as a literal one and the result is C. The loop stops one short
// of the end, so a trailing & marks nothing.
std::string AccessKey(std::string_view caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&')
      continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    const unsigned char lead = static_cast<unsigned char>(caption[i + 1]);
    if (lead < 0x80)
      return std::string(1, static_cast<char>(std::toupper(lead)));
    // Characters beyond ASCII are returned as their whole UTF-8 sequence, in the case they were
    // written. substr cuts the length at the end of the caption if the sequence is incomplete.
    return std::string(caption.substr(i + 1, CodePointLength(lead)));
  }
  return "";
}

// Turns "Save && &Close" into "Save & Close": a doubled & becomes one, a single & is dropped, also
// at the end of the text.
std::string WithoutAccessKeyMarkers(std::string_view caption) {
  std::string result;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      result += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      result += '&';
      ++i;
    }
  }
  return result;
}

std::string MenuCaption(std::string_view text) {
  // Without a tab, find returns npos and substr yields the whole text. The & markers stay in, so
  // the result can go to AccessKey.
  return std::string(text.substr(0, text.find('\t')));
}

std::string MenuAccelerator(std::string_view text) {
  const size_t tab = text.find('\t');
  return tab == std::string_view::npos ? std::string() : std::string(text.substr(tab + 1));
}

// The class is tested before the style because the low style bits mean different things per class:
// type 0x2 is right-aligned text on a Static but a check box on a Button.
ControlKind KindOf(const ControlDescription& control) {
  if (ClassIs(control, "Static")) {
    switch (control.style & kStaticTypeMask) {
      case 0x0:  // SS_LEFT
      case 0x1:  // SS_CENTER
      case 0x2:  // SS_RIGHT
      case 0xB:  // SS_SIMPLE
      case 0xC:  // SS_LEFTNOWORDWRAP
        return ControlKind::kTextLabel;
      default:
        return ControlKind::kOther;
    }
  }
  if (ClassIs(control, "Button")) {
    switch (control.style & kButtonTypeMask) {
      case 0x2:  // BS_CHECKBOX
      case 0x3:  // BS_AUTOCHECKBOX
      case 0x5:  // BS_3STATE
      case 0x6:  // BS_AUTO3STATE
        return ControlKind::kCheckBox;
      case 0x4:  // BS_RADIOBUTTON
      case 0x9:  // BS_AUTORADIOBUTTON
        return ControlKind::kRadioButton;
      case 0x7:  // BS_GROUPBOX
        return ControlKind::kGroupBox;
      // Every other button type lands here, including the default push button and owner-drawn
      // buttons.
      default:
        return ControlKind::kPushButton;
    }
  }
  if (ClassIs(control, "Edit") || ClassStartsWith(control, "RichEdit"))
    return ControlKind::kEdit;
  if (ClassIs(control, "ListBox") || ClassIs(control, "SysListView32") ||
      ClassIs(control, "SysTreeView32"))
    return ControlKind::kList;
  if (ClassIs(control, "ComboBox") || ClassIs(control, "ComboBoxEx32"))
    return ControlKind::kCombo;
  return ControlKind::kOther;
}

// Tells whether an & in the control's text marks a key. The text of an edit, list or combo is
// content rather than a caption, so an & there means nothing.
bool ShowsAccessKey(const ControlDescription& control) {
  switch (KindOf(control)) {
    case ControlKind::kTextLabel:
      return (control.style & kStaticNoPrefix) == 0;
    case ControlKind::kGroupBox:
    case ControlKind::kPushButton:
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton:
      return true;
    default:
      return false;
  }
}

// Numbers visible tab stops 0, 1, 2 and so on in child order and clears the position of all
// others, so a repeated call leaves no stale values. Disabled controls are numbered as well.
void NumberTabStopsByStyle(std::vector<ControlDescription>& controls) {
  int position = 0;
  for (ControlDescription& control : controls) {
    if (control.visible && (control.style & kTabStop) != 0)
      control.tabPosition = position++;
    else
      control.tabPosition.reset();
  }
}

}  // namespace parlino::a11y
