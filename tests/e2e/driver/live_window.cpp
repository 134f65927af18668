/*
 * Reads a dialog of another process into an a11y::WindowDescription for the accessibility rules.
 * ReadLiveWindow first has MeasureTabCycle drive the real focus round the window, then walks the
 * same direct children to describe each control, and last opens the program file as data to read
 * the menu bar. Measuring really moves the focus, so the window must be handling messages and keys
 * while this runs. What cannot be read or does not agree about the menu is appended to the
 * caller's problems, and the description is returned all the same.
 */
#include "driver/live_window.h"

#include <oleacc.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>

#include "driver/wait.h"
#include "driver/wide_text.h"
#include "driver/windows.h"
#include "platform/win32/field_label.h"
#include "runtime_captions.h"
#include "window_catalogue.h"

namespace parlino::e2e {
namespace {

// The longest wait for one move of the focus. A key press that moves nothing costs this once,
// since MeasureTabCycle stops there.
constexpr std::chrono::milliseconds kFocusWait{1500};

// Follows the sibling chain, so the handles come in z-order, which is also the order the dialog
// manager tabs through. Grandchildren, such as the edit inside a combo box, are left out.
std::vector<HWND> DirectChildren(HWND window) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

// The style alone would also count hidden and disabled controls, which Tab passes over.
// IsWindowVisible looks at the parents too, so no control of a hidden dialog passes.
bool IsTabStop(HWND control) {
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  return (style & WS_TABSTOP) != 0 && IsWindowVisible(control) && IsWindowEnabled(control);
}

// The name the accessibility layer gives a control (MSAA client object, the control itself).
std::optional<std::string> AccessibleName(HWND control) {
  // Nothing is returned when the control yields no accessible object, but an empty string when the
  // object is there and gives no name.
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible))) ||
      accessible == nullptr)
    return std::nullopt;
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::string result;
  if (SUCCEEDED(accessible->get_accName(self, &name)) && name != nullptr)
    result = Utf8(std::wstring_view(name, SysStringLen(name)));
  if (name != nullptr)
    SysFreeString(name);
  accessible->Release();
  return result;
}

// Wine's ntdll exports wine_get_version and the one of Windows does not, so finding the export is
// the whole test.
bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The fields whose accessible name Wine's accessibility layer does not give as Windows does.
bool WineNamesOtherwise(const a11y::ControlDescription& control) {
  const a11y::ControlKind kind = a11y::KindOf(control);
  return (kind == a11y::ControlKind::kEdit && control.className.rfind("RichEdit", 0) == 0) ||
         kind == a11y::ControlKind::kList;
}

// Modifiers come in a fixed order, then the key: FCONTROL with VK_F5 (116) gives "Ctrl+F5", as 116
// - 112 + 1 is 5. A key that is no digit, letter or function key keeps its number, so VK_DELETE
// becomes "VK46".
std::string AcceleratorText(const ACCEL& accel) {
  std::string text;
  if (accel.fVirt & FCONTROL)
    text += "Ctrl+";
  if (accel.fVirt & FSHIFT)
    text += "Shift+";
  if (accel.fVirt & FALT)
    text += "Alt+";
  const WORD key = accel.key;
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
    return text + static_cast<char>(key);
  if (key >= VK_F1 && key <= VK_F24)
    return text + "F" + std::to_string(key - VK_F1 + 1);
  return text + "VK" + std::to_string(key);
}

// Called once per accelerator table, adding to the map passed through param. A command with
// several entries keeps the text of the last one read. TRUE keeps the enumeration going, even past
// a table that does not load.
BOOL CALLBACK CollectAccelerators(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR param) {
  auto& accelerators = *reinterpret_cast<std::map<int, std::string>*>(param);
  HACCEL table = LoadAcceleratorsW(module, name);
  if (table == nullptr)
    return TRUE;
  std::vector<ACCEL> entries(static_cast<size_t>(CopyAcceleratorTableW(table, nullptr, 0)));
  CopyAcceleratorTableW(table, entries.data(), static_cast<int>(entries.size()));
  for (const ACCEL& entry : entries)
    accelerators[entry.cmd] = AcceleratorText(entry);
  DestroyAcceleratorTable(table);
  return TRUE;
}

std::vector<a11y::MenuItemDescription> ReadMenu(HMENU menu,
                                                const std::map<int, std::string>& accelerators) {
  std::vector<a11y::MenuItemDescription> items;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    // With no buffer given, this first call only reports the length of the text in cch; the second
    // call below fetches the text itself.
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info))
      continue;
    // The reported length leaves out the terminating zero, so "Open" reports 4 and needs 5.
    info.cch += 1;
    std::vector<wchar_t> buffer(info.cch, L'\0');
    info.dwTypeData = buffer.data();
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    a11y::MenuItemDescription item;
    item.separator = (info.fType & MFT_SEPARATOR) != 0;
    item.text = Utf8(buffer.data());
    if (info.hSubMenu != nullptr)
      item.items = ReadMenu(info.hSubMenu, accelerators);
    else
      item.commandId = static_cast<int>(info.wID);
    // The accelerator table wins over the item's own text, which is asked only when the table has
    // nothing for this command. An item that opens a submenu has no command id set, hence the test
    // against 0.
    if (auto it = accelerators.find(item.commandId);
        item.commandId != 0 && it != accelerators.end())
      item.templateAccelerator = it->second;
    if (item.templateAccelerator.empty())
      item.templateAccelerator = a11y::MenuAccelerator(item.text);
    items.push_back(std::move(item));
  }
  return items;
}

