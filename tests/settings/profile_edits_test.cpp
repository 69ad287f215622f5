// Several key changes in one pass over the file give the bytes of the same changes made one by one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "settings/profile.h"

using namespace std::string_literals;

namespace {

// The one-by-one rules the single pass must match byte for byte.
std::string OneByOne(std::string content, const std::vector<ProfileEdit>& edits) {
    for (const ProfileEdit& e : edits) {
        bool removed = false;
        content = e.remove ? ProfileDeleteKey(content, e.section, e.key, &removed)
                           : ProfileSetValue(content, e.section, e.key, e.value);
    }
    return content;
}

std::string Shown(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n\n";
        else if (c < 0x20 || c >= 0x80) out += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
        else out += static_cast<char>(c);
    }
    return out;
}

// Files as they come: the shipped layout, other line ends, a last line
// without its end, twin keys and sections, comments and blanks among the
// keys, brackets that open no header, a header cut by a line end, nothing.
const std::vector<std::string>& Files() {
    static const std::vector<std::string> files = {
        "[SETTING]\r\nVer=30600\r\n[AVERAGE]\r\nSttFt=1\r\nEndFt=2\r\nBuLog=A 9:00\r\n[ACTION]\r\n0\t30\t\t1\tx\r\n",
        "[SETTING]\nVer=30600\n[AVERAGE]\nSttFt=1\nEndFt=2\n\n\n[ACTION]\n",
        "[AVERAGE]\r\nEndFt=2\r\nOwLog=3\r\nBuLog=x",  // the last line has no end
        "[AVERAGE]\r\nEndFt=2\r\n   ",                 // an unended blank last line
        "[AVERAGE]",                                   // a header and nothing else
        "[AVERAGE]\r\n",
        "",
        "; top\r\n[average]\r\n  endft = 5 \r\n; note\r\n\r\nendFT=6\r\nplain line\r\n\r\n[AVERAGE]\r\nEndFt=7\r\n",
        "[AVERAGE]\r\nBuLog=1\r\nBuLog=2\r\nBuLog=3\r\n",  // twins: a removal shows the next one
        "[X]\r\nv=[AVERAGE]\r\n \t[AVERAGE]\r\nEndFt=1\r\n\r\n",
        "[\x81[]\r\n\x81[=1\r\n[AVERAGE]\r\nk=\x81]\r\n",  // trail bytes 0x5B and 0x5D
        "[SETTING]\rVer=1\r[AVERAGE]\rEndFt=2\r",           // lone CRs
        "[SETTING]\r\nVer=1\r\n[AVERAGE]\rEndFt=2\n\nOwLog=1\r\n",  // a lone CR before a removable line
        "[SETTING]\r\nVer=1\r\n[AVERAGE]\rEndFt=2\n\n",  // whose removal joins the CR to the LF after it
        "[AVERAGE]\n\nEndFt=1\r\n\n\nBuLog=2\r\n\n",
        "[SETTING]\r\nVer=30600\r\n",  // no AVERAGE at all
        "x=1\r\n[AVERAGE]\r\n=7\r\n;EndFt=1\r\n[EndFt=2\r\n",
        // More twins at the section's end than the pass keeps of its last lines.
        "[AVERAGE]\r\nEndFt=1\r\n; kept\r\nNew=1\r\nnew=2\r\nNEW=3\r\nNew=4\r\nNew=5\r\nNew=6\r\n\r\n[ACTION]\r\n",
        "[AVERAGE]\r\nNew=1\r\nNew=2\r\nNew=3\r\nNew=4\r\nNew=5\r\nNew=6",
    };
    return files;
}

struct EditsCase {
    const char* name;
    std::vector<ProfileEdit> edits;
};

