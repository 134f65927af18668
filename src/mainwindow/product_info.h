#pragma once

// Facts about the product that the publisher sets, in one place: the built-in addresses of the
// Help menu's two web pages ("Parlino.ini" may name others, see web_address.h). Both are opened
// with the shell, so both must stay https addresses (checked before use).
namespace parlino::product {

inline constexpr const char* kHomePageAddress = "https://lumivox.example/";
inline constexpr const char* kFeedbackAddress = "https://lumivox.example/parlino/feedback/";

}  // namespace parlino::product
