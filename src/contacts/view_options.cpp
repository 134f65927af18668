/*
 * Keeps the two view options alike in the settings, in a contact list window's menu and in its
 * owner's menu.
 */
#include "contacts/view_options.h"

#include "app/app_settings.h"
#include "platform/dialog_surface.h"
#include "resource.h"

namespace parlino {

void ShowViewOptionMarks(DialogSurface& surface, const AppSettings& settings) {
  // Only the value 1 counts as on; any other stored number shows no mark.
  surface.CheckMenuItem(ID_VIEW_USE_DISPLAY_NAMES, settings.ViewMode == 1);
  surface.CheckMenuItem(ID_VIEW_HIDE_OFFLINE, settings.NoOffline == 1);
}

bool ToggleViewOption(DialogSurface& surface, AppSettings& settings, int commandId) {
  int* field = nullptr;
  if (commandId == ID_VIEW_USE_DISPLAY_NAMES)
    field = &settings.ViewMode;
  else if (commandId == ID_VIEW_HIDE_OFFLINE)
    field = &settings.NoOffline;
  if (field == nullptr)
    return false;
  // The new state comes from this window's mark, not from the setting: a marked item becomes
  // unmarked and its field 0.
  const bool checked = !surface.IsMenuItemChecked(commandId);
  surface.CheckMenuItem(commandId, checked);
  *field = checked ? 1 : 0;
  surface.CheckOwnerMenuItem(commandId, checked);
  return true;
}

}  // namespace parlino
