// Fuzz target for the INI engine: after one write (set or delete) the key reads as written and every other key as before.
//
// Input: FILE 0xFF OP SECTION 0xFF KEY 0xFF VALUE, split at the last three 0xFF bytes, so
// the file part may hold 0xFF itself (it is no byte of Shift-JIS text, which keeps seeds
// readable). OP 'd' deletes the key, any other byte sets it. With fewer than three 0xFF the
// whole input is the file and the write is Ver=30600 in [SETTING], the program's own.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "settings/profile.h"

namespace {

struct Request {
    std::string_view file;
    bool remove = false;
    std::string section = "SETTING", key = "Ver", value = "30600";
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsBreak(char c) { return c == '\r' || c == '\n'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string WithoutBreaks(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (!IsBreak(c)) out += c;
    }
    return out;
}

// Whether the name, walked as code page 932 text, ends inside a double-byte character.
bool EndsOnLoneLeadByte(std::string_view name) {
    size_t i = 0;
    bool lone = false;
    while (i < name.size()) {
        lone = IsLeadByte932(static_cast<uint8_t>(name[i])) && i + 1 == name.size();
        i += IsLeadByte932(static_cast<uint8_t>(name[i])) ? 2 : 1;
    }
    return lone;
}

// Names and values as the program can write them: no line breaks (they would start a new
// line), names without the blanks the reader trims, a section not ending inside a
// double-byte character (its ']' would be read as the trail byte), a key without '=' that
// does not read as a comment or a header.
void MakeWritable(Request* r) {
    std::string section = WithoutBreaks(r->section);
    for (;;) {
        const std::string trimmed(TrimBlanks(section));
        section = EndsOnLoneLeadByte(trimmed) ? trimmed.substr(0, trimmed.size() - 1) : trimmed;
        if (section == trimmed) break;
    }
    r->section = section;

    std::string key;
    for (const char c : WithoutBreaks(r->key)) {
        if (c != '=') key += c;
    }
    size_t first = 0;
    while (first < key.size() && (IsBlank(key[first]) || key[first] == ';' || key[first] == '[')) ++first;
    r->key = std::string(TrimBlanks(std::string_view(key).substr(first)));
    r->value = WithoutBreaks(r->value);
}

Request Split(std::string_view input) {
    Request r;
    size_t cuts[3];
    size_t end = input.size();
    for (int i = 2; i >= 0; --i) {
        const size_t at = end == 0 ? std::string_view::npos : input.rfind('\xFF', end - 1);
        if (at == std::string_view::npos) {
            r.file = input;
            return r;
        }
        cuts[i] = at;
        end = at;
    }
    r.file = input.substr(0, cuts[0]);
    const std::string_view head = input.substr(cuts[0] + 1, cuts[1] - cuts[0] - 1);
    r.remove = !head.empty() && head[0] == 'd';
    r.section = std::string(head.empty() ? head : head.substr(1));
    r.key = std::string(input.substr(cuts[1] + 1, cuts[2] - cuts[1] - 1));
    r.value = std::string(input.substr(cuts[2] + 1));
    return r;
}

// What the reader makes of a stored value: cut at its first NUL, then trimmed of blanks.
std::string_view AsRead(std::string_view value) {
    const size_t nul = value.find('\0');
    return TrimBlanks(nul == std::string_view::npos ? value : value.substr(0, nul));
}

// The integer reading worked out another way: the digit run read by from_chars, saturated.
int32_t ExpectedInt(std::string_view value, int32_t def) {
    if (value.empty()) return def;
    const bool negative = value[0] == '-';
    size_t i = negative ? 1 : 0;
    size_t j = i;
    while (j < value.size() && value[j] >= '0' && value[j] <= '9') ++j;
    std::string_view digits = value.substr(i, j - i);
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    if (digits.empty()) return 0;
    if (digits.size() > 10) return negative ? INT32_MIN : INT32_MAX;
    int64_t magnitude = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (negative) return magnitude >= 2147483648LL ? INT32_MIN : static_cast<int32_t>(-magnitude);
    return magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
}

struct Line {
    size_t begin, end, next;
};

// The file's lines: CR LF, LF and a lone CR each end one.
std::vector<Line> LinesOf(std::string_view content) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = pos;
        while (end < content.size() && !IsBreak(content[end])) ++end;
        size_t next = end;
        if (next < content.size()) {
            ++next;
            if (content[end] == '\r' && next < content.size() && content[next] == '\n') ++next;
        }
        lines.push_back({pos, end, next});
        pos = next;
    }
    return lines;
}

