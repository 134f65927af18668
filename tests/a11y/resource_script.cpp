/*
 * Reads a resource script and its header as text and turns the dialogs, menus and accelerator
 * tables into window descriptions. The script is first cut into statements, one a line, and
 * ScriptReader walks through them with a single cursor that its block readers share and move past
 * the END of their block. Names are looked up in the header's defines, and unknown ones are noted
 * as problems while reading goes on. Accelerators are gathered by command id and put on the menu
 * items once the whole script is read. DialogWindow then joins a dialog with its menu, and
 * ContextMenuWindows makes windows of the menus no dialog names.
 */
#include "resource_script.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>

#include "runtime_captions.h"
#include "window_catalogue.h"

namespace parlino::a11y {
namespace {

std::string Trim(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos)
    return "";
  const size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

std::string FirstWord(std::string_view line) {
  // Expects a trimmed line, as LogicalLines gives: a leading blank would yield an empty word.
  // Without a blank or comma, end is npos and the whole line is taken.
  const size_t end = line.find_first_of(" \t,");
  return std::string(line.substr(0, end));
}

// The line without a "//" comment that lies outside quotes.
std::string WithoutComment(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // A doubled quote inside a string flips the state twice and so leaves it right; "//" within a
    // quoted text is kept.
    if (line[i] == '"')
      quoted = !quoted;
    else if (!quoted && line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/')
      return std::string(line.substr(0, i));
  }
  return std::string(line);
}

// The script's statements, one per line: comments and preprocessor lines dropped, a line that
// ends with "," or "|" joined with the next.
std::vector<std::string> LogicalLines(std::string_view script) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(script)};
  std::string pending;
  for (std::string raw; std::getline(in, raw);) {
    std::string line = Trim(WithoutComment(raw));
    // Blank and comment lines are passed over even inside an unfinished statement, so they do not
    // break it in two. A "#" line is dropped only between statements.
    if (line.empty() || (pending.empty() && line[0] == '#'))
      continue;
    pending += pending.empty() ? line : " " + line;
    if (pending.back() == ',' || pending.back() == '|')
      continue;
    lines.push_back(std::move(pending));
    // A moved-from string has no certain contents; clear() makes it surely empty for the next
    // statement.
    pending.clear();
  }
  // A script that ends in "," or "|" still gives up its last piece.
  if (!pending.empty())
    lines.push_back(std::move(pending));
  return lines;
}

// A statement's arguments after its keyword, split at commas outside quotes.
std::vector<std::string> Arguments(std::string_view statement, std::string_view keyword) {
  std::vector<std::string> arguments;
  std::string current;
  bool quoted = false;
  // The keyword is skipped by length alone, so the statement must begin with it.
  for (char c : statement.substr(keyword.size())) {
    if (c == '"')
      quoted = !quoted;
    if (c == ',' && !quoted) {
      arguments.push_back(Trim(current));
      current.clear();
    } else {
      current += c;
    }
  }
  // After a comma even an empty last argument counts, which keeps the positions right: "a," gives
  // two arguments. A keyword standing alone gives none.
  if (!Trim(current).empty() || !arguments.empty())
    arguments.push_back(Trim(current));
  return arguments;
}

bool IsQuoted(std::string_view text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// A quoted resource string: "" is one quote, \t a tab, \\ a backslash, \n a line end.
std::string Unquote(std::string_view text) {
  if (!IsQuoted(text))
    return std::string(text);
  std::string result;
  const std::string_view inner = text.substr(1, text.size() - 2);
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') {
      result += '"';
      ++i;
    } else if (inner[i] == '\\' && i + 1 < inner.size()) {
      // Taking the escaped character here keeps the second backslash of "\\t" from starting a tab:
      // the result is a backslash and a "t".
      const char next = inner[++i];
      result += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    } else {
      result += inner[i];
    }
  }
  return result;
}

