#pragma once

#include <map>
#include <string>
#include <vector>

#include <windows.h>

namespace parlino::e2e {

// The texts of a window of another process that its controls cannot show whole, one line each
// ("1139 label "ログイン名(&A)": 130x16 in 120x15"), for a window shown at dpi dots per inch:
// - the caption of every visible label, button, check box, radio button and group box, measured
//   in the control's own font by the window itself (kCaptionExtentQuery: Parlino runs with
//   PARLINO_TEST_HOOKS=1), laid out as the control lays it out, against the room the control
//   leaves it (a label that breaks lines must fit its height; one that does not, its width);
// - every column title and cell of every visible list view, measured by the list view, against
//   its column's width (a list view draws a cell with a margin at either side).
// A window that does not answer the query gives one line saying so.
std::vector<std::string> TextsThatDoNotFit(HWND window, int dpi);

// How large a window of another process draws its captions and pictures, by the place of each
// control among the window's children: the height in pixels of every visible caption in its own
// font (one line; as TextsThatDoNotFit measures it), and the width of every picture.
struct DrawnSizes {
  std::map<int, int> captionHeights;
  std::map<int, int> pictureWidths;
};
DrawnSizes MeasureDrawnSizes(HWND window);

}  // namespace parlino::e2e
