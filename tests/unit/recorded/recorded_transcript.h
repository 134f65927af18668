#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "test_paths.h"

// Sessions recorded against a real Skype, transcribed as data (tests/unit/data/recorded/*.txt):
//   -> COMMAND        what the client sent; "@<ms> -> COMMAND" when the recording gives the time
//   <- TEXT           what Skype sent
//   sim LINE          a scenario line that makes the simulator play this Skype (not recorded)
//   # ...             a comment
namespace parlino::testing::recorded {

struct Line {
  bool fromClient = false;
  std::string text;
  std::int64_t atMs = -1;  // when the client sent it, where recorded
  int number = 0;          // in the file
};

struct Transcript {
  std::string name;
  std::string simScenario;  // the "sim" lines
  std::vector<Line> lines;
  std::string error;  // what is wrong with the file, if anything
};

inline std::vector<std::filesystem::path> Files() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(test_paths::TestDataDir() / "recorded")) {
    if (entry.path().extension() == ".txt")
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

inline Transcript Load(const std::filesystem::path& path) {
  Transcript transcript;
  transcript.name = path.stem().string();
  std::ifstream in(path);
  if (!in)
    transcript.error = "cannot read " + path.string();
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (text.empty() || text[0] == '#')
      continue;
    if (text.starts_with("sim ")) {
      transcript.simScenario += text.substr(4) + "\n";
      continue;
    }
    Line line;
    line.number = number;
    if (text[0] == '@') {
      const std::size_t blank = text.find(' ');
      line.atMs = std::stoll(text.substr(1, blank - 1));
      text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    }
    if (text.starts_with("-> ")) {
      line.fromClient = true;
    } else if (!text.starts_with("<- ") || line.atMs >= 0) {
      transcript.error = path.filename().string() + ":" + std::to_string(number) + ": not a line";
      return transcript;
    }
    line.text = text.substr(3);
    transcript.lines.push_back(std::move(line));
  }
  return transcript;
}

// The call id of a text ("CALL <id> ...", "GET|SET|ALTER CALL <id> ..."), or empty.
inline std::string CallIdOf(std::string_view text) {
  std::istringstream words{std::string(text)};
  std::string first, second, third;
  words >> first >> second >> third;
  const std::string& id = first == "CALL" ? second : second == "CALL" ? third : std::string();
  return !id.empty() &&
                 std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })
             ? id
             : std::string();
}

// The texts with call ids and conference ids replaced by "#1", "#2", ... in order of first
// appearance, so that a session replayed with other ids compares equal.
inline std::vector<std::string> WithNumberedIds(const std::vector<std::string>& texts) {
  std::map<std::string, std::string> ids;
  auto numbered = [&](const std::string& id) {
    const auto [it, added] = ids.try_emplace(id, "#" + std::to_string(ids.size() + 1));
    return it->second;
  };
  std::vector<std::string> result;
  for (std::string text : texts) {
    if (const std::string id = CallIdOf(text); !id.empty())
      text.replace(text.find(" " + id) + 1, id.size(), numbered(id));
    static constexpr std::string_view kConfId = " CONF_ID ";
    if (const std::size_t at = text.find(kConfId);
        at != std::string::npos && text.substr(at + kConfId.size()) != "0")
      text = text.substr(0, at + kConfId.size()) +
             numbered("conf " + text.substr(at + kConfId.size()));
    result.push_back(std::move(text));
  }
  return result;
}

}  // namespace parlino::testing::recorded
