// The 表示 page's check of the status window's place against the screens there are now.
#include "editor/place_check.h"

#include <cstdio>

#include "text/text.h"
#include "platform/platform.h"

namespace {

// As the program reads a place: the near word 0, the centre and the far word
// from the primary work area, any other text its leading number.
int Edge(const std::string& text, const char* nearWord, const char* farWord, int workEnd, int size) {
    if (text == nearWord) return 0;
    if (text == "中") return (workEnd - size) / 2;
    if (text == farWord) return workEnd - size;
    return TextToInt(text.c_str());
}

}  // namespace

std::string OffScreenWarning(const std::string& wX, const std::string& wY, int w, int h) {
    OsRect work{};
    if (!OsGetWorkArea(&work)) return std::string();
    const int x = Edge(wX, "左", "右", work.right, w);
    const int y = Edge(wY, "上", "下", work.bottom, h);
    bool shown = true;
    OsRect nearest{};
    if (!OsFindScreenOf(OsRect{x, y, x + w, y + h}, &shown, &nearest) || shown) return std::string();
    char text[256];
    std::snprintf(text, sizeof text,
                  "横 %d・縦 %d の位置は、いまの画面のどれにも入ってませんぜ。\r\n"
                  "Vellumar は起動のとき、一番近い画面の中に出しやす (設定の値はそのまま残しやす)。",
                  x, y);
    return text;
}
