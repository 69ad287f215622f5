// The screen copy on the simulated desktop: device contexts, bitmaps, StretchBlt from the patterned screen, and GetDIBits.
#include "platform/host/desktop_internal.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/host/host_files.h"

namespace hostdesk {

namespace {

constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr int64_t kMostPixels = int64_t{1} << 26;  // 64 M pixels: more than any screen

struct Bitmap {
    int32_t width = 1, height = 1;
    uint16_t bits = 1;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
    bool screenCopy = false;       // holds what StretchBlt took from the screen
    int selectedIn = 0;            // the memory context it is selected into
};

struct Context {
    bool screen = false;
    int selected = 0;  // the bitmap selected into a memory context
    int stock = 0;     // its own 1 x 1 monochrome bitmap
};

std::mutex g_gdiLock;
std::map<int, Bitmap> g_bitmaps;
std::map<int, Context> g_contexts;

// Numbers of their own, so that no lock of the desktop is taken under this file's.
int NewId() {
    static std::atomic<int> next{1};
    return next++;
}

int NewBitmapLocked(int32_t width, int32_t height, uint16_t bits) {
    const int id = NewId();
    Bitmap& b = g_bitmaps[id];
    b.width = width;
    b.height = height;
    b.bits = bits;
    b.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return id;
}

Bitmap* SelectedBitmap(const Context& c) {
    auto it = g_bitmaps.find(c.selected);
    return it == g_bitmaps.end() ? nullptr : &it->second;
}

uint32_t SourcePixel(const Context& from, int x, int y) {
    if (from.screen) return HostScreenPixel(x, y);
    auto it = g_bitmaps.find(from.selected);
    if (it == g_bitmaps.end()) return 0;
    const Bitmap& b = it->second;
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return 0;
    return b.pixels[static_cast<size_t>(y) * b.width + x];
}

uint32_t Gray(uint32_t rgb) { return (((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3; }

void PutPixel(uint8_t* row, int x, int bits, uint32_t rgb) {
    switch (bits) {
        case 32: row[4 * x + 3] = 0; [[fallthrough]];
        case 24: {
            const int step = bits / 8;
            row[step * x] = static_cast<uint8_t>(rgb);
            row[step * x + 1] = static_cast<uint8_t>(rgb >> 8);
            row[step * x + 2] = static_cast<uint8_t>(rgb >> 16);
            break;
        }
        default: {  // 1, 4 or 8 bits: an index into the gray colour table
            const uint32_t levels = 1u << bits;
            const uint32_t index = (Gray(rgb) * (levels - 1) + 127) / 255;
            const int bit = x * bits;
            const int shift = 8 - bits - bit % 8;
            row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | (index << shift));
            break;
        }
    }
}

}  // namespace

void ForgetGdiObjects() {
    std::lock_guard g(g_gdiLock);
    g_bitmaps.clear();
    g_contexts.clear();
}

}  // namespace hostdesk

using namespace hostdesk;

DeviceContextHandle OsGetDC(WindowHandle window) {
    (void)window;  // a window's context is a piece of the screen; the program only asks for the whole
    const int id = NewId();
    std::lock_guard g(g_gdiLock);
    g_contexts[id].screen = true;
    return HandleOf<DeviceContextHandle>(id);
}

void OsReleaseDC(WindowHandle window, DeviceContextHandle dc) {
    (void)window;
    std::lock_guard g(g_gdiLock);
    auto it = g_contexts.find(IdOf(dc));
    if (it != g_contexts.end() && it->second.screen) g_contexts.erase(it);
}

DeviceContextHandle OsCreateCompatibleDC(DeviceContextHandle dc) {
    (void)dc;
    const int id = NewId();
    std::lock_guard g(g_gdiLock);
    Context& c = g_contexts[id];
    c.stock = NewBitmapLocked(1, 1, 1);
    c.selected = c.stock;
    g_bitmaps[c.stock].selectedIn = id;
    return HandleOf<DeviceContextHandle>(id);
}

void OsDeleteDC(DeviceContextHandle dc) {
    std::lock_guard g(g_gdiLock);
    auto it = g_contexts.find(IdOf(dc));
    if (it == g_contexts.end() || it->second.screen) return;
    auto selected = g_bitmaps.find(it->second.selected);
    if (selected != g_bitmaps.end()) selected->second.selectedIn = 0;
    g_bitmaps.erase(it->second.stock);
    g_contexts.erase(it);
}

// Compatible with the screen: 32 bits a pixel, as Wine's and most displays are.
// Compatible with a memory context: the depth of its bitmap, monochrome at first.
GdiObjectHandle OsCreateCompatibleBitmap(DeviceContextHandle dc, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || int64_t{width} * height > kMostPixels) return nullptr;
    std::lock_guard g(g_gdiLock);
    auto it = g_contexts.find(IdOf(dc));
    if (it == g_contexts.end()) return nullptr;
    uint16_t bits = 32;
    if (!it->second.screen) {
        const Bitmap* b = SelectedBitmap(it->second);
        bits = b ? b->bits : 1;
    }
    return HandleOf<GdiObjectHandle>(NewBitmapLocked(width, height, bits));
}

GdiObjectHandle OsSelectObject(DeviceContextHandle dc, GdiObjectHandle object) {
    std::lock_guard g(g_gdiLock);
    auto c = g_contexts.find(IdOf(dc));
    auto b = g_bitmaps.find(IdOf(object));
    if (c == g_contexts.end() || c->second.screen || b == g_bitmaps.end()) return nullptr;
    if (b->second.selectedIn != 0 && b->second.selectedIn != c->first) return nullptr;  // one context at a time
    const int previous = c->second.selected;
    auto old = g_bitmaps.find(previous);
    if (old != g_bitmaps.end()) old->second.selectedIn = 0;
    c->second.selected = b->first;
    b->second.selectedIn = c->first;
    return HandleOf<GdiObjectHandle>(previous);
}

// A bitmap still selected into a context cannot be deleted, as in Windows.
void OsDeleteObject(GdiObjectHandle object) {
    bool copyGone = false;
    {
        std::lock_guard g(g_gdiLock);
        auto b = g_bitmaps.find(IdOf(object));
        if (b == g_bitmaps.end() || b->second.selectedIn != 0) return;
        copyGone = b->second.screenCopy;
        g_bitmaps.erase(b);
    }
    if (copyGone) HostCapturePixelsTaken(false);
}

// Nearest pixel scaling; only SRCCOPY, only into a memory context's bitmap,
// no mirrored rectangles. Colours going to a monochrome bitmap become white
// where they are white (the source's background colour) and black elsewhere.
bool OsStretchBlt(DeviceContextHandle to, int32_t x, int32_t y, int32_t w, int32_t h, DeviceContextHandle from,
                  int32_t fromX, int32_t fromY, int32_t fromW, int32_t fromH, uint32_t rop) {
    if (rop != kSrcCopy || w <= 0 || h <= 0 || fromW <= 0 || fromH <= 0) return false;
    std::lock_guard g(g_gdiLock);
    auto dst = g_contexts.find(IdOf(to));
    auto src = g_contexts.find(IdOf(from));
    if (dst == g_contexts.end() || src == g_contexts.end() || dst->second.screen) return false;
    Bitmap* target = SelectedBitmap(dst->second);
    if (!target) return false;
    for (int64_t j = 0; j < h; ++j) {
        const int64_t ty = y + j;
        if (ty < 0 || ty >= target->height) continue;
        const int sy = static_cast<int>(fromY + j * fromH / h);
        for (int64_t i = 0; i < w; ++i) {
            const int64_t tx = x + i;
            if (tx < 0 || tx >= target->width) continue;
            uint32_t rgb = SourcePixel(src->second, static_cast<int>(fromX + i * fromW / w), sy);
            if (target->bits == 1) rgb = rgb == 0xFFFFFF ? 0xFFFFFF : 0;
            target->pixels[static_cast<size_t>(ty) * target->width + tx] = rgb;
        }
    }
    if (src->second.screen) target->screenCopy = true;
    return true;
}

bool OsGetBitmapFacts(GdiObjectHandle bitmap, OsBitmapFacts* out) {
    std::lock_guard g(g_gdiLock);
    auto b = g_bitmaps.find(IdOf(bitmap));
    if (b == g_bitmaps.end()) return false;
    out->width = b->second.width;
    out->height = b->second.height;
    out->widthBytes = (b->second.width * b->second.bits + 15) / 16 * 2;  // BITMAP rows are word-aligned
    out->planes = 1;
    out->bitsPerPixel = b->second.bits;
    return true;
}

// Rows of 1, 4, 8, 24 or 32 bits (the small depths index a table of grays);
// bottom row first unless the header's height is negative.
int OsGetDIBits(DeviceContextHandle dc, GdiObjectHandle bitmap, uint32_t first, uint32_t count, void* bits,
                OsBitmapInfo* info, uint32_t usage) {
    if (info == nullptr || info->header.size != 40 || usage != 0) return 0;
    bool handedOut = false;
    int rows = 0;
    {
        std::lock_guard g(g_gdiLock);
        if (!g_contexts.count(IdOf(dc))) return 0;
        auto it = g_bitmaps.find(IdOf(bitmap));
        if (it == g_bitmaps.end()) return 0;
        const Bitmap& b = it->second;
        OsBitmapInfoHeader& h = info->header;
        if (h.bitCount == 0) {  // only the bitmap's own format is asked for
            if (bits) return 0;
            h.bitCount = b.bits;
        }
        const int depth = h.bitCount;
        if (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32) return 0;
        const bool topDown = h.height < 0;
        h.width = b.width;
        h.height = topDown ? -b.height : b.height;
        h.planes = 1;
        h.compression = 0;
        const size_t rowSize = (static_cast<size_t>(b.width) * depth + 31) / 32 * 4;
        h.sizeImage = static_cast<uint32_t>(rowSize * b.height);
        if (depth <= 8) {
            const uint32_t levels = 1u << depth;
            for (uint32_t i = 0; i < levels; ++i) {
                const uint32_t v = i * 255 / (levels - 1);
                info->colours[i] = (v << 16) | (v << 8) | v;
            }
        }
        if (!bits) return 1;
        const uint32_t height = static_cast<uint32_t>(b.height);
        if (first >= height) return 0;
        const uint32_t lines = count < height - first ? count : height - first;
        auto* out = static_cast<uint8_t*>(bits);
        for (uint32_t r = 0; r < lines; ++r) {
            // Scan line first + r counts from the bottom in a bottom-up bitmap.
            const uint32_t line = first + r;
            const uint32_t y = topDown ? line : height - 1 - line;
            uint8_t* row = out + static_cast<size_t>(r) * rowSize;
            std::memset(row, 0, rowSize);
            for (int x = 0; x < b.width; ++x) PutPixel(row, x, depth, b.pixels[static_cast<size_t>(y) * b.width + x]);
        }
        rows = static_cast<int>(lines);
        handedOut = b.screenCopy;
    }
    if (handedOut) HostCapturePixelsTaken(true);
    return rows;
}
