#include "calls/call_list_names.h"

#include <algorithm>
#include <functional>

#include "app/app_settings.h"
#include "platform/dialog_surface.h"
#include "skype/skype_link.h"

namespace parlino {

std::string CallListName(const SkypeLink& link, const std::string& name, int viewMode) {
  if (viewMode != 1)
    return name;
  if (name == "echo123")
    return "Skype通話音声テスト";
  const auto contact = link.friends.find(name);
  if (contact != link.friends.end() && !contact->second.fullName.empty())
    return contact->second.fullName;
  return name;
}

void SortByteOrder(std::vector<std::string>& names, bool ascending) {
  if (ascending)
    std::sort(names.begin(), names.end());
  else
    std::sort(names.begin(), names.end(), std::greater<>());
}

void ToggleUseDisplayNames(DialogSurface& surface, AppSettings& settings) {
  constexpr int kUseDisplayNames = 32803;
  const bool checked = !surface.IsMenuItemChecked(kUseDisplayNames);
  surface.CheckMenuItem(kUseDisplayNames, checked);
  settings.ViewMode = checked ? 1 : 0;
  surface.CheckOwnerMenuItem(kUseDisplayNames, checked);
}

}  // namespace parlino
