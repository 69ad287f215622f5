// Private-profile (INI) rules over a whole file's bytes, the same in both builds.
#include "settings/profile.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// One line of the file: its text [begin, end) and its own terminator [end, next).
struct ProfileLine {
    size_t begin;
    size_t end;
    size_t next;
};

enum class LineKind { Blank, Comment, Header, Key, Other };

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) ++first;
    size_t last = text.size();
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::string_view CutAtNul(std::string_view text) {
    const size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// The first CR or LF at or after pos, or the content's size. Eight bytes are
// tested at once: (w - 1s) & ~w & 80s flags a zero byte of w, and its lowest
// flag is always a true one (a false flag needs a borrow from a zero byte
// below it), so on a little-endian machine it tells the first such byte.
size_t LineEndFrom(std::string_view content, size_t pos) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const char* data = content.data();
    while (pos + 8 <= content.size()) {
        uint64_t word;
        std::memcpy(&word, data + pos, 8);
        const uint64_t cr = word ^ (kOnes * '\r'), lf = word ^ (kOnes * '\n');
        const uint64_t flagged = ((cr - kOnes) & ~cr & kHighs) | ((lf - kOnes) & ~lf & kHighs);
        if (flagged != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return pos + static_cast<size_t>(std::countr_zero(flagged)) / 8;
            for (size_t i = 0;; ++i)
                if (data[pos + i] == '\r' || data[pos + i] == '\n') return pos + i;
        }
        pos += 8;
    }
    while (pos < content.size() && data[pos] != '\r' && data[pos] != '\n') ++pos;
    return pos;
}

// CR LF, LF and a lone CR all end a line. Inlined into each walk over a
// file's lines: the call would cost more than the short line it finds.
[[gnu::always_inline]] inline bool NextLine(std::string_view content, size_t pos, ProfileLine* line) {
    if (pos >= content.size()) return false;
    const size_t end = LineEndFrom(content, pos);
    if (end == content.size()) {
        *line = {pos, end, end};
        return true;
    }
    size_t next = end + 1;
    if (content[end] == '\r' && next < content.size() && content[next] == '\n') ++next;
    *line = {pos, end, next};
    return true;
}

std::string_view TextOf(std::string_view content, const ProfileLine& line) {
    return content.substr(line.begin, line.end - line.begin);
}

LineKind KindOf(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == text.size()) return LineKind::Blank;
    if (text[i] == ';') return LineKind::Comment;
    if (text[i] == '[') return LineKind::Header;
    if (text.find('=') != std::string_view::npos) return LineKind::Key;
    return LineKind::Other;
}

// The name of a header line: from after '[' to the last ']' of the line, or to
// its end. The walk steps over double-byte characters, so a trail byte 0x5D
// is not taken for the bracket.
std::string_view HeaderName(std::string_view text) {
    size_t start = text.find('[') + 1;
    size_t stop = text.size();
    for (size_t i = start; i < text.size();) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        if (IsLeadByte932(b) && i + 1 < text.size()) {
            i += 2;
            continue;
        }
        if (b == ']') stop = i;
        ++i;
    }
    return Trim(text.substr(start, stop - start));
}

std::string_view KeyName(std::string_view text) {
    return Trim(text.substr(0, text.find('=')));
}

std::string_view KeyValue(std::string_view text) {
    return Trim(CutAtNul(text.substr(text.find('=') + 1)));
}

// The next header line that begins at or after from. A header is a line whose
// first non-blank byte is '[', so only the brackets need a look: one whose line
// holds nothing but blanks before it opens a header. (A trail byte 0x5B always
// follows its lead byte, which is no blank, so it never passes.)
bool NextHeader(std::string_view content, size_t from, ProfileLine* header) {
    while (from < content.size()) {
        const void* found = std::memchr(content.data() + from, '[', content.size() - from);
        if (found == nullptr) return false;
        const size_t bracket = static_cast<size_t>(static_cast<const char*>(found) - content.data());
        size_t begin = bracket;
        while (begin > 0 && IsBlank(content[begin - 1])) --begin;
        if (begin == 0 || content[begin - 1] == '\r' || content[begin - 1] == '\n') {
            NextLine(content, begin, header);
            return true;
        }
        from = bracket + 1;
    }
    return false;
}

