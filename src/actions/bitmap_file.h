// Bitmap files: the header bytes of a device-independent bitmap file, and the writer of a bitmap to a file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// A row of width pixels of depth bits, padded to a multiple of 4 bytes.
uint64_t BitmapRowSize(int64_t width, int depth);
// Where the pixels begin: after the 14 + 40 bytes of headers and, for a depth of
// 8 or less, the colour table of 2^depth four-byte entries.
uint32_t BitmapPixelOffset(int depth);
// The 14-byte file header ("BM", file size, two reserved zeros, pixel offset).
std::array<uint8_t, 14> BitmapFileHeader(uint32_t imageSize, int depth);
// The 40-byte information header as the file holds it: planes 1, no
// compression, no resolution, every colour used.
std::array<uint8_t, 40> BitmapInfoHeaderBytes(int32_t width, int32_t height, int depth, uint32_t imageSize);
// Writes the bitmap to a new file of that name at depth bits per pixel (0: the
// bitmap's own). An existing file is replaced only when this process wrote it
// (a second capture in the same second); any other is left as it is. False
// when nothing was written whole (no such bitmap, its rows not given, the file
// not made, someone else's, or not written).
bool WriteBitmapFile(GdiObjectHandle bitmap, const char* name, int depth);