std::vector<EditsCase> Cases() {
    auto set = [](const char* section, const char* key, const char* value) {
        return ProfileEdit{section, key, value, false};
    };
    auto del = [](const char* section, const char* key) { return ProfileEdit{section, key, "", true}; };
    return {
        {"checkpoint", {set("AVERAGE", "EndFt", "610189563"), set("AVERAGE", "BuLog", "A 9:06:03   0:01:00  user"),
                        del("AVERAGE", "OwLog"), del("AVERAGE", "OwArc"), del("AVERAGE", "OwNew"),
                        del("AVERAGE", "OwAvr")}},
        {"removed then set again", {del("AVERAGE", "EndFt"), set("AVERAGE", "EndFt", "9")}},
        {"added then removed", {set("AVERAGE", "New", "1"), set("AVERAGE", "Next", "2"), del("AVERAGE", "new")}},
        {"the last lines removed, then keys added",
         {del("AVERAGE", "New"), del("AVERAGE", "New"), del("AVERAGE", "new"), del("AVERAGE", "NEW"),
          del("AVERAGE", "New"), del("AVERAGE", "New"), set("AVERAGE", "BuLog", "z"), del("AVERAGE", "BuLog"), set("AVERAGE", "Next", "1")}},
        {"twins one after another", {del("AVERAGE", "BuLog"), set("AVERAGE", "bulog", "x"), del("AVERAGE", "BULOG"),
                                     set("AVERAGE", "BuLog", "y")}},
        {"two sections", {set("SETTING", "Ver", "30600"), set("AVERAGE", "EndFt", "1"), set("SETTING", "wX", "-3"),
                          del("SETTING", "Ver")}},
        {"a section added", {set("AVERAGE", "EndFt", "1"), set("OTHER", "k", "v"), set("other", "K", "w")}},
        {"removals where nothing is", {del("NOWHERE", "k"), del("AVERAGE", "nothing")}},
        {"keys that read back as another line",
         {set("AVERAGE", " padded", "1"), set("AVERAGE", ";note", "2"), set("AVERAGE", "k", "a\r\n[AVERAGE]")}},
        {"values of every kind", {set("AVERAGE", "EndFt", ""), set("AVERAGE", "BuLog", "a=b;[c] "),
                                  set("AVERAGE", "\x81[", "\x81]"), set("AVERAGE", "\x81[", "z")}},
    };
}

TEST(ProfileEdits, OnePassLeavesTheBytesOfOneEditAfterAnother) {
    for (const EditsCase& c : Cases()) {
        for (size_t f = 0; f < Files().size(); ++f) {
            const std::string& file = Files()[f];
            const std::string want = OneByOne(file, c.edits);
            const std::string got = ProfileApplyEdits(file, c.edits);
            EXPECT_EQ(got, want) << c.name << ", file " << f << ":\n" << Shown(file) << "\ngot:\n" << Shown(got)
                                 << "\nwanted:\n" << Shown(want);
        }
    }
}

// Rounds of random edits, round r on files[r % size], each compared with the
// same edits applied one after another. edit(next, i) makes edit i of a round;
// next(n) draws a number below n.
template <typename MakeEdit>
void ExpectRandomRoundsMatchOneByOne(const std::vector<std::string>& files, int rounds, uint32_t seed,
                                     uint32_t mostEdits, MakeEdit edit) {
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < rounds; ++round) {
        std::vector<ProfileEdit> edits;
        const uint32_t n = 1 + next(mostEdits);
        for (uint32_t i = 0; i < n; ++i) edits.push_back(edit(next, i));
        const std::string& file = files[static_cast<size_t>(round) % files.size()];
        const std::string want = OneByOne(file, edits);
        const std::string got = ProfileApplyEdits(file, edits);
        ASSERT_EQ(got, want) << "round " << round << ":\n" << Shown(file) << "\ngot:\n" << Shown(got) << "\nwanted:\n"
                             << Shown(want);
    }
}

// Long random runs of sets and removals over a few names, case changed at
// random, on every file: the orders one would not think to write down.
TEST(ProfileEdits, RandomRunsMatchOneEditAfterAnother) {
    const char* sections[] = {"AVERAGE", "average", "SETTING", "ACTION", "X"};
    const char* keys[] = {"EndFt", "ENDFT", "BuLog", "OwLog", "New", "Ver", "\x81["};
    const char* values[] = {"1", "", "A 9:00:00", "x=y"};
    ExpectRandomRoundsMatchOneByOne(Files(), 400, 12345, 8, [&](auto& next, uint32_t) {
        const char* section = sections[next(5)];
        const char* key = keys[next(7)];
        const char* value = values[next(4)];
        return ProfileEdit{section, key, value, next(3) == 0};
    });
}