// Where the first section of that name is: its header line. False when absent.
bool FindSection(std::string_view content, std::string_view section, ProfileLine* header) {
    ProfileLine line;
    for (size_t pos = 0; NextHeader(content, pos, &line); pos = line.next) {
        if (ProfileNamesEqual(HeaderName(TextOf(content, line)), section)) {
            *header = line;
            return true;
        }
    }
    return false;
}

// The first key line of that name in the section whose header is given, and
// the section's last non-blank line (the header when it has none).
bool FindKey(std::string_view content, const ProfileLine& header, std::string_view key, ProfileLine* found,
             ProfileLine* lastNonBlank) {
    *lastNonBlank = header;
    ProfileLine line;
    for (size_t pos = header.next; NextLine(content, pos, &line); pos = line.next) {
        const std::string_view text = TextOf(content, line);
        const LineKind kind = KindOf(text);
        if (kind == LineKind::Header) return false;
        if (kind == LineKind::Key && ProfileNamesEqual(KeyName(text), key)) {
            *found = line;
            return true;
        }
        if (kind != LineKind::Blank) *lastNonBlank = line;
    }
    return false;
}

// New lines follow the file's first line ending; CR LF when it has none.
std::string_view NewLineOf(std::string_view content) {
    const size_t end = content.find_first_of("\r\n");
    if (end == std::string_view::npos) return "\r\n";
    if (content[end] == '\n') return "\n";
    if (end + 1 < content.size() && content[end + 1] == '\n') return "\r\n";
    return "\r";
}

uint8_t FoldAscii(uint8_t b) {
    return (b >= 'a' && b <= 'z') ? static_cast<uint8_t>(b - 'a' + 'A') : b;
}

}  // namespace

bool IsLeadByte932(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool ProfileNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size();) {
        const uint8_t x = static_cast<uint8_t>(a[i]);
        const uint8_t y = static_cast<uint8_t>(b[i]);
        if (IsLeadByte932(x) && i + 1 < a.size()) {
            if (x != y || a[i + 1] != b[i + 1]) return false;
            i += 2;
            continue;
        }
        if (FoldAscii(x) != FoldAscii(y)) return false;
        ++i;
    }
    return true;
}

bool ProfileGetValue(std::string_view content, std::string_view section, std::string_view key,
                     std::string_view* value) {
    ProfileLine header, found, lastNonBlank;
    if (!FindSection(content, section, &header)) return false;
    if (!FindKey(content, header, key, &found, &lastNonBlank)) return false;
    *value = KeyValue(TextOf(content, found));
    return true;
}

std::string ProfileSetValue(std::string_view content, std::string_view section, std::string_view key,
                            std::string_view value) {
    const std::string_view newLine = NewLineOf(content);
    std::string result;
    result.reserve(content.size() + section.size() + key.size() + value.size() + 8);
    ProfileLine header, found, lastNonBlank;
    if (!FindSection(content, section, &header)) {
        result.append(content);
        if (!content.empty() && content.back() != '\r' && content.back() != '\n') result.append(newLine);
        result.append("[").append(section).append("]").append(newLine);
        result.append(key).append("=").append(value).append(newLine);
        return result;
    }
    if (FindKey(content, header, key, &found, &lastNonBlank)) {
        // The key keeps its spelling from the file; only the line's text changes.
        result.append(content.substr(0, found.begin));
        result.append(KeyName(TextOf(content, found))).append("=").append(value);
        result.append(content.substr(found.end));
        return result;
    }
    result.append(content.substr(0, lastNonBlank.next));
    if (lastNonBlank.next == lastNonBlank.end) result.append(newLine);  // the file's last line, unterminated
    result.append(key).append("=").append(value).append(newLine);
    result.append(content.substr(lastNonBlank.next));
    return result;
}

