/*
 * Reads and rewrites an INI file while hiding its encoding from the callers. DecodeIni picks the
 * encoding from the leading bytes and removes the mark; EncodeIni puts the same mark and encoding
 * back, so the two must stay inverse. RewriteIniFile reads, decodes, edits, encodes and writes, in
 * that order.
 */
#include "app/ini_file.h"

#include "text/encoding.h"

namespace parlino {

namespace {

enum class IniEncoding { kCp932, kUtf8Bom, kUtf16Le, kUtf16Be };

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

struct IniText {
  IniEncoding encoding = IniEncoding::kCp932;
  std::string text;  // without the byte order mark; UTF-8 for a UTF-16 file
};

std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian) {
  // The division rounds down, so an odd last byte is dropped and the index 2 * i + 1 stays in
  // range.
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Taken as unsigned char because a sign-extended byte of 0x80 or more would overwrite the
    // other half when combined. Little-endian bytes 42 30 give 0x3042.
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    units[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return text::Utf16ToUtf8(units);
}

std::string Utf8ToUtf16Bytes(std::string_view utf8, bool bigEndian) {
  std::string bytes;
  for (const char16_t unit : text::Utf8ToUtf16(utf8)) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

IniText DecodeIni(std::string_view bytes) {
  if (bytes.starts_with(kUtf16LeBom))
    return {IniEncoding::kUtf16Le, Utf16BytesToUtf8(bytes.substr(2), false)};
  if (bytes.starts_with(kUtf16BeBom))
    return {IniEncoding::kUtf16Be, Utf16BytesToUtf8(bytes.substr(2), true)};
  if (bytes.starts_with(kUtf8Bom))
    return {IniEncoding::kUtf8Bom, std::string(bytes.substr(kUtf8Bom.size()))};
  // Without a mark the bytes pass through unconverted, so whatever an edit leaves alone is stored
  // back exactly.
  return {IniEncoding::kCp932, std::string(bytes)};
}

std::string EncodeIni(const IniText& ini) {
  switch (ini.encoding) {
    case IniEncoding::kUtf16Le:
      return std::string(kUtf16LeBom) + Utf8ToUtf16Bytes(ini.text, false);
    case IniEncoding::kUtf16Be:
      return std::string(kUtf16BeBom) + Utf8ToUtf16Bytes(ini.text, true);
    case IniEncoding::kUtf8Bom:
      return std::string(kUtf8Bom) + ini.text;
    case IniEncoding::kCp932:
      break;
  }
  return ini.text;
}

}  // namespace

std::optional<std::string> ReadIniText(SystemServices& system, const std::string& path) {
  const std::optional<std::string> file = system.ReadFile(path);
  if (!file)
    return std::nullopt;
  return DecodeIni(*file).text;
}

bool RewriteIniFile(SystemServices& system, const std::string& path,
                    const std::function<std::string(std::string_view text)>& edit) {
  const std::optional<std::string> current = system.ReadFile(path);
  if (!current && system.FileExists(path))
    return false;
  // Only a missing file gets here without contents. Empty text carries no mark, so DecodeIni picks
  // code page 932 and the new file gets no mark either.
  IniText ini = DecodeIni(current.value_or(std::string()));
  ini.text = edit(ini.text);
  return system.WriteFileAtomic(path, EncodeIni(ini));
}

}  // namespace parlino
