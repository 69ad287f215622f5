// The simulated desktop's screens beside the primary one, its dots per inch, and the cell of a font.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/host/desktop.h"

namespace {

std::mutex g_screenLock;
std::vector<OsRect> g_moreScreens;  // no task bar on these: the work area is the whole screen
int g_dpi = 96;

bool Meets(const OsRect& a, const OsRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The gap between two rectangles, squared; 0 when they meet.
int64_t GapSquared(const OsRect& a, const OsRect& b) {
    const int64_t dx = a.right <= b.left ? b.left - a.right : b.right <= a.left ? a.left - b.right : 0;
    const int64_t dy = a.bottom <= b.top ? b.top - a.bottom : b.bottom <= a.top ? a.top - b.bottom : 0;
    return dx * dx + dy * dy;
}

}  // namespace

void HostAddScreen(const OsRect& bounds) {
    std::lock_guard g(g_screenLock);
    g_moreScreens.push_back(bounds);
}

void HostSetDpi(int dpi) {
    std::lock_guard g(g_screenLock);
    g_dpi = dpi;
}

void HostForgetMoreScreens() {
    std::lock_guard g(g_screenLock);
    g_moreScreens.clear();
    g_dpi = 96;
}

bool OsFindScreenOf(const OsRect& rect, bool* onAScreen, OsRect* nearestWork) {
    int width = 0, height = 0;
    HostScreenSize(&width, &height);
    std::vector<OsRect> bounds{{0, 0, width, height}};
    std::vector<OsRect> work{HostWorkArea()};
    {
        std::lock_guard g(g_screenLock);
        bounds.insert(bounds.end(), g_moreScreens.begin(), g_moreScreens.end());
        work.insert(work.end(), g_moreScreens.begin(), g_moreScreens.end());
    }
    size_t best = 0;
    *onAScreen = false;
    for (size_t i = 0; i < bounds.size(); ++i) {
        if (Meets(rect, bounds[i])) *onAScreen = true;
        if (GapSquared(rect, bounds[i]) < GapSquared(rect, bounds[best])) best = i;
    }
    *nearestWork = work[best];
    return true;
}

int OsWindowDpi(WindowHandle) {
    std::lock_guard g(g_screenLock);
    return g_dpi;
}

// Fonts of the simulated desktop are fixed-pitch: a single-byte character is
// half as wide as the font is high, a line exactly as high.
bool OsGetFontCell(FontHandle font, OsFontCell* out) {
    if (!HostFontAlive(font)) return false;
    const int32_t h = HostFontSpec(font).height;
    const int32_t em = h == 0 ? 16 : h < 0 ? -h : h;
    *out = {(em + 1) / 2, em};
    return true;
}