std::string ProfileSetSectionLines(std::string_view content, std::string_view section,
                                   const std::vector<std::string>& lines) {
    const std::string_view newLine = NewLineOf(content);
    std::string block;
    for (const std::string& l : lines) block.append(l).append(newLine);
    std::string result;
    result.reserve(content.size() + block.size() + section.size() + 8);
    ProfileLine header;
    if (!FindSection(content, section, &header)) {
        result.append(content);
        if (!content.empty() && content.back() != '\r' && content.back() != '\n') result.append(newLine);
        result.append("[").append(section).append("]").append(newLine).append(block);
        return result;
    }
    // First pass: where the section's first line is, and its last comment.
    ProfileLine line;
    size_t firstEntry = std::string_view::npos;
    ProfileLine lastComment = header;
    size_t end = content.size();
    for (size_t pos = header.next; NextLine(content, pos, &line); pos = line.next) {
        const LineKind kind = KindOf(TextOf(content, line));
        if (kind == LineKind::Header) {
            end = line.begin;
            break;
        }
        if (kind == LineKind::Comment) lastComment = line;
        else if (kind != LineKind::Blank && firstEntry == std::string_view::npos) firstEntry = line.begin;
    }
    const bool afterHeader = firstEntry == std::string_view::npos && lastComment.begin == header.begin;
    const bool afterComment = firstEntry == std::string_view::npos && !afterHeader;
    result.append(content.substr(0, header.next));
    if (header.next == header.end && (afterHeader || firstEntry != std::string_view::npos || end != content.size()))
        result.append(newLine);  // the header ends the file
    size_t blockEnd = std::string::npos;  // where the block ended in result
    const auto appendBlock = [&] {
        result.append(block);
        blockEnd = result.size();
    };
    if (afterHeader) appendBlock();
    // Second pass: comments and blanks stay, the old lines go, the block goes
    // in at the first of them (or after the last comment).
    for (size_t pos = header.next; pos < end && NextLine(content, pos, &line); pos = line.next) {
        const LineKind kind = KindOf(TextOf(content, line));
        const bool kept = kind == LineKind::Blank || kind == LineKind::Comment;
        if (line.begin == firstEntry) appendBlock();
        if (kept) {
            // A block ending in a lone CR would take the LF of an empty line
            // after it for its own: that line ends the block instead.
            if (blockEnd == result.size() && !block.empty() && result.back() == '\r' && content[line.begin] == '\n')
                result.push_back('\n');
            result.append(content.substr(line.begin, line.next - line.begin));
        }
        if (afterComment && line.begin == lastComment.begin) {
            if (line.next == line.end) result.append(newLine);  // the file's last line, unterminated
            appendBlock();
        }
    }
    result.append(content.substr(end));
    return result;
}

std::string ProfileDeleteKey(std::string_view content, std::string_view section, std::string_view key,
                             bool* removed) {
    ProfileLine header, found, lastNonBlank;
    *removed = FindSection(content, section, &header) && FindKey(content, header, key, &found, &lastNonBlank);
    if (!*removed) return std::string(content);
    std::string result;
    result.reserve(content.size());
    result.append(content.substr(0, found.begin));
    result.append(content.substr(found.next));
    return result;
}

