#pragma once

#include <algorithm>

#include "platform/dialog_surface.h"

namespace parlino {

// Rebuilds a list with rebuild() and selects the same row index as before, or the last row when
// the list became shorter; nothing is selected when nothing was. The selection follows the row
// number, not what the row shows.
template <typename Rebuild>
void RefillKeepingSelection(DialogSurface& surface, int listId, Rebuild&& rebuild) {
  const int selected = surface.ListSelection(listId);
  rebuild();
  if (selected < 0)
    return;
  const int rows = surface.ListRowCount(listId);
  if (rows > 0)
    surface.ListSelect(listId, std::min(selected, rows - 1));
}

}  // namespace parlino
