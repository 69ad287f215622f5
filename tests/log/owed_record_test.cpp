// The owed-work record read as data: forged names and numbers reach no file but the program's own, and only its own names count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "settings/owed_work.h"
#include "settings/owed_work_record.h"
#include "support/desktop_fixture.h"

namespace fs = std::filesystem;

namespace {

// ---- the names the record may carry ---------------------------------------------------

struct NameCase {
    const char* name;
    OwnFile kind;
    const char* own;  // the program's spelling, "" when refused
};

TEST(OwnFileNameTest, OnlyTheProgramsOwnFilesInItsOwnFolder) {
    const std::string longName = "log_" + std::string(300, '9') + ".txt";
    const NameCase cases[] = {
        {"log_2405.txt", OwnFile::LogArchive, "log_2405.txt"},
        {"LOG_2405.TXT", OwnFile::LogArchive, "log_2405.txt"},  // one file to Windows
        {"Log_0012.Txt", OwnFile::LogArchive, "log_0012.txt"},
        {"log_2400.txt", OwnFile::LogArchive, ""},   // no month 0
        {"log_2413.txt", OwnFile::LogArchive, ""},   // nor 13
        {"log_24a5.txt", OwnFile::LogArchive, ""},
        {"log_-200000.txt", OwnFile::LogArchive, ""},
        {"log_10007.txt", OwnFile::LogArchive, ""},
        {"log_2405.txt ", OwnFile::LogArchive, ""},  // Windows would drop the blank: another spelling of a name
        {"log_2405.txt.", OwnFile::LogArchive, ""},
        {"log_2405.txt:x", OwnFile::LogArchive, ""},
        {"..\\log_2405.txt", OwnFile::LogArchive, ""},
        {"C:log_2405.txt", OwnFile::LogArchive, ""},
        {"avr_2405.txt", OwnFile::LogArchive, ""},
        {"log.txt", OwnFile::LogArchive, ""},
        {"", OwnFile::LogArchive, ""},
        {"avr_2405.txt", OwnFile::ReportArchive, "avr_2405.txt"},
        {"AVR_2412.TXT", OwnFile::ReportArchive, "avr_2412.txt"},
        {"log_2405.txt", OwnFile::ReportArchive, ""},
        {"average.new", OwnFile::ReportSource, "average.new"},
        {"Average.TXT", OwnFile::ReportSource, "average.txt"},
        {"avr_2405.txt", OwnFile::ReportSource, ""},
        {"vellumar.ini", OwnFile::ReportSource, ""},
        {"average.txt", OwnFile::ReportTarget, "average.txt"},
        {"avr_2405.txt", OwnFile::ReportTarget, "avr_2405.txt"},
        {"average.new", OwnFile::ReportTarget, ""},
        {"log.txt", OwnFile::ReportTarget, ""},
        {"vellumar.ini", OwnFile::ReportTarget, ""},
        {"CON", OwnFile::ReportTarget, ""},
        {"\\\\server\\share\\average.txt", OwnFile::ReportTarget, ""},
        {"/etc/average.txt", OwnFile::ReportTarget, ""},
    };
    for (const NameCase& c : cases) EXPECT_EQ(OwnFileName(c.name, c.kind), c.own) << "[" << c.name << "]";
    EXPECT_EQ(OwnFileName(longName, OwnFile::LogArchive), "");
    // A zero byte inside is no end of the name.
    EXPECT_EQ(OwnFileName(std::string("log_2405.txt\0x", 14), OwnFile::LogArchive), "");
    EXPECT_EQ(OwnFileName(std::string("average.txt\0", 12), OwnFile::ReportTarget), "");
}

// ---- the cap on owed log text ----------------------------------------------------------

// Days of exactly 1000 bytes, numbered from first to last (exclusive), each
// beginning with prefix (its line breaks and heading).
std::string Days(int first, int last, const std::string& prefix) {
    std::string text;
    for (int i = first; i < last; ++i) {
        const std::string mark = "#" + std::to_string(i) + " ";
        text += prefix + mark + std::string(1000 - prefix.size() - mark.size(), 'x');
    }
    return text;
}

TEST(OwedTextCapTest, KeepsTheOpenLineAndTheNewestWholeDays) {
    const std::string heading = "\r\n\r\n7  月\r\n";
    const std::string dated = "\r\n3  金  ";  // a line with its date: each line may begin a day
    struct CapCase {
        const char* name;
        std::string text, kept;
    } cases[] = {
        {"WithinTheCap", "E\r\n1  月\r\n 9:00:00 - ", "E\r\n1  月\r\n 9:00:00 - "},
        {"AtTheCap", "E" + Days(0, 65, heading) + std::string(535, 'y'), "E" + Days(0, 65, heading) + std::string(535, 'y')},
        // 70,001 bytes: the newest 65,535 begin inside day 4, so day 5 is the first kept whole.
        {"OldestDaysGo", "E" + Days(0, 70, heading), "E" + Days(5, 70, heading)},
        {"DatedLines", " 9:30:00   0:30:00  user" + Days(0, 70, dated), " 9:30:00   0:30:00  user" + Days(5, 70, dated)},
        {"NoOpenLine", Days(0, 70, heading), Days(5, 70, heading)},
        {"NoLineBreakAtAll", std::string(70'000, 'x'), ""},
        // A beginning that long is no end of a line of ours: it goes with the oldest days.
        {"ABeginningTooLongForALine", std::string(40'000, 'z') + Days(0, 40, heading), Days(0, 40, heading)},
    };
    for (const CapCase& c : cases) {
        const std::string kept = KeepOwedTextWithinCap(c.text);
        EXPECT_LE(kept.size(), kOwedTextCap) << c.name;
        EXPECT_EQ(kept.size(), c.kept.size()) << c.name;
        EXPECT_TRUE(kept == c.kept) << c.name << ": " << Readable(kept.substr(0, 60));
    }
}

// Without a day's beginning within reach, whole lines at least.
TEST(OwedTextCapTest, WithoutADayWithinReachWholeLinesStay) {
    std::string text = "E\r\n1  月";
    for (int i = 0; i < 700; ++i) text += "\r\n" + std::string(98, static_cast<char>('a' + i % 26));
    const std::string kept = KeepOwedTextWithinCap(text);
    ASSERT_GT(kept.size(), 3u);
    EXPECT_LE(kept.size(), kOwedTextCap);
    EXPECT_GT(kept.size(), kOwedTextCap - 100);
    EXPECT_EQ(kept.substr(0, 3), "E\r\n");
    const std::string rest = kept.substr(1);
    EXPECT_EQ(text.compare(text.size() - rest.size(), rest.size(), rest), 0);
}

// ---- forged records at a start ----------------------------------------------------------

// The program folder is a folder inside the test's own, so that what lies
// beside and above it is ours to watch; drive C: is a folder there too, and
// the test's real absolute path is one a forged record can name.
class ForgedRecordTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        root_ = dir_;
        dir_ = root_ / "prog";
        fs::create_directories(dir_);
        fs::create_directories(root_ / "c" / "Windows");
        HostSetProgramFolder(dir_.string());
        HostSetDriveRoot('C', (root_ / "c").string());
        Put(root_ / "x.txt", "above the program folder");
        Put(root_ / "x.txt.~1.tmp", "a temporary above");
        Put(root_ / "abs.txt", "named by its real path");
        Put(root_ / "abs.txt.~2.tmp", "a temporary by its real path");
        Put(root_ / "c" / "Windows" / "x.txt", "a system file");
        Put(root_ / "c" / "Windows" / "x.txt.~3.tmp", "a system temporary");
        Put(dir_ / "x.txt", "beside the program's files");
        Put(dir_ / "x.txt.~4.tmp", "a temporary beside");
        Put(dir_ / "notes.txt", "the user's notes");
    }
    void TearDown() override {
        DesktopTest::TearDown();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    static void Put(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Every file and folder under the test's folder, with its bytes, except the program's own files.
    std::map<std::string, std::string> Others() const {
        static const char* const own[] = {"log.txt", "vellumar.ini", "average.txt", "average.new"};
        std::map<std::string, std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(root_)) {
            const fs::path rel = fs::relative(e.path(), root_);
            bool mine = false;
            for (const char* name : own) mine = mine || rel == fs::path("prog") / name;
            if (mine) continue;
            if (e.is_directory()) {
                found[rel.string()] = "<folder>";
                continue;
            }
            std::ifstream in(e.path(), std::ios::binary);
            found[rel.string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return found;
    }
    std::string Substituted(std::string line) const {
        const std::string slashes = root_.string();
        std::string backslashes = slashes;
        for (char& c : backslashes) c = c == '/' ? '\\' : c;
        for (size_t at; (at = line.find("{root}")) != std::string::npos;) line.replace(at, 6, slashes);
        for (size_t at; (at = line.find("{root\\}")) != std::string::npos;) line.replace(at, 7, backslashes);
        return line;
    }
    fs::path root_;
};

constexpr const char* kEnd = " 9:30:00   0:30:00  user  自動 / 手動";
const std::string kStart = "3  金\r\n 9:00:00 - ";  // 18 bytes: the owed end part goes at offset 18
const std::string kLogSize = std::to_string(18 + std::string(kEnd).size());

struct ForgedCase {
    const char* name;
    std::vector<std::string> keys;  // AVERAGE lines beside a valid OwLog ("{root}": the test's real folder)
    bool endWritten;                // the owed end part reaches the log
    const char* more = "";          // and what follows it in the log before the start's own part
};

class ForgedTest : public ForgedRecordTest, public ::testing::WithParamInterface<ForgedCase> {};

TEST_P(ForgedTest, ReachesNoFileButTheProgramsOwn) {
    const ForgedCase& c = GetParam();
    std::vector<std::string> lines = {"[SETTING]", "Ver=30600", "[AVERAGE]",
                                      "NxtDayFt=" + std::to_string(StampOf(2024, 5, 4, 0, 0, 0)),
                                      "SttFt=" + std::to_string(StampOf(2024, 5, 3, 9, 0, 0)),
                                      "EndFt=" + std::to_string(StampOf(2024, 5, 3, 9, 30, 0)),
                                      "TdyFrq=1", "Day=1", "Yar=2024", "Mnt=5"};
    bool ownLog = false;
    for (const std::string& k : c.keys) {
        lines.push_back(Substituted(k));
        ownLog = ownLog || k.rfind("OwLog=", 0) == 0;
    }
    if (!ownLog) lines.push_back("OwLog=18 " + EscapeOwedText(kEnd));
    WriteSettings(lines);
    WriteFile("log.txt", kStart);
    WriteFile("average.txt", "yesterday's report");
    WriteFile("average.new", "a staged report");
    const std::map<std::string, std::string> before = Others();

    HostSetClock(2024, 5, 3, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    HostKillProgram();

    EXPECT_EQ(Others(), before);
    EXPECT_FALSE(fs::exists("/server"));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"average.txt", "log.txt", "notes.txt", "vellumar.ini",
                                                         "x.txt", "x.txt.~4.tmp"}));
    EXPECT_EQ(ReadFile("average.txt"), "yesterday's report");
    EXPECT_EQ(Readable(ReadFile("log.txt")),
              Readable(kStart + (c.endWritten ? kEnd : "") + c.more + "\r\n10:00:00 - "));
    EXPECT_EQ(IniValue("SETTING", "Ver"), "30600");  // the settings file is still the settings file
    // The start's commit took the record's place.
    EXPECT_EQ(IniValue("AVERAGE", "OwArc"), std::nullopt);
    EXPECT_EQ(IniValue("AVERAGE", "OwNew"), std::nullopt);
    EXPECT_EQ(IniValue("AVERAGE", "OwAvr"), std::nullopt);
    EXPECT_TRUE(MessageBoxes().empty());
}

std::string Arc(const std::string& name) { return "OwArc=-1 " + kLogSize + " " + name; }

INSTANTIATE_TEST_SUITE_P(
    Records, ForgedTest,
    ::testing::Values(
        // Archive names: never a file outside the folder, nor one of the folder's that is not an archive.
        ForgedCase{"ArchiveInTheParentFolder", {Arc("..\\x.txt")}, true},
        ForgedCase{"ArchiveInTheParentFolderBySlash", {Arc("../x.txt")}, true},
        ForgedCase{"ArchiveEscapedParentFolder", {Arc("%2E%2E%5Cx.txt")}, true},
        ForgedCase{"ArchiveAbsolute", {Arc("C:\\Windows\\x.txt")}, true},
        ForgedCase{"ArchiveOnADriveRelative", {Arc("C:x.txt")}, true},
        ForgedCase{"ArchiveByTheRealPath", {Arc("{root}/abs.txt")}, true},
        ForgedCase{"ArchiveByTheRealPathBackslashed", {Arc("{root\\}\\abs.txt")}, true},
        ForgedCase{"ArchiveUnc", {Arc("\\\\server\\share\\x")}, true},
        ForgedCase{"ArchiveCon", {Arc("CON")}, true},
        ForgedCase{"ArchiveNul", {Arc("NUL")}, true},
        ForgedCase{"ArchiveCom1", {Arc("COM1")}, true},
        ForgedCase{"ArchiveStream", {Arc("log.txt:stream")}, true},
        ForgedCase{"ArchiveStreamOfAnArchive", {Arc("log_2405.txt:x")}, true},
        ForgedCase{"ArchiveLongName", {Arc("log_" + std::string(300, '9') + ".txt")}, true},
        ForgedCase{"ArchiveBesideButNotOurs", {Arc("x.txt")}, true},
        ForgedCase{"ArchiveTheSettingsFile", {Arc("vellumar.ini")}, true},
        ForgedCase{"ArchiveTheLogItself", {Arc("log.txt")}, true},
        ForgedCase{"ArchiveMonthThirteen", {Arc("log_2413.txt")}, true},
        ForgedCase{"ArchiveNoName", {"OwArc=-1 " + kLogSize}, true},
        // The new log's text stays, as after a move given up, on a line of its own.
        ForgedCase{"ArchiveForgedBeforeANewLogText",
                   {Arc("..\\x.txt"), "OwNew=0 " + EscapeOwedText("1  土\r\n 9:00:00 - ")},
                   true,
                   "\r\n1  土\r\n 9:00:00 - "},
        // Archive numbers the program never writes.
        ForgedCase{"ArchiveSizeNegative", {"OwArc=-2 " + kLogSize + " log_2405.txt"}, true},
        ForgedCase{"ArchiveSizesHuge", {"OwArc=9223372036854775807 9223372036854775807 log_2405.txt"}, true},
        ForgedCase{"ArchiveSizeOverflowing", {"OwArc=99999999999999999999 " + kLogSize + " log_2405.txt"}, true},
        ForgedCase{"ArchiveSizeBeyondAnyLog", {"OwArc=4294967296 " + kLogSize + " log_2405.txt"}, true},
        ForgedCase{"ArchiveSizeNotANumber", {"OwArc=abc " + kLogSize + " log_2405.txt"}, true},
        ForgedCase{"ArchiveSizeWithSign", {"OwArc=+5 " + kLogSize + " log_2405.txt"}, true},
        ForgedCase{"ArchiveSizeHex", {"OwArc=0x10 " + kLogSize + " log_2405.txt"}, true},
        ForgedCase{"ArchiveLogSizeNotTheLogTexts", {"OwArc=-1 5 log_2405.txt"}, true},
        ForgedCase{"ArchiveLogSizeNegative", {"OwArc=-1 -7 log_2405.txt"}, true},
        // Report steps: only a staged or daily report, only to the report or its archive.
        ForgedCase{"ReportOutOfTheFolder", {"OwAvr=average.new|..\\x.txt|1"}, true},
        ForgedCase{"ReportOverASystemFile", {"OwAvr=average.new|C:\\Windows\\x.txt|0"}, true},
        ForgedCase{"ReportByTheRealPath", {"OwAvr=average.new|{root}/abs.txt|0"}, true},
        ForgedCase{"ReportUnc", {"OwAvr=average.new|\\\\server\\share\\x|0"}, true},
        ForgedCase{"ReportOverTheSettings", {"OwAvr=average.new|vellumar.ini|0"}, true},
        ForgedCase{"ReportOverTheLog", {"OwAvr=average.new|log.txt|0"}, true},
        ForgedCase{"ReportOverAFileBeside", {"OwAvr=average.new|x.txt|0"}, true},
        ForgedCase{"ReportToADevice", {"OwAvr=average.new|CON|0"}, true},
        ForgedCase{"ReportToAStream", {"OwAvr=average.new|avr_2404.txt:s|1"}, true},
        ForgedCase{"ReportToAMonthThatIsNone", {"OwAvr=average.new|avr_2413.txt|1"}, true},
        ForgedCase{"ReportFromOutside", {"OwAvr=..\\x.txt|average.txt|0"}, true},
        ForgedCase{"ReportFromAFileBeside", {"OwAvr=x.txt|average.txt|0"}, true},
        ForgedCase{"ReportFromTheLog", {"OwAvr=log.txt|average.txt|0"}, true},
        ForgedCase{"ReportFromTheSettings", {"OwAvr=vellumar.ini|avr_2404.txt|1"}, true},
        ForgedCase{"ReportFromTheRealPath", {"OwAvr={root}/abs.txt|average.txt|0"}, true},
        ForgedCase{"ReportOntoItself", {"OwAvr=average.txt|average.txt|0"}, true},
        ForgedCase{"ReportDroppedOnceInstalled", {"OwAvr=average.new|average.txt|1"}, true},
        ForgedCase{"ReportDropNotAFlag", {"OwAvr=average.new|average.txt|2"}, true},
        ForgedCase{"ReportWithoutItsFlag", {"OwAvr=average.new|average.txt"}, true},
        ForgedCase{"ReportWithoutASource", {"OwAvr=|average.txt|0"}, true},
        // Log text: a number that is no offset of ours leaves the text to go at the end;
        // a text the program never escapes so is no text of its own.
        ForgedCase{"LogOffsetNegative", {"OwLog=-5 " + EscapeOwedText(kEnd)}, true},
        ForgedCase{"LogOffsetHuge", {"OwLog=9223372036854775807 " + EscapeOwedText(kEnd)}, true},
        ForgedCase{"LogOffsetOverflowing", {"OwLog=99999999999999999999 " + EscapeOwedText(kEnd)}, true},
        ForgedCase{"LogOffsetNotANumber", {"OwLog=abc " + EscapeOwedText(kEnd)}, true},
        ForgedCase{"LogTextWithARawBlank", {"OwLog=18 a b"}, false},
        ForgedCase{"LogTextWithABadEscape", {"OwLog=18 %ZZ" + EscapeOwedText(kEnd)}, false},
        ForgedCase{"LogTextCutInAnEscape", {"OwLog=18 " + EscapeOwedText(kEnd) + "%0"}, false},
        ForgedCase{"LogTextWithAZeroByte", {"OwLog=18 %00" + EscapeOwedText(kEnd)}, false},
        // A log text dropped takes the archive resting on it along.
        ForgedCase{"ArchiveOnADroppedLogText", {"OwLog=18 %ZZ", "OwArc=-1 21 log_2405.txt"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