namespace {

// An edit whose line, once written, reads back as the key it names and
// touches no other line: no line end or NUL anywhere, and a key that is no
// comment, header or blank and holds no '='.
bool PlainEdit(const ProfileEdit& e) {
    constexpr std::string_view kBreaks("\r\n\0", 3);
    if (e.key.empty() || e.key.find_first_of(kBreaks) != std::string_view::npos ||
        e.value.find_first_of(kBreaks) != std::string_view::npos || e.key.find('=') != std::string_view::npos)
        return false;
    const char first = e.key.front();
    return !IsBlank(first) && first != ';' && first != '[' && !IsBlank(e.key.back());
}

// A line of an edited section as the edits leave it: the file's text or one
// an edit wrote, and its terminator.
struct EditedLine {
    size_t begin = 0, end = 0;  // the file's text, when own is unused
    bool owned = false;
    std::string own;
    std::string_view terminator;
    LineKind kind = LineKind::Other;
    std::string_view name;  // a key line's name, in the file or in the edit that added it
    bool gone = false;
};

// The first section of a name that the edits touch: its header (the first
// line) and its lines up to the next header.
struct EditedSection {
    std::string_view name;
    size_t begin = 0, end = 0;
    std::vector<EditedLine> lines;
};

std::string_view TextOf(std::string_view content, const EditedLine& line) {
    return line.owned ? std::string_view(line.own) : content.substr(line.begin, line.end - line.begin);
}

// The section's lines; false when one ends in a lone CR, which a removed line
// could join with an empty line after it into one CR LF.
bool ReadSection(std::string_view content, const ProfileLine& header, EditedSection* section) {
    ProfileLine next;
    section->begin = header.begin;
    section->end = NextHeader(content, header.next, &next) ? next.begin : content.size();
    ProfileLine line = header;
    for (;;) {
        EditedLine l;
        l.begin = line.begin;
        l.end = line.end;
        l.terminator = content.substr(line.end, line.next - line.end);
        if (l.terminator == "\r") return false;
        l.kind = section->lines.empty() ? LineKind::Header : KindOf(TextOf(content, l));
        if (l.kind == LineKind::Key) l.name = KeyName(TextOf(content, l));
        section->lines.push_back(std::move(l));
        if (line.next >= section->end || !NextLine(content, line.next, &line)) return true;
    }
}

// One edit, as FindKey and the writes find the lines.
void EditSection(std::string_view newLine, const ProfileEdit& e, EditedSection* section) {
    std::vector<EditedLine>& lines = section->lines;
    size_t found = 0, lastNonBlank = 0;
    for (size_t i = 1; i < lines.size() && found == 0; ++i) {
        if (lines[i].gone) continue;
        if (lines[i].kind == LineKind::Key && ProfileNamesEqual(lines[i].name, e.key)) found = i;
        else if (lines[i].kind != LineKind::Blank) lastNonBlank = i;
    }
    if (e.remove) {
        if (found != 0) lines[found].gone = true;
        return;
    }
    if (found != 0) {
        // The key keeps its spelling from the file.
        lines[found].own.assign(lines[found].name).append("=").append(e.value);
        lines[found].owned = true;
        return;
    }
    if (lines[lastNonBlank].terminator.empty()) lines[lastNonBlank].terminator = newLine;  // the file's last line
    EditedLine added;
    added.owned = true;
    added.own.append(e.key).append("=").append(e.value);
    added.terminator = newLine;
    added.kind = LineKind::Key;
    added.name = e.key;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastNonBlank) + 1, std::move(added));
}

std::string EditsOneByOne(std::string_view content, const std::vector<ProfileEdit>& edits) {
    std::string result(content);
    for (const ProfileEdit& e : edits) {
        bool removed = false;
        result = e.remove ? ProfileDeleteKey(result, e.section, e.key, &removed)
                          : ProfileSetValue(result, e.section, e.key, e.value);
    }
    return result;
}

// Each section the edits name, read once by `read(header, first edit, &section)`
// in the order the edits first name them; target[i] is edit i's section, or
// SIZE_MAX for a removal from a section that is not there. False when the edits
// add a section or one cannot be read: then they go one at a time.
template <typename Section, typename Read>
bool ReadEditedSections(std::string_view content, const std::vector<ProfileEdit>& edits, const Read& read,
                        std::vector<Section>* sections, std::vector<size_t>* target) {
    sections->reserve(edits.size());
    target->assign(edits.size(), SIZE_MAX);
    for (size_t i = 0; i < edits.size(); ++i) {
        const ProfileEdit& e = edits[i];
        for (size_t k = 0; k < sections->size() && (*target)[i] == SIZE_MAX; ++k)
            if (ProfileNamesEqual((*sections)[k].name, e.section)) (*target)[i] = k;
        if ((*target)[i] != SIZE_MAX) continue;
        ProfileLine header;
        if (!FindSection(content, e.section, &header)) {
            if (!e.remove) return false;
            continue;  // nothing to remove from a section that is not there
        }
        Section section;
        section.name = e.section;
        if (!read(header, i, &section)) return false;
        (*target)[i] = sections->size();
        sections->push_back(std::move(section));
    }
    return true;
}

