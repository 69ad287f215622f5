// Private-profile (INI) rules over a whole file's bytes: look-up, in-place update, key removal, section lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Whether b opens a double-byte character of code page 932. Written here
// rather than asked of the OS so that both builds parse the file alike.
bool IsLeadByte932(uint8_t b);

// Section and key names compare with ASCII letters folded; the trail byte of a
// double-byte character is never folded.
bool ProfileNamesEqual(std::string_view a, std::string_view b);

// The value of key in the first section named section: blanks trimmed, cut at
// its first NUL, quotes kept. False when the section or the key is missing.
bool ProfileGetValue(std::string_view content, std::string_view section, std::string_view key,
                     std::string_view* value);

// The content with key set to value: the key's line is rewritten in place, a
// missing key is added after the last non-blank line of its section, a missing
// section at the end of the file. Every other byte stays as it was.
std::string ProfileSetValue(std::string_view content, std::string_view section, std::string_view key,
                            std::string_view value);

// The content without the key's line (its terminator included). *removed
// tells whether the key was there; the content comes back unchanged if not.
std::string ProfileDeleteKey(std::string_view content, std::string_view section, std::string_view key,
                             bool* removed);

// One change of a key's value, or its removal, for ProfileApplyEdits.
struct ProfileEdit {
    std::string_view section, key, value;
    bool remove;
};
// The content with the edits made in order, byte for byte as ProfileSetValue
// and ProfileDeleteKey one after another would leave it, but with one search
// for the sections and one copy of the file: a checkpoint's few keys in a file
// of any size cost a pass over the file, not a pass per key.
std::string ProfileApplyEdits(std::string_view content, const std::vector<ProfileEdit>& edits);

// The content with the lines of the first section named section (those that
// ProfileSectionLines hands over) replaced by lines: the new lines stand where
// the first old one stood, or after the section's last comment when it had
// none; comments and blank lines stay where they are. A missing section is
// added at the end of the file. Every byte outside the section stays.
std::string ProfileSetSectionLines(std::string_view content, std::string_view section,
                                   const std::vector<std::string>& lines);

// The lines of the first section named section, in file order, without its
// header, comments and blank lines; each is cut at its first NUL, and a line
// that is empty after the cut is left out (it would read as the list's end).
std::vector<std::string_view> ProfileSectionLines(std::string_view content, std::string_view section);

// Lays lines out as NUL-terminated strings followed by one more NUL within
// size bytes of buffer; what does not fit is cut so that the two closing NULs
// always do. Returns the bytes used before the final NUL (size - 2 when cut).
size_t ProfilePackLines(const std::vector<std::string_view>& lines, char* buffer, size_t size);

// The integer reading of a value: def when it is empty, else the leading
// decimal number with an optional '-', 0 without leading digits, saturated
// at the 32-bit limits.
int32_t ProfileParseInt(std::string_view value, int32_t def);

// Every value of a content by section and key, as ProfileGetValue finds them
// (the first section of a name, the first key of a name within it), found in
// one pass, so that a group of reads does not scan the file once each.
struct ProfileIndex {
    std::unordered_map<std::string, std::string_view> values;  // by ProfileIndexName
};
// The index of content; the views point into content, which must outlive it.
void ProfileBuildIndex(std::string_view content, ProfileIndex* index);
// The name under which the index holds a key: both names folded as they compare.
std::string ProfileIndexName(std::string_view section, std::string_view key);
