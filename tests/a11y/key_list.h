#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "window_catalogue.h"
#include "window_rules.h"

// The manual's chapter of keys, made from the windows themselves: each window's access keys
// (its buttons and labelled fields), its menu with the access key of every item, the
// accelerators its menu shows, and the keys the catalogue gives it.
namespace parlino::a11y {

inline constexpr std::string_view kKeyChapterHeading = "11. キーの一覧";

// One window's section, numbered "11.<number>".
std::string RenderWindowKeys(int number, const CatalogueEntry& entry,
                             const WindowDescription& window);
// The chapter's body (what follows its heading): an introduction and the sections in order.
std::string RenderKeyChapterBody(const std::string& sections);

// The body of the key chapter in a manual (LF or CR LF line ends, read as LF); none when the
// manual has no such chapter.
std::optional<std::string> KeyChapterBody(std::string_view manual);
// The section of one window in a chapter body ("11.<number> ..." up to the next section).
std::string WindowSection(std::string_view chapterBody, int number);
// The manual with its key chapter's body replaced; none when it has no such chapter.
std::optional<std::string> WithKeyChapterBody(std::string_view manual, std::string_view body);

// The same for any chapter of the manual, by its heading line ("10. メッセージの一覧").
std::optional<std::string> ChapterBody(std::string_view manual, std::string_view heading);
std::optional<std::string> WithChapterBody(std::string_view manual, std::string_view heading,
                                           std::string_view body);

// A caption as the manual writes it: "通話先の選択(&W)..." -> "通話先の選択...".
std::string PlainCaption(std::string_view caption);

}  // namespace parlino::a11y
