#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/system_services.h"

namespace parlino {

// The contacts the user marked in the contact list: with "印を付けたコンタクトだけ" on in the
// speech settings, only their coming online and going offline is announced. Kept in
// "MarkedContacts.txt" beside the executable, one Skype name a line (code page 932, CR LF), the
// file replaced as a whole at every change. A name is a value: it is stored as it stands, and a
// name a line cannot hold as it stands (a line break or another control character, a character
// without a code in code page 932) is never marked.
class MarkedContacts {
 public:
  static constexpr const char* kFileName = "MarkedContacts.txt";

  // The file beside the executable.
  static std::string FilePath(SystemServices& system);

  // Replaces the marks with the file's; no file gives none. Lines that cannot be a name are
  // left out.
  void Load(SystemServices& system, const std::string& path);
  // Writes every mark; false when the file could not be written.
  bool Save(SystemServices& system, const std::string& path) const;

  static bool CanMark(std::string_view name);
  bool IsMarked(const std::string& name) const { return names_.count(name) != 0; }
  // Marks an unmarked name and unmarks a marked one; false (nothing changed) for a name that
  // cannot be marked.
  bool Toggle(const std::string& name);

  const std::set<std::string>& Names() const { return names_; }

 private:
  std::set<std::string> names_;
};

}  // namespace parlino