// Style values as in the Windows headers. The low bits depend on the window class: 0x800 is
// ES_READONLY for an edit field and LBS_EXTENDEDSEL for a list box. A name not listed here is
// reported by Style and adds no bits.
const std::map<std::string, std::uint32_t>& StyleNames() {
  static const std::map<std::string, std::uint32_t> names = {
      {"WS_TABSTOP", 0x00010000},
      {"WS_GROUP", 0x00020000},
      {"WS_DISABLED", 0x08000000},
      {"WS_VISIBLE", 0x10000000},
      {"WS_CHILD", 0x40000000},
      {"WS_BORDER", 0x00800000},
      {"WS_VSCROLL", 0x00200000},
      {"WS_HSCROLL", 0x00100000},
      {"WS_CLIPSIBLINGS", 0x04000000},
      {"SS_LEFT", 0x0},
      {"SS_CENTER", 0x1},
      {"SS_RIGHT", 0x2},
      {"SS_ICON", 0x3},
      {"SS_BLACKRECT", 0x4},
      {"SS_ETCHEDHORZ", 0x10},
      {"SS_SIMPLE", 0xB},
      {"SS_LEFTNOWORDWRAP", 0xC},
      {"SS_BITMAP", 0xE},
      {"SS_NOPREFIX", 0x80},
      {"SS_NOTIFY", 0x100},
      {"SS_CENTERIMAGE", 0x200},
      {"SS_REALSIZECONTROL", 0x40},
      {"SS_SUNKEN", 0x1000},
      {"BS_PUSHBUTTON", 0x0},
      {"BS_DEFPUSHBUTTON", 0x1},
      {"BS_CHECKBOX", 0x2},
      {"BS_AUTOCHECKBOX", 0x3},
      {"BS_RADIOBUTTON", 0x4},
      {"BS_3STATE", 0x5},
      {"BS_AUTO3STATE", 0x6},
      {"BS_GROUPBOX", 0x7},
      {"BS_AUTORADIOBUTTON", 0x9},
      {"BS_MULTILINE", 0x2000},
      {"ES_LEFT", 0x0},
      {"ES_MULTILINE", 0x4},
      {"ES_AUTOVSCROLL", 0x40},
      {"ES_AUTOHSCROLL", 0x80},
      {"ES_PASSWORD", 0x20},
      {"ES_NUMBER", 0x2000},
      {"ES_READONLY", 0x800},
      {"ES_WANTRETURN", 0x1000},
      {"LBS_NOTIFY", 0x1},
      {"LBS_SORT", 0x2},
      {"LBS_USETABSTOPS", 0x80},
      {"LBS_NOINTEGRALHEIGHT", 0x100},
      {"LBS_HASSTRINGS", 0x40},
      {"LBS_DISABLENOSCROLL", 0x1000},
      {"LBS_EXTENDEDSEL", 0x800},
      {"LVS_REPORT", 0x1},
      {"LVS_SINGLESEL", 0x4},
      {"LVS_SHOWSELALWAYS", 0x8},
      {"LVS_NOSORTHEADER", 0x8000},
      {"CBS_SIMPLE", 0x1},
      {"CBS_DROPDOWN", 0x2},
      {"CBS_DROPDOWNLIST", 0x3},
      {"CBS_SORT", 0x100},
      {"CBS_AUTOHSCROLL", 0x40},
      {"PBS_SMOOTH", 0x1},
  };
  return names;
}

// hasText tells whether the arguments begin with a text (LTEXT) or with the id (EDITTEXT);
// ReadControl counts its positions from there. className is empty for CONTROL, whose statement
// names the class itself.
struct ControlKeyword {
  const char* keyword;
  const char* className;
  bool hasText;
  std::uint32_t defaultStyle;  // when the statement gives no style (windres)
  std::uint32_t baseStyle;     // kept under a style the statement gives
};

constexpr std::uint32_t kTab = 0x00010000, kGrp = 0x00020000, kBorder = 0x00800000;

