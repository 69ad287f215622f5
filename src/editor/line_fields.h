// The line edit dialog's model: its fields as the user left them read into one ACTION line, and what its helpers make of a parameter (a program's file, a pair of colours, a key).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/words.h"
#include "schedule/action_line.h"

// The dialog's fields as they stand: the texts as typed, the choices as made.
struct LineFields {
    int32_t timing = 0;
    std::string minutes;
    DayChoice days;   // the mode and the weekdays; monthDays as typed
    int32_t kind = 0;
    std::string param;
};
// The line the fields make, the original's unchanged number texts kept;
// false with the reason when it cannot be written.
bool GatherLine(const ActionLine& original, const LineFields& fields, std::string* text, std::string* why);

// What the minutes' field is called for a timing.
const char* MinutesLabel(int32_t timing);

// Whether what was typed into a field of at most most bytes is taken back:
// only typing that makes a text grow past the limit is.
bool TakeBackTyping(bool typed, size_t size, size_t keptSize, size_t most);

// The file a helper's file chooser starts with, from a file kind's parameter:
// a program's file (its arguments left aside), else the whole parameter; empty
// when it does not fit a buffer of cap bytes, as a cut name would be no file.
std::string FileToChoose(int32_t kind, const std::string& param, size_t cap);
// The parameter with a chosen file in place of the old one, a program's
// arguments kept behind their quote.
std::string WithChosenFile(int32_t kind, const std::string& param, const std::string& file);

// The colours the colour chooser starts with, as the action would read the
// parameter: one it would draw at random, or none, starts at the default.
struct ColourChoice {
    uint32_t text, background;
};
ColourChoice ColoursToChoose(const std::string& param);
// The parameter with one colour chosen, the other as it was read.
std::string WithChosenColour(const std::string& param, bool background, uint32_t colour);

// The entry of KeyChoices() a KeyPress parameter presses, as the action reads
// its code; -1 when the list has none.
int KeyChoiceOf(const std::string& param);
// The parameter for an entry of KeyChoices(): two hexadecimal digits.
std::string KeyParamOf(size_t choice);