// Every line of each section the edits touch as a record of its own.
std::string EditsLineByLine(std::string_view content, std::string_view newLine, const std::vector<ProfileEdit>& edits) {
    std::vector<EditedSection> sections;
    std::vector<size_t> target;
    const auto read = [content](const ProfileLine& header, size_t, EditedSection* section) {
        return ReadSection(content, header, section);
    };
    if (!ReadEditedSections(content, edits, read, &sections, &target)) return EditsOneByOne(content, edits);
    for (size_t i = 0; i < edits.size(); ++i)
        if (target[i] != SIZE_MAX) EditSection(newLine, edits[i], &sections[target[i]]);
    std::sort(sections.begin(), sections.end(),
              [](const EditedSection& a, const EditedSection& b) { return a.begin < b.begin; });
    std::string result;
    result.reserve(content.size() + edits.size() * 64);
    size_t done = 0;
    for (const EditedSection& section : sections) {
        result.append(content.substr(done, section.begin - done));
        for (const EditedLine& line : section.lines)
            if (!line.gone) result.append(TextOf(content, line)).append(line.terminator);
        done = section.end;
    }
    result.append(content.substr(done));
    return result;
}

// ---- the pass over the lines that matter ----------------------------------
// A checkpoint's few keys in a long section meet one line or none: only the
// lines an edit names, and the last few lines that are not blank (one of which
// a new key follows), are kept as records; the rest is copied as it stands.
// The same decisions as EditsLineByLine, line for line.
constexpr size_t kTailLines = 4;

struct KeptLine {
    bool added = false;                   // a line an edit wrote, with no place in the file
    size_t begin = 0, end = 0, next = 0;  // a file line's text and terminator
    bool key = false;                     // a key line that an edit may name
    std::string_view name;
    bool gone = false, owned = false;
    std::string own;
    std::string_view terminator;
};

struct KeptSection {
    std::string_view name;
    size_t begin = 0, end = 0;
    std::vector<KeptLine> lines;  // in the section's order
    ProfileLine tail[kTailLines];  // the last lines that are not blank, the header counted
    size_t tailSeen = 0;           // how many such lines the section has
};

// The section's lines that any of keys names, and its last lines that are
// not blank; false when a line ends in a lone CR (EditsLineByLine refuses those too).
bool KeepSectionLines(std::string_view content, const ProfileLine& header, const std::vector<std::string_view>& keys,
                      KeptSection* section) {
    bool opens[256] = {};  // the first bytes a named key line may start with
    for (const std::string_view k : keys) {
        const uint8_t b = static_cast<uint8_t>(k.front());
        opens[b] = opens[FoldAscii(b)] = true;
        if (b >= 'A' && b <= 'Z') opens[b - 'A' + 'a'] = true;
    }
    ProfileLine next;
    section->begin = header.begin;
    section->end = NextHeader(content, header.next, &next) ? next.begin : content.size();
    ProfileLine line = header;
    for (bool first = true;; first = false) {
        if (line.next - line.end == 1 && content[line.end] == '\r') return false;
        size_t i = line.begin;
        while (i < line.end && IsBlank(content[i])) ++i;
        if (i < line.end) {
            section->tail[section->tailSeen++ % kTailLines] = line;
            if (!first && opens[static_cast<uint8_t>(content[i])]) {
                const std::string_view text = TextOf(content, line);
                if (KindOf(text) == LineKind::Key) {
                    const std::string_view name = KeyName(text);
                    if (std::any_of(keys.begin(), keys.end(),
                                    [name](std::string_view k) { return ProfileNamesEqual(name, k); })) {
                        KeptLine kept;
                        kept.begin = line.begin;
                        kept.end = line.end;
                        kept.next = line.next;
                        kept.key = true;
                        kept.name = name;
                        kept.terminator = content.substr(line.end, line.next - line.end);
                        section->lines.push_back(std::move(kept));
                    }
                }
            }
        }
        if (line.next >= section->end || !NextLine(content, line.next, &line)) return true;
    }
}