// A PUSHBUTTON without a style gets the tab stop of its default style. With a style given, only
// the base style stays under it: DEFPUSHBUTTON with WS_GROUP starts from 0x1 and has no tab stop
// unless the statement names one.
const ControlKeyword* FindControlKeyword(const std::string& word) {
  static const ControlKeyword keywords[] = {
      {"LTEXT", "Static", true, 0x0 | kGrp, 0x0},
      {"RTEXT", "Static", true, 0x2 | kGrp, 0x2},
      {"CTEXT", "Static", true, 0x1 | kGrp, 0x1},
      {"PUSHBUTTON", "Button", true, 0x0 | kTab, 0x0},
      {"DEFPUSHBUTTON", "Button", true, 0x1 | kTab, 0x1},
      {"CHECKBOX", "Button", true, 0x2 | kTab, 0x2},
      {"AUTOCHECKBOX", "Button", true, 0x3 | kTab, 0x3},
      {"STATE3", "Button", true, 0x5 | kTab, 0x5},
      {"AUTO3STATE", "Button", true, 0x6 | kTab, 0x6},
      {"RADIOBUTTON", "Button", true, 0x4, 0x4},
      {"AUTORADIOBUTTON", "Button", true, 0x9, 0x9},
      {"GROUPBOX", "Button", true, 0x7, 0x7},
      {"EDITTEXT", "Edit", false, kBorder | kTab, 0x0},
      {"LISTBOX", "ListBox", false, 0x1 | kBorder, 0x1},
      {"COMBOBOX", "ComboBox", false, 0x1 | kTab, 0x0},
      {"ICON", "Static", true, 0x3, 0x3},
      {"CONTROL", "", true, 0x0, 0x0},
  };
  for (const ControlKeyword& keyword : keywords)
    if (word == keyword.keyword)
      return &keyword;
  return nullptr;
}

// Reads one script once: Read() moves the result out at its end, so a reader cannot be used a
// second time.
class ScriptReader {
 public:
  ScriptReader(std::string_view script, std::string_view header)
      : lines_(LogicalLines(script)),
        ids_(ReadResourceIds(header)),
        strings_(ReadResourceStrings(header)) {
    // The standard dialog ids, which come from the Windows headers. emplace leaves a value alone
    // when the resource header defines the same name.
    for (const auto& [name, value] : std::map<std::string, int>{{"IDOK", 1},
                                                                {"IDCANCEL", 2},
                                                                {"IDABORT", 3},
                                                                {"IDRETRY", 4},
                                                                {"IDIGNORE", 5},
                                                                {"IDYES", 6},
                                                                {"IDNO", 7},
                                                                {"IDCLOSE", 8},
                                                                {"IDHELP", 9},
                                                                {"IDC_STATIC", -1}})
      ids_.emplace(name, value);
  }

  ResourceScript Read() {
    while (next_ < lines_.size()) {
      const std::string& line = lines_[next_++];
      std::istringstream words(line);
      std::string name, kind;
      // A resource starts with its name and then its kind, as in "IDD_MAIN DIALOGEX 0, 0, 200,
      // 100".
      words >> name >> kind;
      if (kind == "DIALOGEX" || kind == "DIALOG")
        ReadDialog(name);
      else if (kind == "MENU")
        ReadMenu(name);
      else if (kind == "ACCELERATORS")
        ReadAccelerators();
      else if (kind == "MENUEX")
        result_.problems.push_back(name + ": MENUEX is not read");
      else
        SkipBlockIfAny();
    }
    // Has to wait for the end of the script, since an accelerator table may stand after the menus
    // it serves.
    ApplyAccelerators();
    return std::move(result_);
  }

