// The kinds of scheduled action that need the operating system most: power, key sending and screen capture.
#pragma once

#include <cstddef>
#include <cstdint>

// Power modes: 0 hibernate, 1 standby, 2 restart, 8 power off. wakeMinutes of
// 1 to 1000 arm a wake-up timer first; any other value arms none.
void PowerAction(int32_t mode, int64_t wakeMinutes);
// A restriction's forced end: 0 power off, 1 log off, 2 lock the session (and
// plan the next tick, to lock it again while the restriction stays in force).
void ForcedEnd(int32_t how);

// Presses and releases the key whose virtual-key code text holds in
// hexadecimal digits; text is the dispatcher's parameter buffer of cap bytes
// and is changed in place.
void SendKeyPress(char* text, size_t cap);

// Saves the primary screen as a 24-bit bitmap named after the time, in the
// folder text names (empty: the program folder); folder is the dispatcher's
// parameter buffer of cap bytes and may be changed.
void CaptureScreen(char* folder, size_t cap);

// The simple kinds and the generator they draw from.
int32_t Random15();
double RandomFraction();
void LaunchProgram(char* text, int show);
void PlayActionSound(const char* text, int32_t n);
void CycleCdTray();
void SetStatusColours(const char* text);
void TellFortune();