// The line a new key follows: the last one that is not blank and still there.
// A line an edit added is after every file line still there when it came, so
// the last of those still there is it; else the last of the file's lines that
// is not gone. False when the edits removed more of those than are kept.
bool LineANewKeyFollows(std::string_view content, KeptSection* section, size_t* at) {
    std::vector<KeptLine>& lines = section->lines;
    for (size_t i = lines.size(); i-- > 0;) {
        if (lines[i].added && !lines[i].gone) {
            *at = i;
            return true;
        }
    }
    const size_t kept = std::min(section->tailSeen, kTailLines);
    for (size_t back = 1; back <= kept; ++back) {
        const ProfileLine& l = section->tail[(section->tailSeen - back) % kTailLines];
        size_t place = 0;  // its record, or where one goes
        while (place < lines.size() && (lines[place].added || lines[place].begin < l.begin)) ++place;
        if (place < lines.size() && lines[place].begin == l.begin) {
            if (lines[place].gone) continue;
            *at = place;
            return true;
        }
        // Placed after lines an edit added before it: those are gone, or the first loop had found them.
        KeptLine record;
        record.begin = l.begin;
        record.end = l.end;
        record.next = l.next;
        record.terminator = content.substr(l.end, l.next - l.end);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place), std::move(record));
        *at = place;
        return true;
    }
    return false;
}

// One edit, as EditSection makes it; false when its place is not known here.
bool EditKeptLines(std::string_view content, std::string_view newLine, const ProfileEdit& e, KeptSection* section) {
    std::vector<KeptLine>& lines = section->lines;
    for (KeptLine& l : lines) {
        if (l.gone || !l.key || !ProfileNamesEqual(l.name, e.key)) continue;
        if (e.remove) {
            l.gone = true;
        } else {
            // The key keeps its spelling from the file.
            l.own.assign(l.name).append("=").append(e.value);
            l.owned = true;
        }
        return true;
    }
    if (e.remove) return true;
    size_t at = 0;
    if (!LineANewKeyFollows(content, section, &at)) return false;
    if (lines[at].terminator.empty()) lines[at].terminator = newLine;  // the file's last line
    KeptLine added;
    added.added = true;
    added.key = true;
    added.name = e.key;
    added.owned = true;
    added.own.append(e.key).append("=").append(e.value);
    added.terminator = newLine;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::move(added));
    return true;
}

}  // namespace

std::string ProfileApplyEdits(std::string_view content, const std::vector<ProfileEdit>& edits) {
    const std::string_view newLine = NewLineOf(content);
    // What a pass cannot model line by line goes one edit at a time: a key
    // that would not read back as itself, a section the edits would add, a
    // file whose new lines would end in a lone CR.
    if (newLine == "\r" || !std::all_of(edits.begin(), edits.end(), PlainEdit)) return EditsOneByOne(content, edits);
    std::vector<KeptSection> sections;
    std::vector<size_t> target;
    const auto keep = [content, &edits](const ProfileLine& header, size_t first, KeptSection* section) {
        // Every key the edits name in this section, for the one pass over its lines.
        std::vector<std::string_view> keys;
        for (size_t j = first; j < edits.size(); ++j)
            if (ProfileNamesEqual(edits[j].section, section->name)) keys.push_back(edits[j].key);
        return KeepSectionLines(content, header, keys, section);
    };
    if (!ReadEditedSections(content, edits, keep, &sections, &target)) return EditsOneByOne(content, edits);
    for (size_t i = 0; i < edits.size(); ++i)
        if (target[i] != SIZE_MAX && !EditKeptLines(content, newLine, edits[i], &sections[target[i]]))
            return EditsLineByLine(content, newLine, edits);
    std::sort(sections.begin(), sections.end(),
              [](const KeptSection& a, const KeptSection& b) { return a.begin < b.begin; });
    std::string result;
    result.reserve(content.size() + edits.size() * 64);
    size_t done = 0;
    for (const KeptSection& section : sections) {
        for (const KeptLine& line : section.lines) {
            if (!line.added) {
                result.append(content.substr(done, line.begin - done));
                done = line.next;
            }
            if (line.gone) continue;
            result.append(line.owned ? std::string_view(line.own) : content.substr(line.begin, line.end - line.begin));
            result.append(line.terminator);
        }
    }
    result.append(content.substr(done));
    return result;
}