// Longer runs on sections that end in runs of twins, blanks and comments:
// more of the last lines removed than the pass keeps, keys added after them.
TEST(ProfileEdits, LongRunsAtTheEndOfLongSectionsMatchOneEditAfterAnother) {
    std::string longSection = "[SETTING]\r\nVer=1\r\n[AVERAGE]\r\n";
    for (int i = 0; i < 30; ++i) longSection += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    longSection += "New=1\r\nEndFt=2\r\nnew=3\r\n; note\r\nNEW=4\r\n\r\nBuLog=5\r\nNew=6\r\n\r\n\r\n[ACTION]\r\nx\r\n";
    const std::vector<std::string> files = {longSection, longSection.substr(0, longSection.find("\r\n\r\n\r\n[ACTION]")),
                                            Files()[Files().size() - 2], Files()[Files().size() - 1]};
    const char* keys[] = {"New", "NEW", "EndFt", "BuLog", "k3", "Next"};
    ExpectRandomRoundsMatchOneByOne(files, 600, 777, 16, [&](auto& next, uint32_t i) {
        const char* key = keys[next(6)];
        return ProfileEdit{"AVERAGE", key, i % 2 == 0 ? "v" : "", next(3) != 0};
    });
}

// What a checkpoint does to the shipped layout, written out: the two values
// in their lines, the owed-work keys gone, every other byte where it was.
TEST(ProfileEdits, ACheckpointChangesItsLinesAndNothingElse) {
    const std::string file =
        "; comment\r\n[SETTING]\r\nVer=30600\r\n[AVERAGE]\r\nSttFt=1\r\nendft = 2\r\nOwLog=0,x\r\nTdyUse=5\r\n"
        "\r\n[ACTION]\r\n0\t30\t\t1\tx\r\n";
    const std::vector<ProfileEdit> edits = {{"AVERAGE", "EndFt", "62", false},
                                            {"AVERAGE", "BuLog", "A 9:01", false},
                                            {"AVERAGE", "OwLog", "", true},
                                            {"AVERAGE", "OwArc", "", true}};
    EXPECT_EQ(ProfileApplyEdits(file, edits),
              "; comment\r\n[SETTING]\r\nVer=30600\r\n[AVERAGE]\r\nSttFt=1\r\nendft=62\r\nTdyUse=5\r\nBuLog=A 9:01\r\n"
              "\r\n[ACTION]\r\n0\t30\t\t1\tx\r\n"s);
}

// The section search looks only at brackets: a bracket in a value, after a
// lead byte or after other text opens no section; blanks before one do not stop it.
TEST(ProfileEdits, OnlyALineStartingWithABracketOpensASection) {
    struct Case {
        std::string content;
        bool found;
        std::string value;
    };
    const Case cases[] = {
        {"[X]\r\nk=[AVERAGE]\r\nEndFt=1\r\n", false, ""},
        {"a[AVERAGE]\r\nEndFt=1\r\n", false, ""},
        {"\x81[AVERAGE]\r\nEndFt=1\r\n", false, ""},
        {"  \t[AVERAGE]\r\nEndFt=1\r\n", true, "1"},
        {"[X]\rx=1\r[AVERAGE]\rEndFt=2\r", true, "2"},
        {"[X]\n[AVERAGE\nEndFt=3\n", true, "3"},
        {"[AVERAGE]]\r\nEndFt=4\r\n", false, ""},
        {"[ AVERAGE ] x\r\nEndFt=5\r\n[AVERAGE]\r\nEndFt=6\r\n", true, "5"},
    };
    for (const Case& c : cases) {
        std::string_view value;
        EXPECT_EQ(ProfileGetValue(c.content, "AVERAGE", "EndFt", &value), c.found) << Shown(c.content);
        if (c.found) { EXPECT_EQ(std::string(value), c.value) << Shown(c.content); }
    }
}

}  // namespace
