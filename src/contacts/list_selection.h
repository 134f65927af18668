#pragma once

#include <algorithm>

#include "platform/dialog_surface.h"

namespace parlino {

// The row to select after a refill of rows rows that had selected (-1: none) before: the same
// index, or the last row when the list became shorter; the first row when none was selected, so
// that a list with rows always shows where the keyboard is. -1 for an empty list.
inline int RowKeptAfterRefill(int selected, int rows) {
  if (rows <= 0)
    return -1;
  return selected < 0 ? 0 : std::min(selected, rows - 1);
}

// Rebuilds a list with rebuild() and selects the row RowKeptAfterRefill names. The selection
// follows the row number, not what the row shows.
template <typename Rebuild>
void RefillKeepingSelection(DialogSurface& surface, int listId, Rebuild&& rebuild) {
  const int selected = surface.ListSelection(listId);
  rebuild();
  const int row = RowKeptAfterRefill(selected, surface.ListRowCount(listId));
  if (row >= 0)
    surface.ListSelect(listId, row);
}

}  // namespace parlino