std::string_view FirstNonBlank(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

bool IsHeaderLine(std::string_view text) {
    const std::string_view rest = FirstNonBlank(text);
    return !rest.empty() && rest[0] == '[';
}

// A key line: an '=' in it, and neither blank, comment nor header.
bool IsKeyLine(std::string_view text) {
    const std::string_view rest = FirstNonBlank(text);
    return !rest.empty() && rest[0] != ';' && rest[0] != '[' && text.find('=') != std::string_view::npos;
}

std::string_view KeyNameOf(std::string_view text) { return TrimBlanks(text.substr(0, text.find('='))); }
std::string_view ValueOf(std::string_view text) { return AsRead(text.substr(text.find('=') + 1)); }

// The names a header line may give: up to its last ']', up to the last ']' that follows no
// lead byte, and to the line's end. The reader takes one of them (a ']' can be a trail
// byte); the others read as missing before and after alike.
std::vector<std::string> SectionNamesOf(std::string_view text) {
    const size_t start = text.find('[') + 1;
    std::vector<std::string> names = {std::string(TrimBlanks(text.substr(start)))};
    const size_t last = text.rfind(']');
    if (last != std::string_view::npos && last >= start) names.emplace_back(TrimBlanks(text.substr(start, last - start)));
    for (size_t i = text.size(); i > start; --i) {
        if (text[i - 1] == ']' && (i - 1 == start || !IsLeadByte932(static_cast<uint8_t>(text[i - 2])))) {
            names.emplace_back(TrimBlanks(text.substr(start, i - 1 - start)));
            break;
        }
    }
    return names;
}

using Query = std::pair<std::string, std::string>;

// The (section, key) pairs to read: each key line under the names of its header, and
// every key also under the section being written.
std::set<Query> QueriesOf(std::string_view content, const Request& r) {
    std::set<Query> queries = {{r.section, r.key}};
    std::vector<std::string> sections;
    for (const Line& line : LinesOf(content)) {
        const std::string_view text = content.substr(line.begin, line.end - line.begin);
        if (IsHeaderLine(text)) {
            sections = SectionNamesOf(text);
            for (const std::string& s : sections) queries.insert({s, r.key});
        } else if (IsKeyLine(text)) {
            const std::string key(KeyNameOf(text));
            for (const std::string& s : sections) queries.insert({s, key});
            queries.insert({r.section, key});
        }
    }
    return queries;
}

struct Reading {
    bool found;
    std::string value;
    bool operator==(const Reading&) const = default;
};

Reading Read(std::string_view content, const Query& q) {
    std::string_view value = "untouched";
    const bool found = ProfileGetValue(content, q.first, q.second, &value);
    if (!found) {
        FUZZ_REQUIRE(value == "untouched");
        return {false, ""};
    }
    // A read value is what the reader promises: no line break, no NUL, no blanks around it.
    FUZZ_REQUIRE(value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
    FUZZ_REQUIRE(TrimBlanks(value) == value);
    FUZZ_REQUIRE(ProfileParseInt(value, 77) == ExpectedInt(value, 77));
    FUZZ_REQUIRE(ProfileParseInt(value, INT32_MIN) == ExpectedInt(value, INT32_MIN));
    return {true, std::string(value)};
}

// After a delete the key reads as the next line of its name in the same section, or as missing.
Reading ExpectedAfterDelete(std::string_view before, std::string_view after, const Request& r,
                            const Reading& old) {
    const std::vector<Line> lines = LinesOf(before);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const std::string_view text = before.substr(line.begin, line.end - line.begin);
        if (!IsKeyLine(text) || !ProfileNamesEqual(KeyNameOf(text), r.key) || ValueOf(text) != old.value) continue;
        std::string without(before.substr(0, line.begin));
        without.append(before.substr(line.next));
        if (without != after) continue;
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const std::string_view later = before.substr(lines[j].begin, lines[j].end - lines[j].begin);
            if (IsHeaderLine(later)) break;
            if (IsKeyLine(later) && ProfileNamesEqual(KeyNameOf(later), r.key)) return {true, std::string(ValueOf(later))};
        }
        return {false, ""};
    }
    // No single line of the key, with the value it read, was what went.
    FUZZ_REQUIRE(!"the delete removed exactly one line of the key");
    return {false, ""};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Request r = Split(std::string_view(reinterpret_cast<const char*>(data), size));
    MakeWritable(&r);
    const std::string_view before = r.file;
    const std::set<Query> queries = QueriesOf(before, r);

    std::vector<Reading> was;
    for (const Query& q : queries) was.push_back(Read(before, q));
    const Reading old = Read(before, {r.section, r.key});

    std::string after;
    Reading expected;
    if (r.remove) {
        bool removed = !old.found;
        after = ProfileDeleteKey(before, r.section, r.key, &removed);
        FUZZ_REQUIRE(removed == old.found);
        if (!removed) FUZZ_REQUIRE(after == before);
        expected = removed ? ExpectedAfterDelete(before, after, r, old) : old;
    } else {
        after = ProfileSetValue(before, r.section, r.key, r.value);
        expected = {true, std::string(AsRead(r.value))};
        // Writing the same value again changes nothing.
        FUZZ_REQUIRE(ProfileSetValue(after, r.section, r.key, r.value) == after);
    }

    FUZZ_REQUIRE(Read(after, {r.section, r.key}) == expected);
    size_t i = 0;
    for (const Query& q : queries) {
        const bool written = ProfileNamesEqual(q.first, r.section) && ProfileNamesEqual(q.second, r.key);
        const Reading now = Read(after, q);
        FUZZ_REQUIRE(now == (written ? expected : was[i]));
        ++i;
    }
    return 0;
}