 private:
  // An empty text gives no id and no problem; an unknown name gives no id and a problem. Most
  // callers turn a missing id into 0, so 0 stands for "no id" in the descriptions. Base 0 lets
  // numbers be written in hexadecimal: "0x10" is 16.
  std::optional<int> Id(const std::string& text) {
    if (text.empty())
      return std::nullopt;
    if (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')
      return std::stoi(text, nullptr, 0);
    auto it = ids_.find(text);
    if (it == ids_.end()) {
      result_.problems.push_back("unknown id " + text);
      return std::nullopt;
    }
    return it->second;
  }

  int Number(const std::string& text) {
    // stoi throws on an empty or non-numeric text. Catching it here lets one bad coordinate become
    // 0 with a problem, while the rest of the script is still read.
    try {
      return std::stoi(text, nullptr, 0);
    } catch (...) {
      result_.problems.push_back("not a number: " + text);
      return 0;
    }
  }

  // A style expression such as "WS_TABSTOP | NOT WS_VISIBLE | SS_NOPREFIX" over a start value.
  std::uint32_t Style(const std::string& expression, std::uint32_t start,
                      const std::string& where) {
    // The parts work from left to right on the start value: "NOT" clears bits that are set by
    // then, and a plain name or number adds bits. From 0x1, "WS_TABSTOP | WS_GROUP" gives 0x30001.
    std::uint32_t style = start;
    std::istringstream parts(expression);
    for (std::string part; std::getline(parts, part, '|');) {
      std::istringstream words(part);
      std::string first, second;
      words >> first >> second;
      const bool negated = first == "NOT";
      const std::string name = negated ? second : first;
      std::uint32_t value = 0;
      if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) {
        value = static_cast<std::uint32_t>(std::stoul(name, nullptr, 0));
      } else if (auto it = StyleNames().find(name); it != StyleNames().end()) {
        value = it->second;
      } else {
        result_.problems.push_back(where + ": unknown style " + name);
        continue;
      }
      style = negated ? style & ~value : style | value;
    }
    return style;
  }

  std::string ClassName(const std::string& text) {
    // Tries a quoted name first, then a string define of the header, then the names known here. An
    // unknown name is reported and used as it stands.
    if (IsQuoted(text))
      return Unquote(text);
    if (auto it = strings_.find(text); it != strings_.end())
      return it->second;
    static const std::map<std::string, std::string> known = {
        {"WC_LISTVIEW", "SysListView32"},
        {"WC_TREEVIEW", "SysTreeView32"},
        {"PROGRESS_CLASS", "msctls_progress32"},
        {"BUTTON", "Button"},
        {"EDIT", "Edit"},
        {"STATIC", "Static"},
        {"LISTBOX", "ListBox"},
        {"COMBOBOX", "ComboBox"}};
    if (auto it = known.find(text); it != known.end())
      return it->second;
    result_.problems.push_back("unknown window class " + text);
    return text;
  }

  void SkipBlockIfAny() {
    // Header lines of a resource (VERSIONINFO's FILEVERSION...) come before its BEGIN.
    while (next_ < lines_.size() && FirstWord(lines_[next_]) != "BEGIN" &&
           !IsResourceStart(lines_[next_]))
      ++next_;
    if (next_ >= lines_.size() || FirstWord(lines_[next_]) != "BEGIN")
      return;
    int depth = 0;
    // The first line is the BEGIN found above, so depth starts at 1. Counting lets nested blocks,
    // as in VERSIONINFO, pass until the END that matches it.
    do {
      const std::string word = FirstWord(lines_[next_++]);
      depth += word == "BEGIN" ? 1 : word == "END" ? -1 : 0;
    } while (depth > 0 && next_ < lines_.size());
  }

  static bool IsResourceStart(const std::string& line) {
    std::istringstream words(line);
    std::string name, kind;
    words >> name >> kind;
    static const std::set<std::string> kinds = {"DIALOGEX",     "DIALOG",     "MENU", "MENUEX",
                                                "ACCELERATORS", "BITMAP",     "ICON", "STRINGTABLE",
                                                "VERSIONINFO",  "RT_MANIFEST"};
    // STRINGTABLE and LANGUAGE stand first on their line, the other kinds second. SkipBlockIfAny
    // steps over a kind missing from this list as if it were a header line.
    return name == "STRINGTABLE" || name == "LANGUAGE" || kinds.count(kind) > 0;
  }

