// CaptureScreen and WriteBitmapFile: the primary screen saved as a 24-bit bitmap file named after the time.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "actions/actions.h"
#include "actions/bitmap_file.h"
#include "core/app_state.h"
#include "platform/platform.h"
#include "platform/winconst.h"

namespace {

constexpr uint32_t kHeadersSize = 14 + 40;
// Larger images are refused rather than risk a size that wraps in 32 bits.
constexpr uint64_t kMostImageSize = uint64_t{1} << 31;

void Put16(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool WriteAll(FileHandle file, const void* data, size_t size) {
    size_t done = 0;
    return OsWriteFile(file, data, size, &done) && done == size;
}

// The last pictures this process wrote, by name and size: the only files of
// theirs it may write over (a second capture in the same second). The folder
// comes from the settings file, so whatever else is there keeps its bytes.
struct Made {
    std::string name;
    int64_t size;
};
std::mutex madeLock;
std::vector<Made> made;
constexpr size_t kMadeKept = 16;

bool MadeHere(const char* name, int64_t size) {
    std::lock_guard<std::mutex> hold(madeLock);
    for (const Made& m : made)
        if (m.name == name && m.size == size) return true;
    return false;
}

void NoteMade(const char* name, int64_t size) {
    std::lock_guard<std::mutex> hold(madeLock);
    for (auto it = made.begin(); it != made.end(); ++it)
        if (it->name == name) {
            made.erase(it);
            break;
        }
    if (made.size() >= kMadeKept) made.erase(made.begin());
    made.push_back({name, size});
}

// The file to write the picture to: a new one, or one this process wrote; a
// file of the name that is someone else's is left alone (null).
FileHandle OpenOwnFile(const char* name) {
    if (OsFileExists(name)) {
        FileHandle there = OsCreateFile(name, kFileRead, kShareRead | kShareWrite | kShareDelete, kOpenExisting);
        if (there == nullptr) return nullptr;
        const int64_t size = OsGetFileSize(there);
        OsCloseFile(there);
        if (size < 0 || !MadeHere(name, size)) return nullptr;
        return OsCreateFile(name, kFileWrite, kShareNone, kCreateAlways);
    }
    // Kept as it is should one appear meanwhile: only an empty file is written into.
    FileHandle file = OsCreateFile(name, kFileRead | kFileWrite, kShareNone, kOpenAlways);
    if (file != nullptr && OsGetFileSize(file) != 0) {
        OsCloseFile(file);
        return nullptr;
    }
    return file;
}

}  // namespace

uint64_t BitmapRowSize(int64_t width, int depth) {
    if (width <= 0 || depth <= 0) return 0;
    return (static_cast<uint64_t>(width) * static_cast<uint64_t>(depth) + 31) / 32 * 4;
}

uint32_t BitmapPixelOffset(int depth) {
    return depth > 8 ? kHeadersSize : kHeadersSize + 4u * (1u << (depth < 0 ? 0 : depth));
}

std::array<uint8_t, 14> BitmapFileHeader(uint32_t imageSize, int depth) {
    std::array<uint8_t, 14> h{};
    const uint32_t offset = BitmapPixelOffset(depth);
    h[0] = 'B';
    h[1] = 'M';
    Put32(&h[2], imageSize + offset);
    Put32(&h[10], offset);  // the two reserved words at 6 and 8 stay 0
    return h;
}

std::array<uint8_t, 40> BitmapInfoHeaderBytes(int32_t width, int32_t height, int depth, uint32_t imageSize) {
    std::array<uint8_t, 40> h{};
    Put32(&h[0], 40);
    Put32(&h[4], static_cast<uint32_t>(width));
    Put32(&h[8], static_cast<uint32_t>(height));
    Put16(&h[12], 1);
    Put16(&h[14], static_cast<uint32_t>(depth));
    Put32(&h[20], imageSize);  // compression (16), resolutions and colour counts stay 0
    return h;
}

bool WriteBitmapFile(GdiObjectHandle bitmap, const char* name, int depth) {
    OsBitmapFacts facts{};
    if (!bitmap || !OsGetBitmapFacts(bitmap, &facts)) return false;
    if (depth == 0) depth = facts.bitsPerPixel;
    const int32_t height = facts.height;
    // The rows the platform hands back are as long as the width and depth say;
    // the buffer is sized from them, never from a figure the call reports.
    const uint64_t image = BitmapRowSize(facts.width, depth) * static_cast<uint64_t>(height > 0 ? height : 0);
    if (image == 0 || image > kMostImageSize || depth > 32) return false;
    const uint32_t imageSize = static_cast<uint32_t>(image);

    OsBitmapInfo info{};
    info.header.size = 40;
    info.header.width = facts.width;
    info.header.height = height;
    info.header.planes = 1;
    info.header.bitCount = static_cast<uint16_t>(depth);
    DeviceContextHandle screen = OsGetDC(nullptr);
    OsGetDIBits(screen, bitmap, 0, static_cast<uint32_t>(height), nullptr, &info, DIB_RGB_COLORS);
    std::vector<uint8_t> pixels(imageSize);
    const int rows = OsGetDIBits(screen, bitmap, 0, static_cast<uint32_t>(height), pixels.data(), &info,
                                 DIB_RGB_COLORS);
    OsReleaseDC(nullptr, screen);
    if (rows == 0) return false;  // no picture: a black file would pass for one

    // The headers as the file format has them, whatever else the platform
    // filled in; the colour table (depths of 8 or less) is the platform's.
    const uint32_t offset = BitmapPixelOffset(depth);
    std::vector<uint8_t> head(offset);
    const std::array<uint8_t, 14> fileHeader = BitmapFileHeader(imageSize, depth);
    const std::array<uint8_t, 40> infoHeader = BitmapInfoHeaderBytes(facts.width, height, depth, imageSize);
    std::memcpy(head.data(), fileHeader.data(), fileHeader.size());
    std::memcpy(head.data() + 14, infoHeader.data(), infoHeader.size());
    for (uint32_t i = 0; kHeadersSize + 4 * i < offset; ++i) {
        const uint32_t c = info.colours[i];
        Put32(&head[kHeadersSize + 4 * i], c);
    }

    FileHandle file = OpenOwnFile(name);
    if (!file) return false;  // no such folder, or the name is taken: the capture is lost, nothing else
    const bool ok = WriteAll(file, head.data(), head.size()) && WriteAll(file, pixels.data(), pixels.size());
    OsCloseFile(file);
    if (ok) NoteMade(name, static_cast<int64_t>(head.size()) + static_cast<int64_t>(pixels.size()));
    return ok;
}

void CaptureScreen(char* folder, size_t cap) {
    if (folder == nullptr || cap == 0) return;
    SYSTEMTIME now;
    OsGetLocalTime(&now);
    const size_t length = strnlen(folder, cap);
    if (length == cap) return;  // not a text within its buffer
    // The name must fit whole, and so must the backslash in the folder's
    // buffer: a name cut short would put the picture somewhere else.
    const char* separator = length > 0 ? "\\" : "";
    char name[kPathCap];
    const int n = std::snprintf(name, sizeof name, "%s%s%02d%02d%02d-%02d%02d%02d.bmp", folder, separator,
                                now.wYear - 2000, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    if (n < 0 || static_cast<size_t>(n) >= sizeof name) return;
    if (length > 0) {
        if (length + 2 > cap) return;
        folder[length] = '\\';  // even after a backslash: Windows reads the pair as one
        folder[length + 1] = '\0';
    }

    const int width = OsGetSystemMetrics(SM_CXSCREEN);
    const int height = OsGetSystemMetrics(SM_CYSCREEN);
    DeviceContextHandle screen = OsGetDC(nullptr);
    DeviceContextHandle memory = OsCreateCompatibleDC(screen);
    // Compatible with the screen, not with the memory context, whose own bitmap is monochrome.
    GdiObjectHandle bitmap = OsCreateCompatibleBitmap(screen, width, height);
    GdiObjectHandle kept = OsSelectObject(memory, bitmap);
    OsStretchBlt(memory, 0, 0, width, height, screen, 0, 0, width, height, SRCCOPY);
    // GetDIBits wants the bitmap out of every context, so it goes back first.
    OsSelectObject(memory, kept);
    WriteBitmapFile(bitmap, name, 24);
    OsDeleteObject(bitmap);
    OsDeleteDC(memory);
    OsReleaseDC(nullptr, screen);
}
