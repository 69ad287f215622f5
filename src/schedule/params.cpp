// The Run, Colours and KeyPress parameters read once, for the action that runs them and the dialog that edits them.
#include "schedule/params.h"

#include <cstring>

#include "text/text.h"

RunParam SplitRunParam(const char* text) {
    RunParam run;
    if (text == nullptr) return run;
    const char* quote = std::strchr(text, '"');
    if (quote == nullptr) {
        run.file = text;
        return run;
    }
    run.file.assign(text, static_cast<size_t>(quote - text));
    run.arguments = quote + 1;
    run.separated = true;
    return run;
}

bool JoinRunParam(const RunParam& run, std::string* text) {
    if (run.file.find('"') != std::string::npos) return false;
    // Arguments need their quote in front, or they would become part of the file.
    const bool quote = run.separated || !run.arguments.empty();
    *text = run.file + (quote ? "\"" + run.arguments : std::string());
    return true;
}

bool ReadColourParam(const char* param, ColourParam* out) {
    if (param == nullptr) return false;
    // From the second byte on: a comma first leaves no text colour.
    const int comma = FindText(2, param, ",");
    if (comma == 0) return false;
    out->comma = static_cast<size_t>(comma - 1);
    out->text = static_cast<uint32_t>(TextToInt(param));  // the reading stops at the comma
    out->background = static_cast<uint32_t>(TextToInt(param + comma));
    return true;
}

std::string FormatColourParam(uint32_t text, uint32_t background) {
    char out[32];
    FormatInto(out, sizeof out, "%d,%d", static_cast<int>(static_cast<int32_t>(text)),
               static_cast<int>(static_cast<int32_t>(background)));
    return out;
}

uint32_t KeyCodeOf(const char* param) {
    // Read as "&H" and the text: only its leading hexadecimal digits count.
    std::string hex = "&H";
    if (param != nullptr) hex += param;
    return static_cast<uint32_t>(TextToInt(hex.c_str())) & 0xFFFF;
}