  void ReadDialog(const std::string& name) {
    DialogTemplate dialog;
    dialog.name = name;
    dialog.id = Id(name).value_or(0);
    dialog.window.name = "dialog " + std::to_string(dialog.id);
    // Of the lines before BEGIN only CAPTION and MENU are used; others, such as STYLE or FONT, are
    // passed over.
    while (next_ < lines_.size() && FirstWord(lines_[next_]) != "BEGIN") {
      const std::string& line = lines_[next_++];
      const std::string word = FirstWord(line);
      if (word == "CAPTION")
        dialog.caption = Unquote(Trim(line.substr(word.size())));
      else if (word == "MENU")
        dialog.menuId = Id(Trim(line.substr(word.size()))).value_or(0);
    }
    // In a script that breaks off early this moves the cursor beyond the last line, which is why
    // the loops test it with "<".
    ++next_;  // BEGIN
    while (next_ < lines_.size() && FirstWord(lines_[next_]) != "END")
      ReadControl(dialog, lines_[next_++]);
    ++next_;  // END
    // Runs once all the controls are in the list, in the order of the template.
    NumberTabStopsByStyle(dialog.window.controls);
    result_.dialogs.push_back(std::move(dialog));
  }

  void ReadControl(DialogTemplate& dialog, const std::string& statement) {
    const std::string word = FirstWord(statement);
    const ControlKeyword* keyword = FindControlKeyword(word);
    const std::string where = dialog.name + ": " + statement;
    if (keyword == nullptr) {
      result_.problems.push_back(where + ": unknown statement");
      return;
    }
    // The index "at" moves along the arguments. For PUSHBUTTON "OK",IDOK,10,20,50,14,WS_DISABLED
    // the text is 0, the id 1, the bounds 2 to 5 and the style 6. CONTROL has its class and style
    // at 2 and 3, so its bounds are 4 to 7.
    std::vector<std::string> args = Arguments(statement, word);
    ControlDescription control;
    size_t at = 0;
    // A missing argument reads as an empty string, so a short statement is not read past its end;
    // a missing coordinate is then reported by Number.
    auto arg = [&](size_t index) { return index < args.size() ? args[index] : std::string(); };
    // An unquoted first argument, such as the image name of an ICON, is not a caption, so the text
    // stays empty.
    if (keyword->hasText)
      control.text = IsQuoted(arg(at)) ? Unquote(arg(at)) : std::string();
    if (keyword->hasText)
      ++at;
    control.id = Id(arg(at++)).value_or(0);
    std::uint32_t style = 0;
    if (std::string_view(keyword->keyword) == "CONTROL") {
      control.className = ClassName(arg(at++));
      style = Style(arg(at++), 0, where);
    }
    const int x = Number(arg(at)), y = Number(arg(at + 1));
    int cx = 0, cy = 0;
    // An ICON may leave out its size, which then stays 0 by 0; the other statements must give one.
    if (std::string_view(keyword->keyword) != "ICON" || args.size() > at + 2) {
      cx = Number(arg(at + 2));
      cy = Number(arg(at + 3));
    }
    at += 4;
    if (std::string_view(keyword->keyword) != "CONTROL") {
      control.className = keyword->className;
      style = args.size() > at && !arg(at).empty() ? Style(arg(at), keyword->baseStyle, where)
                                                   : keyword->defaultStyle;
    }
    // The resource compiler makes every control a visible child unless told otherwise.
    style = Style("WS_CHILD | WS_VISIBLE", style, where);
    // A NOT in the statement was applied before WS_VISIBLE was added just above, so the bit has to
    // be cleared once more, after that step.
    if (statement.find("NOT WS_VISIBLE") != std::string::npos)
      style &= ~StyleNames().at("WS_VISIBLE");
    control.style = style;
    // The script gives a corner and a size, the description two corners: 10,20,50,14 becomes
    // 10,20,60,34, in dialog units.
    control.bounds = {x, y, x + cx, y + cy};
    control.visible = (style & StyleNames().at("WS_VISIBLE")) != 0;
    control.enabled = true;  // see DialogTemplate::window
    dialog.window.controls.push_back(std::move(control));
  }

