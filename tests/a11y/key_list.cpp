/*
 * Writes the manual's key chapter as plain text from window descriptions, and cuts chapters out of
 * a manual or puts new ones in. RenderWindowKeys makes one section from a window's controls, menu
 * and catalogue keys, and RenderKeyChapterBody sets the introduction before the joined sections.
 * The reading side splits text into lines, finds a chapter between its heading and the next rule,
 * and joins the lines again with LF. WindowSection cuts a section in the form RenderWindowKeys
 * gives it, so the two texts can be compared directly.
 */
#include "key_list.h"

#include <string>
#include <vector>

namespace parlino::a11y {
namespace {

// Names start in this column, so that the keys of every level line up.
constexpr size_t kNameColumn = 22;

// Columns a text takes in the manual's fixed-width Japanese font: ASCII one, all else two.
size_t Columns(std::string_view text) {
  // Counts UTF-8 characters by their first byte; continuation bytes (10xxxxxx) add nothing. "保留"
  // is six bytes but four columns.
  size_t columns = 0;
  for (unsigned char c : text) {
    if (c < 0x80)
      columns += 1;
    else if ((c & 0xC0) != 0x80)
      columns += 2;
  }
  return columns;
}

void AddLine(std::string& out, size_t indent, const std::string& key, const std::string& name) {
  const size_t used = indent + Columns(key);
  // With indent 4, "Alt+E" uses 9 columns, so 13 blanks lead to column 22. A key that uses more
  // than 20 gets two blanks instead; this test also keeps the unsigned subtraction from wrapping
  // round.
  out += std::string(indent, ' ') + key +
         (used + 2 <= kNameColumn ? std::string(kNameColumn - used, ' ') : "  ") + name + "\n";
}

void AddMenuLevel(std::string& out, const std::vector<MenuItemDescription>& items, size_t indent,
                  bool topLevel) {
  for (const MenuItemDescription& item : items) {
    if (item.separator)
      continue;
    const std::string caption = MenuCaption(item.text);
    const std::string key = AccessKey(caption);
    std::string name = PlainCaption(caption);
    const std::string accelerator = MenuAccelerator(item.text);
    if (!accelerator.empty())
      name += "（" + accelerator + "）";
    // Alt is needed only to open the menu bar; inside an open menu the letter alone chooses. "-"
    // marks an item without an access key.
    AddLine(out, indent, key.empty() ? "-" : (topLevel ? "Alt+" + key : key), name);
    AddMenuLevel(out, item.items, indent + 2, false);
  }
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The "<=" counts the piece after the last line end as a line: "a\n" gives "a" and "", and an
  // empty text gives one empty line. WithChapterBody has to allow for this extra line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string TrimLeft(std::string_view text) {
  const size_t begin = text.find_first_not_of(' ');
  return begin == std::string_view::npos ? std::string() : std::string(text.substr(begin));
}

// The line range [first, last) of the chapter body, over the manual's lines.
std::optional<std::pair<size_t, size_t>> BodyLines(const std::vector<std::string>& lines,
                                                   std::string_view chapterHeading) {
  size_t heading = 0;
  while (heading < lines.size() && lines[heading] != chapterHeading)
    ++heading;
  // The heading needs a rule of dashes on the next line. The first test also covers a heading that
  // was not found, as the index is then lines.size().
  if (heading + 1 >= lines.size() || !StartsWith(lines[heading + 1], "-----"))
    return std::nullopt;
  const size_t first = heading + 2;
  size_t last = first;
  // The body runs up to the next rule, the version line or the end of the manual, whichever comes
  // first.
  while (last < lines.size() && !StartsWith(lines[last], "-----") &&
         !StartsWith(TrimLeft(lines[last]), "Parlino Version"))
    ++last;
  return std::make_pair(first, last);
}

std::string Join(const std::vector<std::string>& lines, size_t first, size_t last) {
  std::string text;
  for (size_t i = first; i < last; ++i)
    text += lines[i] + "\n";
  return text;
}

}  // namespace

std::string PlainCaption(std::string_view caption) {
  std::string text(caption);
  // A label of two lines is one line of the manual.
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  // "(&W)" with a one-character key goes whole; a key inside a word loses only its marker.
  for (size_t open = text.find("(&"); open != std::string::npos; open = text.find("(&", open)) {
    const size_t close = text.find(')', open);
    const std::string key = AccessKey(text.substr(open + 1));
    // In "通話先の選択(&W)..." the bracket closes right after the one-letter key, so the group is cut
    // out. The search then goes on from the same place, where the following text has moved up.
    if (close != std::string::npos && !key.empty() && close == open + 2 + key.size()) {
      text.erase(open, close - open + 1);
    } else {
      // Steps past this "(&", or the next find would return it again and the loop would not end.
      open += 2;
    }
  }
  return WithoutAccessKeyMarkers(text);
}

std::string RenderWindowKeys(int number, const CatalogueEntry& entry,
                             const WindowDescription& window) {
  std::string out = std::string(kKeyChapterHeading.substr(0, 3)) + std::to_string(number) + " " +
                    entry.title + "\n\n";
  std::string controls;
  for (const ControlDescription& control : window.controls) {
    if (!control.visible || !ShowsAccessKey(control))
      continue;
    // One line a key: the captions that carry it, the template's first ("通話開始、会議開始").
    for (const std::string& key : AccessKeysOf(control)) {
      std::string names;
      for (const std::string& caption : CaptionsOf(control)) {
        const std::string name = PlainCaption(caption);
        // A caption with another key belongs on that key's line. A name equal to the whole list so
        // far, or to its last entry, is not repeated.
        if (AccessKey(caption) != key || names == name || names.ends_with("、" + name))
          continue;
        names += (names.empty() ? "" : "、") + name;
      }
      AddLine(controls, 4, "Alt+" + key, names);
    }
  }
  // A group's heading is written only when there is something to put under it.
  if (!controls.empty())
    out += "  ボタンと欄\n" + controls;
  if (!window.menu.empty()) {
    out += "  メニュー\n";
    AddMenuLevel(out, window.menu, 4, true);
  }
  if (!entry.specialKeys.empty()) {
    out += "  そのほかのキー\n";
    for (const SpecialKey& key : entry.specialKeys)
      AddLine(out, 4, key.keys, key.action);
  }
  return out + "\n";
}

// The introduction is fixed text. The keys it names are not taken from the windows, so a change to
// one of them has to be made here by hand too.
std::string RenderKeyChapterBody(const std::string& sections) {
  return "\n"
         "各画面のキーの一覧です。ボタンと欄は Alt キーを押しながら、括弧の中の\n"
         "文字のキーを押すと選べます。メニューは Alt キーを押しながら一番上の\n"
         "項目の文字のキーを押すと開き、その中の項目は文字のキーだけで選べます。\n"
         "この章はプログラムの画面から作られ、テストで画面と照らし合わせています。\n"
         "\n"
         "メニューの Alt+F（ファイル）、Alt+C（操作）、Alt+S（設定）、Alt+H（ヘルプ）\n"
         "などは、どの画面でもメニューを開きます。ボタンと欄はメニューと同じ文字を\n"
         "使いません。メニューを開こうとして通話が切れることのないよう、次のキーが\n"
         "変わりました。メイン画面：通話終了・会議終了 F → E、保留 H → O、\n"
         "相手名 C → N、通話ステータス S → U。会議ステータス画面：会議終了 F → E。\n"
         "チャット画面：送信 S → E。メニューの中の通話終了・会議終了・保留も、\n"
         "ボタンと同じ E と O になりました。\n"
         "\n"
         "メイン画面の Ctrl+Alt+Shift で始まるキーは、ほかのプログラムを使っている\n"
         "時にも働きます。ほかのプログラムのキーを奪うため、読み上げ設定の\n"
         "「キーボードショートカットをどのプログラムからでも使う」を入れた時だけ\n"
         "働きます。Windows は Windows キーとの組み合わせを、スクリーンリーダーは\n"
         "Insert、Caps Lock、テンキーとの組み合わせを使うので、どちらも使わない\n"
         "Ctrl+Alt+Shift と文字の組み合わせにしてあります。ほかのプログラムが同じ\n"
         "キーを使っている時は、そのキーの名前をメッセージでお知らせします。\n"
         "\n" +
         sections + "\n";
}

std::optional<std::string> KeyChapterBody(std::string_view manual) {
  return ChapterBody(manual, kKeyChapterHeading);
}

std::optional<std::string> ChapterBody(std::string_view manual, std::string_view heading) {
  const std::vector<std::string> lines = Lines(manual);
  const auto range = BodyLines(lines, heading);
  if (!range)
    return std::nullopt;
  return Join(lines, range->first, range->second);
}

std::string WindowSection(std::string_view chapterBody, int number) {
  const std::vector<std::string> lines = Lines(chapterBody);
  // The blank after the number keeps section 1 from matching "11.10 ".
  const std::string heading =
      std::string(kKeyChapterHeading.substr(0, 3)) + std::to_string(number) + " ";
  size_t first = 0;
  while (first < lines.size() && !StartsWith(lines[first], heading))
    ++first;
  size_t last = first + 1;
  while (last < lines.size() && !StartsWith(lines[last], kKeyChapterHeading.substr(0, 3)))
    ++last;
  if (first >= lines.size())
    return "";
  // A section ends with one blank line, as RenderWindowKeys makes it.
  while (last > first + 1 && lines[last - 1].empty() && lines[last - 2].empty())
    --last;
  return Join(lines, first, std::min(last, lines.size()));
}

std::optional<std::string> WithKeyChapterBody(std::string_view manual, std::string_view body) {
  return WithChapterBody(manual, kKeyChapterHeading, body);
}

std::optional<std::string> WithChapterBody(std::string_view manual, std::string_view heading,
                                           std::string_view body) {
  std::vector<std::string> lines = Lines(manual);
  const auto range = BodyLines(lines, heading);
  if (!range)
    return std::nullopt;
  // The body must end with a line end, because the next chapter's first line is joined directly to
  // it. The result has LF line ends even when the manual had CR LF.
  std::string text =
      Join(lines, 0, range->first) + std::string(body) + Join(lines, range->second, lines.size());
  // Lines() sees an empty last line after the final line end; keep just one line end.
  while (text.size() >= 2 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n')
    text.pop_back();
  return text;
}

}  // namespace parlino::a11y
