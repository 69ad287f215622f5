// The message box every part of the program may show.
#pragma once

#include <cstdint>

inline constexpr const char* kNoticeCaption = "アニキから君にお知らせ";

// MessageBoxA without owner, always topmost and brought to the foreground;
// returns the button id.
int ShowNotice(const char* text, const char* caption, uint32_t flags);
// As ShowNotice, unless a box of the same text is up already: the box runs a
// message loop of its own in which the one-second tick goes on, so a failure
// that lasts would otherwise stack a box at every checkpoint. 0 when not shown.
int ShowNoticeOnce(const char* text, const char* caption, uint32_t flags);