  void ReadMenu(const std::string& name) {
    const std::optional<int> id = Id(name);
    while (next_ < lines_.size() && FirstWord(lines_[next_]) != "BEGIN")
      ++next_;
    ++next_;
    // The items are read even when the menu's id is unknown, so that the cursor gets past the
    // block; only storing them depends on the id.
    std::vector<MenuItemDescription> items = ReadMenuItems(name);
    if (id.has_value()) {
      result_.menus[*id] = std::move(items);
      result_.menuNames[*id] = name;
    }
  }

  // The items up to the END of the current block.
  std::vector<MenuItemDescription> ReadMenuItems(const std::string& menuName) {
    std::vector<MenuItemDescription> items;
    while (next_ < lines_.size()) {
      const std::string& line = lines_[next_++];
      const std::string word = FirstWord(line);
      if (word == "END")
        break;
      std::vector<std::string> args = Arguments(line, word);
      MenuItemDescription item;
      if (word == "POPUP") {
        item.text = args.empty() ? std::string() : Unquote(args[0]);
        while (next_ < lines_.size() && FirstWord(lines_[next_]) != "BEGIN")
          ++next_;
        ++next_;
        // The inner call takes the END of the popup's own block, so this loop goes on with the
        // item after the popup.
        item.items = ReadMenuItems(menuName);
      } else if (word == "MENUITEM") {
        // SEPARATOR is compared with its quotes still unread, so an item whose caption is
        // "SEPARATOR" is not taken for one.
        if (!args.empty() && args[0] == "SEPARATOR") {
          item.separator = true;
        } else {
          item.text = args.empty() ? std::string() : Unquote(args[0]);
          item.commandId = args.size() > 1 ? Id(args[1]).value_or(0) : 0;
        }
      } else {
        result_.problems.push_back(menuName + ": " + line + ": unknown menu statement");
        continue;
      }
      items.push_back(std::move(item));
    }
    return items;
  }

  // Lines such as `"S", ID_SAVE, VIRTKEY, CONTROL` or `VK_F5, ID_REFRESH, VIRTKEY`.
  void ReadAccelerators() {
    while (next_ < lines_.size() && FirstWord(lines_[next_]) != "BEGIN")
      ++next_;
    ++next_;
    while (next_ < lines_.size() && FirstWord(lines_[next_]) != "END") {
      // These lines have no keyword, so an empty one is passed and the key itself becomes the
      // first argument.
      std::vector<std::string> args = Arguments(" " + lines_[next_++], "");
      if (args.size() < 2)
        continue;
      // The size test above makes begin() + 2 valid; with just a key and a command the set is
      // empty.
      std::set<std::string> options(args.begin() + 2, args.end());
      std::string key = IsQuoted(args[0]) ? Unquote(args[0]) : args[0];
      bool control = options.count("CONTROL") > 0;
      // "^S" is the script's other way to write Ctrl+S.
      if (key.size() == 2 && key[0] == '^') {
        control = true;
        key = key.substr(1);
      }
      if (key.rfind("VK_", 0) == 0)
        key = key.substr(3);
      // The modifiers come in a fixed order, whatever their order in the script: "S" with SHIFT
      // and CONTROL gives "Ctrl+Shift+S", and VK_F5 alone gives "F5".
      std::string text;
      if (control)
        text += "Ctrl+";
      if (options.count("SHIFT") > 0)
        text += "Shift+";
      if (options.count("ALT") > 0)
        text += "Alt+";
      if (const std::optional<int> command = Id(args[1]))
        accelerators_[*command] = text + key;
    }
    ++next_;
  }

