// The parameters the program and the settings program read alike: a program with its arguments, a pair of colours, a key's code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The Run kinds' parameter: the file, then, after the first double quote, its
// arguments. The quote separates and does not quote: the arguments may hold
// quotes of their own, the file cannot.
struct RunParam {
    std::string file, arguments;
    bool separated = false;  // a quote stands behind the file, even before empty arguments
};
RunParam SplitRunParam(const char* text);
// The parameter back, byte for byte as it was split; false (text unchanged)
// when the file holds a quote, as it would then read back otherwise.
bool JoinRunParam(const RunParam& run, std::string* text);

// The Colours kind's parameter: the text colour, a comma that is not the
// first byte, the background colour, each as TextToInt reads it (decimal,
// "&H" hexadecimal). False when there is no such comma: the action then
// changes nothing.
struct ColourParam {
    size_t comma = 0;  // where the comma stands
    uint32_t text = 0, background = 0;  // as read, taken unsigned
};
bool ReadColourParam(const char* param, ColourParam* out);
// A value past 0xFFFFFF, so also every negative one, asks the action for a
// colour drawn at random.
constexpr uint32_t kBrightestColour = 0xFFFFFF;
constexpr bool ColourIsRandom(uint32_t value) { return value > kBrightestColour; }
// "text,background" in decimal, as the settings program writes a chosen pair.
// Values are the numbers they were read as (signed), so a random one stays random.
std::string FormatColourParam(uint32_t text, uint32_t background);

// The KeyPress parameter's virtual-key code: its leading hexadecimal digits,
// 0 when there are none, kept to 16 bits.
uint32_t KeyCodeOf(const char* param);
