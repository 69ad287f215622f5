// Fuzz target for the section read and write: the section's lines packed into buffers of many sizes, each allocated to the byte, and the section's lines replaced and read back.
//
// Input: FILE 0xFF SECTION, split at the last 0xFF; without one the whole input is the
// file and the section is ACTION, the one the program reads whole.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "settings/profile.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Every line handed over is a piece of the file, in file order: a whole line, or one cut
// at its first NUL; no line break, no NUL, never empty, never a comment. Blanks only it can
// be just when a NUL cut it (the file's line held more, so it was no blank line).
void CheckLines(std::string_view content, const std::vector<std::string_view>& lines) {
    const char* previousEnd = content.data();
    const char* const contentEnd = content.data() + content.size();
    for (const std::string_view line : lines) {
        FUZZ_REQUIRE(!line.empty());
        FUZZ_REQUIRE(line.data() >= previousEnd && line.data() + line.size() <= contentEnd);
        previousEnd = line.data() + line.size();
        FUZZ_REQUIRE(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
        const bool cut = previousEnd < contentEnd && *previousEnd == '\0';
        FUZZ_REQUIRE(cut || previousEnd == contentEnd || *previousEnd == '\r' || *previousEnd == '\n');
        FUZZ_REQUIRE(line.data() == content.data() || line.data()[-1] == '\r' || line.data()[-1] == '\n');
        size_t first = 0;
        while (first < line.size() && IsBlank(line[first])) ++first;
        FUZZ_REQUIRE(first < line.size() || cut);
        FUZZ_REQUIRE(first == line.size() || line[first] != ';');
    }
}

void CheckPacking(const std::vector<std::string_view>& lines, size_t size) {
    size_t needed = 0;  // every line with its NUL; the list's own NUL comes on top
    for (const std::string_view line : lines) needed += line.size() + 1;

    // Exactly size bytes on the heap: AddressSanitizer stops any write past them.
    const std::unique_ptr<char[]> buffer(new char[size]);
    if (size > 0) std::memset(buffer.get(), '#', size);
    const size_t used = ProfilePackLines(lines, buffer.get(), size);
    if (size == 0) {
        FUZZ_REQUIRE(used == 0);
        return;
    }
    if (size == 1) {
        FUZZ_REQUIRE(used == 0 && buffer[0] == '\0');
        return;
    }
    const bool fits = needed + 1 <= size;
    FUZZ_REQUIRE(used == (fits ? needed : size - 2));
    FUZZ_REQUIRE(buffer[used] == '\0');
    // Two closing NULs: the last line's and the list's, or, cut, the buffer's last two bytes.
    // An empty list that fits is its one NUL, as the header says.
    if (fits && used > 0) FUZZ_REQUIRE(buffer[used - 1] == '\0');
    if (!fits) FUZZ_REQUIRE(buffer[size - 1] == '\0');

    // Read back as a consumer does: strings up to the first empty one.
    size_t pos = 0, count = 0;
    while (buffer[pos] != '\0') {
        const void* nul = std::memchr(buffer.get() + pos, '\0', size - pos);
        FUZZ_REQUIRE(nul != nullptr);
        const std::string_view packed(buffer.get() + pos, static_cast<const char*>(nul) - (buffer.get() + pos));
        FUZZ_REQUIRE(count < lines.size());
        const std::string_view line = lines[count];
        if (packed != line) {
            // Only the last string may differ, as a cut prefix of its line ending at the buffer's end.
            FUZZ_REQUIRE(!fits);
            FUZZ_REQUIRE(packed.size() < line.size() && line.substr(0, packed.size()) == packed);
            FUZZ_REQUIRE(pos + packed.size() == size - 2);
        }
        pos += packed.size() + 1;
        ++count;
        FUZZ_REQUIRE(pos < size);
    }
    // The walk stops on the list's NUL: at used, or one further when a cut piece ends at size - 2.
    FUZZ_REQUIRE(pos == used || (!fits && pos == used + 1));
    if (fits) FUZZ_REQUIRE(count == lines.size());
}

// Lines the section read hands over whole: not empty, not blanks only, not a comment or a header.
bool Readable(std::string_view line) {
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    return first < line.size() && line[first] != ';' && line[first] != '[';
}

bool PlainName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// The section's lines replaced (the old ones backwards, and one of the program's own) read
// back as written, and writing them again changes nothing.
void CheckReplace(std::string_view content, std::string_view section, const std::vector<std::string_view>& lines) {
    std::vector<std::string> replaced;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (Readable(*it)) replaced.emplace_back(*it);
    replaced.emplace_back("0\t5\t\t0\tx\t");
    const std::string written = ProfileSetSectionLines(content, section, replaced);
    const std::vector<std::string_view> back = ProfileSectionLines(written, section);
    FUZZ_REQUIRE(back.size() == replaced.size());
    for (size_t i = 0; i < back.size(); ++i) FUZZ_REQUIRE(back[i] == replaced[i]);
    FUZZ_REQUIRE(ProfileSetSectionLines(written, section, replaced) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.rfind('\xFF');
    const std::string_view content = cut == std::string_view::npos ? input : input.substr(0, cut);
    const std::string_view section = cut == std::string_view::npos ? "ACTION" : input.substr(cut + 1);

    const std::vector<std::string_view> lines = ProfileSectionLines(content, section);
    CheckLines(content, lines);

    size_t needed = 1;
    for (const std::string_view line : lines) needed += line.size() + 1;
    // The small sizes, those around an exact fit, and the program's own (the file's size + 1).
    for (size_t s = 0; s <= 8; ++s) CheckPacking(lines, s);
    for (size_t s = needed > 4 ? needed - 4 : 9; s <= needed + 2; ++s) {
        if (s > 8) CheckPacking(lines, s);
    }
    CheckPacking(lines, content.size() + 1);
    if (PlainName(section)) CheckReplace(content, section, lines);
    return 0;
}
