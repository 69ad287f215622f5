// What the simulated desktop shows of pop-ups and the log viewer: lists, scroll positions, capture, cursor, paintings.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

struct HostDrawnText {
    int32_t x, y;
    std::string text;  // Shift-JIS
};
// The last picture a window painted with OsPaintDrawing.
struct HostDrawingView {
    uint32_t background = 0, textColour = 0;
    FontHandle font = nullptr;
    std::vector<OsDrawRect> rects;
    std::vector<HostDrawnText> texts;
};

WindowHandle HostCaptureWindow();
// The window that has the keyboard focus (OsSetFocus), null when none or gone.
WindowHandle HostFocusWindow();
// The cursor the program last set (IDC_ARROW, IDC_SIZEWE), 0 before any.
int HostCurrentCursor();
HostDrawingView HostLastPainting(WindowHandle window);
// A combo box's entries in order, and its selection (-1 none).
std::vector<std::string> HostComboItems(WindowHandle control, int* selected);
int HostEditFirstVisibleLine(WindowHandle control);
// The order in which OsFindFiles hands over what it found: as the folder
// lists it, ascending or descending by name (Windows file systems differ).
enum class HostFindOrder { AsListed, Ascending, Descending };
void HostSetFindOrder(HostFindOrder order);

// Used by the desktop itself.
void HostForgetViewerState();
void HostReleaseCaptureRecord();