// The menu id a dialog template names (DLGTEMPLATEEX: the menu follows the 26-byte header as
// 0x0000 for none or 0xFFFF and an ordinal); 0 for none.
int TemplateMenuId(HMODULE module, int templateId) {
  // A result of -1 means that the template is missing or not in the extended form, which the
  // caller reports; 0 is a valid answer for a dialog without a menu.
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(templateId), MAKEINTRESOURCEW(5));
  if (found == nullptr)
    return -1;
  const auto* words = static_cast<const WORD*>(LockResource(LoadResource(module, found)));
  if (words == nullptr || words[0] != 1 || words[1] != 0xFFFF)
    return -1;  // not DLGTEMPLATEEX
  // 13 words of 2 bytes are the 26 bytes of the header.
  const WORD* menu = words + 13;
  return menu[0] == 0xFFFF ? menu[1] : 0;
}

}  // namespace

std::vector<HWND> MeasureTabCycle(HWND window) {
  std::vector<HWND> cycle;
  HWND first = nullptr;
  for (HWND child : DirectChildren(window)) {
    if (IsTabStop(child)) {
      first = child;
      break;
    }
  }
  if (first == nullptr)
    return cycle;
  // Posted to the dialog so that its own thread moves the focus; TRUE says that wParam is a
  // control's handle. The post returns at once, hence the wait. If the focus never arrives, the
  // cycle stays empty.
  PostMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
  if (!WaitUntil([&] { return FocusedControl(window) == first; }, kFocusWait))
    return cycle;
  cycle.push_back(first);
  // The bound ends the loop even if the focus never returns to the first stop: a window with 5
  // children gets at most 7 presses.
  for (size_t presses = 0; presses < DirectChildren(window).size() + 2; ++presses) {
    HWND before = FocusedControl(window);
    PressKey(before, VK_TAB);
    if (!WaitUntil([&] { return FocusedControl(window) != before; }, kFocusWait))
      break;  // the focus stays: Tab is caught, or there is one stop only
    HWND now = FocusedControl(window);
    // The focus may land on a part of a control (a combo box's edit): count the child itself.
    while (now != nullptr && GetParent(now) != window)
      now = GetParent(now);
    // Null means the focus left this window. Meeting any control again closes the cycle, even if
    // it is not the first, so each control is listed once.
    if (now == nullptr || now == first || std::find(cycle.begin(), cycle.end(), now) != cycle.end())
      break;
    cycle.push_back(now);
  }
  return cycle;
}

a11y::WindowDescription ReadLiveWindow(HWND window, int templateId, const std::wstring& exePath,
                                       std::vector<std::string>& problems) {
  a11y::WindowDescription description;
  description.name = "dialog " + std::to_string(templateId);
  if (const a11y::CatalogueEntry* entry = a11y::FindInCatalogue(templateId))
    description.ownAltKeys = entry->ownAltKeys;
  // Measured before the loop, as every control's tabPosition is looked up in it.
  const std::vector<HWND> cycle = MeasureTabCycle(window);
  const bool underWine = RunningUnderWine();
  for (HWND child : DirectChildren(window)) {
    a11y::ControlDescription control;
    control.id = GetDlgCtrlID(child);
    control.className = ClassName(child);
    control.style = static_cast<std::uint32_t>(GetWindowLongW(child, GWL_STYLE));
    control.text = WindowText(child);
    RECT rect{};
    GetWindowRect(child, &rect);
    // A RECT is passed as its two corner points, turning screen coordinates into those of the
    // dialog's client area.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    control.bounds = {rect.left, rect.top, rect.right, rect.bottom};
    control.visible = IsWindowVisible(child) != FALSE;
    control.enabled = IsWindowEnabled(child) != FALSE;
    // A control the focus never reached keeps the default tabPosition.
    if (auto at = std::find(cycle.begin(), cycle.end(), child); at != cycle.end())
      control.tabPosition = static_cast<int>(at - cycle.begin());
    const a11y::ControlKind kind = a11y::KindOf(control);
    if (underWine && WineNamesOtherwise(control))
      control.accessibleName = win32::FieldLabel(child);  // see the header
    else if (kind == a11y::ControlKind::kEdit || kind == a11y::ControlKind::kList ||
             kind == a11y::ControlKind::kCombo)
      control.accessibleName = AccessibleName(child);
    description.controls.push_back(std::move(control));
  }
  a11y::AddRuntimeCaptions(templateId, description);

  // Loaded as data, the program's code is not run and only its resources can be reached.
  HMODULE module = LoadLibraryExW(exePath.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) {
    problems.push_back("Parlino.exe could not be read for its menus");
    return description;
  }
  const int menuId = TemplateMenuId(module, templateId);
  if (menuId < 0)
    problems.push_back("no dialog template " + std::to_string(templateId) + " in Parlino.exe");
  // Both sides are reduced to "has a menu" and must agree. A menuId of -1 counts as naming none.
  if ((menuId > 0) != (GetMenu(window) != nullptr))
    problems.push_back(menuId > 0 ? "the template names a menu, the window has none"
                                  : "the window has a menu its template does not name");
  if (menuId > 0) {
    // Filled before the menu is read, because ReadMenu looks up each command in it.
    std::map<int, std::string> accelerators;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(9), CollectAccelerators,
                       reinterpret_cast<LONG_PTR>(&accelerators));
    if (HMENU menu = LoadMenuW(module, MAKEINTRESOURCEW(menuId))) {
      description.menu = ReadMenu(menu, accelerators);
      // A menu from LoadMenuW that is attached to no window is not freed by the system until the
      // process ends.
      DestroyMenu(menu);
    }
  }
  FreeLibrary(module);
  return description;
}

}  // namespace parlino::e2e