  void ApplyAccelerators() {
    for (auto& [id, items] : result_.menus)
      ApplyAccelerators(items);
  }
  void ApplyAccelerators(std::vector<MenuItemDescription>& items) {
    for (MenuItemDescription& item : items) {
      // Id 0 stands for a command that could not be resolved, so it gets no accelerator. A table's
      // entry goes first; the menu text is used only when the accelerator is still empty.
      if (auto it = accelerators_.find(item.commandId);
          item.commandId != 0 && it != accelerators_.end())
        item.templateAccelerator = it->second;
      // A menu text that shows an accelerator promises it just as a table does.
      if (item.templateAccelerator.empty())
        item.templateAccelerator = MenuAccelerator(item.text);
      ApplyAccelerators(item.items);
    }
  }

  // Unchanged after construction; the readers hold references into it while they move the cursor.
  std::vector<std::string> lines_;
  // Index of the next unread statement, shared by all the readers.
  size_t next_ = 0;
  std::map<std::string, int> ids_;
  std::map<std::string, std::string> strings_;
  // Command id to the written form, such as "Ctrl+S", from all the accelerator tables together.
  std::map<int, std::string> accelerators_;
  ResourceScript result_;
};

}  // namespace

std::map<std::string, int> ReadResourceIds(std::string_view header) {
  std::map<std::string, int> ids;
  std::istringstream in{std::string(header)};
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string directive, name, value;
    words >> directive >> name >> value;
    if (directive != "#define" || value.empty())
      continue;
    // A define may have its number in brackets: "(101)" is read as 101.
    if (value.front() == '(' && value.back() == ')')
      value = value.substr(1, value.size() - 2);
    try {
      size_t used = 0;
      const int number = std::stoi(value, &used, 0);
      // Only a value that is a number to its end counts. One that starts with a number and goes on
      // otherwise is left out here, and one that does not start with a number throws and is left
      // out too.
      if (used == value.size())
        ids[name] = number;
    } catch (...) {
    }
  }
  return ids;
}

std::map<std::string, std::string> ReadResourceStrings(std::string_view header) {
  std::map<std::string, std::string> strings;
  std::istringstream in{std::string(header)};
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string directive, name, value;
    words >> directive >> name >> value;
    // The value is read up to the first blank, so a string with a blank in it lacks its closing
    // quote here and is not taken.
    if (directive == "#define" && IsQuoted(value))
      strings[name] = Unquote(value);
  }
  return strings;
}

ResourceScript ReadResourceScript(std::string_view script, std::string_view header) {
  return ScriptReader(script, header).Read();
}

WindowDescription DialogWindow(const ResourceScript& script, const DialogTemplate& dialog) {
  // Works on a copy, so the script's template stays as it was read.
  WindowDescription window = dialog.window;
  if (auto it = script.menus.find(dialog.menuId); dialog.menuId != 0 && it != script.menus.end())
    window.menu = it->second;
  // Called after the menu is set, so it is given the window with its menu in place.
  AddRuntimeCaptions(dialog.id, window);
  if (const CatalogueEntry* entry = FindInCatalogue(dialog.id))
    window.ownAltKeys = entry->ownAltKeys;
  return window;
}

std::vector<WindowDescription> ContextMenuWindows(const ResourceScript& script) {
  std::set<int> inMenuBars;
  // Dialogs without a menu put 0 in this set, so a menu with id 0 would not be listed either.
  for (const DialogTemplate& dialog : script.dialogs)
    inMenuBars.insert(dialog.menuId);
  std::vector<WindowDescription> windows;
  for (const auto& [id, items] : script.menus) {
    if (inMenuBars.count(id) > 0)
      continue;
    WindowDescription window;
    window.name = "context menu " + std::to_string(id);
    // A context menu is written as a popup inside its menu resource. The window gets the items of
    // the first popup, without the popup's own caption, so they form the top level.
    if (!items.empty())
      window.menu = items.front().items;
    windows.push_back(std::move(window));
  }
  return windows;
}

}  // namespace parlino::a11y
