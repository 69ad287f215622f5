// The status text of each layout, and the room it takes in a font of a given cell.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// The status text of a layout (8 and above: none, the text is left as it is)
// for a period's number, its seconds, the day's total seconds and the time.
void FormatStatusText(int layout, int32_t period, int32_t elapsed, int32_t total, const SYSTEMTIME& now, char* text,
                      size_t cap);

struct StatusExtent {
    int32_t width, height;
};
// What a layout's text needs at its widest (every counter below 100 hours):
// its longest line in bytes times the cell's width, its lines times the line's
// height. Layouts of 8 and above show no text and need nothing.
StatusExtent StatusTextExtent(int layout, int32_t charWidth, int32_t lineHeight);
