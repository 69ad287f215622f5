// The message box every part of the program may show.
#pragma once

#include <cstdint>

inline constexpr const char* kNoticeCaption = "アニキから君にお知らせ";

// MessageBoxA without owner, always topmost and brought to the foreground;
// returns the button id.
int ShowNotice(const char* text, const char* caption, uint32_t flags);
