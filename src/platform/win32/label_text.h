#pragma once

#include <string>
#include <string_view>

namespace parlino::win32 {

// A label's caption as a screen reader names the field it labels: the access key markers
// are dropped ("ログイン名(&A)" -> "ログイン名(A)") and "&&", which shows one "&", stays one "&".
// Portable, so that it is testable anywhere.
inline std::string CaptionWithoutAccessKeyMarkers(std::string_view caption) {
  std::string result;
  result.reserve(caption.size());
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

}  // namespace parlino::win32
