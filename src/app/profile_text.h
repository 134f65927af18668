#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reading and editing the text of an INI file the way Windows' private profile functions do:
// section and key names match without regard to ASCII case, blanks around names, '=' and values
// are ignored, lines beginning with ';' are comments. The text is code page 932; only ASCII
// names and values are looked at, every other byte is kept as it stands.
namespace parlino::profile {

// The value of key in section, blanks trimmed and one pair of enclosing quotes removed;
// nullopt when the section or the key is absent.
std::optional<std::string> ReadString(std::string_view text, std::string_view section,
                                      std::string_view key);

// GetPrivateProfileInt: defaultValue when the key is absent or its value empty; otherwise the
// leading decimal number of the value with an optional sign ("12abc" is 12, "abc" is 0),
// wrapping like a 32-bit integer.
std::int32_t ReadInt(std::string_view text, std::string_view section, std::string_view key,
                     std::int32_t defaultValue);

// WritePrivateProfileString: the line of key in section becomes "key=value"; a missing key is
// appended after the last entry of the section, a missing section at the end of the text.
// Every other line is kept byte for byte. New lines end with CR LF.
std::string WriteString(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace parlino::profile
