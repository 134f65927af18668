#pragma once

namespace parlino {

class DialogSurface;
struct AppSettings;

// The two view options that every contact list window offers in its menu: "use display names"
// (ViewMode) and "hide offline users" (NoOffline).

// Sets the window's check marks of both options from the settings.
void ShowViewOptionMarks(DialogSurface& surface, const AppSettings& settings);

// Flips the option of commandId: its check mark in this window's menu, the settings field (1 or
// 0) and the same mark in the owner window's menu. False for any other command. The caller
// refills its list.
bool ToggleViewOption(DialogSurface& surface, AppSettings& settings, int commandId);

}  // namespace parlino