std::vector<std::string_view> ProfileSectionLines(std::string_view content, std::string_view section) {
    std::vector<std::string_view> lines;
    ProfileLine header;
    if (!FindSection(content, section, &header)) return lines;
    ProfileLine line;
    for (size_t pos = header.next; NextLine(content, pos, &line); pos = line.next) {
        const std::string_view text = TextOf(content, line);
        const LineKind kind = KindOf(text);
        if (kind == LineKind::Header) break;
        if (kind == LineKind::Blank || kind == LineKind::Comment) continue;
        const std::string_view handed = CutAtNul(text);
        if (!handed.empty()) lines.push_back(handed);
    }
    return lines;
}

size_t ProfilePackLines(const std::vector<std::string_view>& lines, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    size_t used = 0;
    for (const std::string_view line : lines) {
        if (used + line.size() + 1 <= size - 1) {
            std::memcpy(buffer + used, line.data(), line.size());
            used += line.size();
            buffer[used++] = '\0';
            continue;
        }
        // Too long: this line is cut so that its NUL and the list's are the buffer's last two bytes.
        if (used < size - 2) std::memcpy(buffer + used, line.data(), size - 2 - used);
        buffer[size - 2] = '\0';
        buffer[size - 1] = '\0';
        return size - 2;
    }
    buffer[used] = '\0';
    return used;
}

int32_t ProfileParseInt(std::string_view value, int32_t def) {
    if (value.empty()) return def;
    size_t i = 0;
    const bool negative = value[0] == '-';
    if (negative) ++i;
    // Accumulated towards the sign's own limit, so that INT32_MIN is reached exactly.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : static_cast<int64_t>(INT32_MAX);
    int64_t magnitude = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (value[i] - '0');
        if (magnitude > limit) {
            magnitude = limit;
            break;
        }
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::string ProfileIndexName(std::string_view section, std::string_view key) {
    std::string name;
    name.reserve(section.size() + key.size() + 1);
    const auto fold = [&name](std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i) {
            const uint8_t b = static_cast<uint8_t>(text[i]);
            if (IsLeadByte932(b) && i + 1 < text.size()) {
                name += text[i];
                name += text[++i];  // a trail byte is never folded
                continue;
            }
            name += static_cast<char>(FoldAscii(b));
        }
    };
    fold(section);
    name += '\x01';
    fold(key);
    return name;
}

void ProfileBuildIndex(std::string_view content, ProfileIndex* index) {
    index->values.clear();
    std::unordered_map<std::string, bool> seenSections;
    bool inFirstOfItsName = false;
    std::string section;
    ProfileLine line;
    for (size_t pos = 0; NextLine(content, pos, &line); pos = line.next) {
        const std::string_view text = TextOf(content, line);
        const LineKind kind = KindOf(text);
        if (kind == LineKind::Header) {
            section = ProfileIndexName(HeaderName(text), "");
            inFirstOfItsName = seenSections.emplace(section, true).second;
            continue;
        }
        if (kind != LineKind::Key || !inFirstOfItsName) continue;
        // The section's folded name already ends in the separator.
        std::string name = section;
        name += ProfileIndexName("", KeyName(text)).substr(1);
        index->values.emplace(std::move(name), KeyValue(text));
    }
}
