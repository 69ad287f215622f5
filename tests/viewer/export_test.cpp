// The viewer's CSV button, another Vellumar folder opened read-only, and the programs chart, on the simulated desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "log/archive.h"
#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/desktop_view.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "sim/viewer_commands.h"
#include "support/desktop_fixture.h"
#include "viewer/app_chart.h"
#include "viewer/chart.h"
#include "viewer/csv.h"
#include "viewer/viewer.h"
#include "viewer/viewer_export.h"

namespace fs = std::filesystem;

namespace {

class ExportTest : public DesktopTest {
protected:
    void Open() {
        HostSendToMain(WM_COMMAND, 1008, 0);
        ASSERT_NE(OpenViewerWindow(), nullptr);
    }
    std::vector<std::string> Entries(int list) {
        int s = -1;
        return ViewerListEntries(list, &s);
    }
    // Another PC's folder, reached as drive P: (a share mapped to a letter).
    fs::path OtherFolder(const std::map<std::string, std::string>& files) {
        const fs::path other = dir_ / "pc2";
        fs::create_directories(other);
        for (const auto& [name, bytes] : files) std::ofstream(other / name, std::ios::binary) << bytes;
        HostSetDriveRoot('P', other.string());
        return other;
    }
    static std::map<std::string, std::string> Contents(const fs::path& folder) {
        std::map<std::string, std::string> c;
        for (const auto& e : fs::directory_iterator(folder)) {
            std::ifstream in(e.path(), std::ios::binary);
            c[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return c;
    }
    std::vector<std::string> NoticeTexts() {
        std::vector<std::string> t;
        for (const HostEffect& e : MessageBoxes()) t.push_back(e.fields.size() > 1 ? e.fields[1] : "");
        return t;
    }
};

// A month of the real program's use: periods across midnight and after it within the statistics day of
// the 3rd (DatTim 4:00), a day closed by the next morning's start, the month archived on 1 June.
TEST_F(ExportTest, TheMonthsRowsAsTheProgramLoggedThem) {
    WriteSettings({"DatTim=240"});
    const std::string script =
        "clock 2024-05-03 09:00:00\nstart -s\nrun 3600\nendsession\n"
        "clock 2024-05-03 23:30:00\nstart -s\nrun 3600\nendsession\n"
        "clock 2024-05-04 01:00:00\nstart -s\nrun 1800\nmenu 1011\n"
        "clock 2024-05-04 09:00:00\nstart -s\nrun 600\nendsession\n"
        "clock 2024-06-01 09:00:00\nstart -s\nrun 120\nmenu 1008\nviewer check graph on\n"
        "viewer select log 1\nviewer csv\nviewer select log 0\nviewer csv\nshow viewer\n";
    ASSERT_EQ(RunScript(script), 0) << scriptErr_;
    ASSERT_TRUE(FileExists("log_2405.txt"));
    const std::string log = ReadFile("log_2405.txt");
    ASSERT_TRUE(FileExists("log_2405.csv")) << scriptOut_;
    EXPECT_EQ(ReadFile("log_2405.csv"),
              "日付,開始,終了,秒,時間,開始の種類,終了の種類,ユーザー\r\n"
              "2024/05/03,9:00:00,10:00:00,3600,1:00:00,自動,自動,user\r\n"
              "2024/05/03,23:30:00,24:30:00,3600,1:00:00,自動,自動,user\r\n"
              "2024/05/04,1:00:00,1:30:00,1800,0:30:00,自動,手動,user\r\n"
              "2024/05/04,9:00:00,9:10:00,600,0:10:00,自動,自動,user\r\n")
        << Readable(log);
    EXPECT_EQ(ReadFile("day_2405.csv"), "日付,回数,秒,時間\r\n2024/05/03,3,9000,2:30:00\r\n2024/05/04,1,600,0:10:00\r\n")
        << Readable(log);
    // The days are the chart's: the same seconds on the same days.
    const DayUse chart = DayUseOfLog(log.data(), log.size());
    EXPECT_TRUE(chart.known[2] && chart.known[3]);
    EXPECT_EQ(chart.seconds[2], 9000);
    EXPECT_EQ(chart.seconds[3], 600);
    // The running month: today's figures as the chart shows them, the running period included.
    ASSERT_TRUE(FileExists("day_2406.csv"));
    EXPECT_EQ(ReadFile("log_2406.csv"), "日付,開始,終了,秒,時間,開始の種類,終了の種類,ユーザー\r\n");
    const std::string today = ReadFile("day_2406.csv");
    EXPECT_EQ(today.rfind("日付,回数,秒,時間\r\n2024/06/01,1,", 0), 0u) << Readable(today);
    const size_t comma = today.rfind(',');
    const std::string seconds = today.substr(today.rfind(',', comma - 1) + 1, comma - today.rfind(',', comma - 1) - 1);
    EXPECT_NE(scriptOut_.find("show viewer chart days 1:" + seconds + "\n"), std::string::npos) << scriptOut_;
    // Each save told where the files went.
    int told = 0;
    for (const std::string& t : NoticeTexts()) told += t.find("day_2405.csv") != std::string::npos ||
                                                      t.find("day_2406.csv") != std::string::npos;
    EXPECT_EQ(told, 2);
}

TEST_F(ExportTest, AFileThatCannotBeReplacedIsSaidAndNothingHalfIsLeft) {
    WriteFile("log.txt", "3  金\r\n 9:00:00 - 10:00:00   1:00:00  user\r\n");
    WriteFile("log_2405.csv", "old");
    WriteSettings({"LKuu=1", "[AVERAGE]", "Yar=2024", "Mnt=5"});
    HostSetClock(2024, 5, 3, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    Open();
    HostRefuseRenames(true, Path("log_2405.csv").c_str());
    ASSERT_TRUE(ViewerPress(kCsvButtonId));
    HostRefuseRenames(false);
    EXPECT_EQ(ReadFile("log_2405.csv"), "old");
    EXPECT_FALSE(FileExists("day_2405.csv"));
    for (const std::string& name : FolderEntries()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    const std::vector<std::string> told = NoticeTexts();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(),
              "log_2405.csv を書けませんでしたぜ。\r\nほかのプログラム（Excelなど）が開いていたら閉じて、もう一度どうぞ。");
    // Pressed again once the file is free, both are written.
    ASSERT_TRUE(ViewerPress(kCsvButtonId));
    EXPECT_EQ(ReadFile("log_2405.csv").rfind("日付,", 0), 0u);
    EXPECT_TRUE(FileExists("day_2405.csv"));
}

// Another PC's folder: its months, its panes and charts, its CSV in our folder, and not one write there.
TEST_F(ExportTest, AnotherFolderIsOnlyEverRead) {
    const fs::path other = OtherFolder({
        {"log.txt", "1  土\r\n 9:00:00 - 10:00:00   1:00:00  hanako\r\n11:00:00 - "},
        {"log_2404.txt", "30 火\r\n 8:00:00 -  9:30:00   1:30:00  hanako  手動 / 手動\r\n1  /  1:30:00"},
        {"app_2404.txt", "30 火\r\n 1:00:00  chrome.exe\r\n 0:30:00  excel.exe\r\n"},
        {"average.txt", "their report"},
        {"avr_2404.txt", "their april"},
        {"vellumar.ini", "[SETTING]\r\nVer=30600\r\n"},
    });
    const std::map<std::string, std::string> before = Contents(other);
    WriteFile("log_2312.txt", "ours");
    WriteSettings({"LKuu=1", "[AVERAGE]", "j9=3600", "y1=3600"});
    ASSERT_TRUE(HostStartProgram("-s"));
    HostMakeFolderReadOnly(other.string());
    Open();
    ASSERT_TRUE(ViewerCheck(kChartBoxId, true));
    HostQueueFolderAnswer("P:\\");
    ASSERT_TRUE(ViewerPress(kFolderButtonId));
    EXPECT_EQ(ViewerFolder(), "P:");
    EXPECT_EQ(ViewerControlText(kFolderLabelId), "読むだけ: P:");
    EXPECT_EQ(Entries(kLogListId), (std::vector<std::string>{"現在", "24年 04月"}));
    EXPECT_EQ(Entries(kReportListId), std::vector<std::string>{"現在"});  // only logs and programs are read there
    EXPECT_EQ(ViewerControlText(kLogPaneId), before.at("log.txt"));
    EXPECT_EQ(ViewerControlText(kReportPaneId), "");
    // Our own running day and our own use buckets are not the other PC's.
    EXPECT_FALSE(std::any_of(std::begin(ShownChartModel().days.known), std::end(ShownChartModel().days.known),
                             [](bool k) { return k; }));
    EXPECT_EQ(SharesPerMille(ShownChartModel().hours), std::vector<int>(24, 0));
    ASSERT_TRUE(ViewerSelect(false, 1));
    EXPECT_EQ(ViewerControlText(kLogPaneId), before.at("log_2404.txt"));
    EXPECT_TRUE(ShownChartModel().days.known[29]);
    ASSERT_EQ(ShownApps().size(), 2u);
    EXPECT_EQ(ShownApps()[0].name, "chrome.exe");
    ASSERT_TRUE(ViewerPress(kCsvButtonId));
    EXPECT_EQ(ReadFile("log_2404.csv"), "日付,開始,終了,秒,時間,開始の種類,終了の種類,ユーザー\r\n"
                                        "2024/04/30,8:00:00,9:30:00,5400,1:30:00,手動,手動,hanako\r\n");
    EXPECT_EQ(ReadFile("day_2404.csv"), "日付,回数,秒,時間\r\n2024/04/30,1,5400,1:30:00\r\n");
    ASSERT_TRUE(ViewerClose());
    EXPECT_EQ(HostReadOnlyWriteAttempts(), 0u);
    EXPECT_EQ(Contents(other), before);
    // The next opening shows our own folder again.
    Open();
    EXPECT_EQ(ViewerFolder(), "");
    EXPECT_EQ(Entries(kLogListId), (std::vector<std::string>{"現在", "23年 12月"}));
    // The count would have seen a write: one tried there is refused and counted.
    EXPECT_EQ(OsCreateFile("P:\\log.txt", kFileWrite, kShareNone, kOpenAlways), nullptr);
    EXPECT_EQ(HostReadOnlyWriteAttempts(), 1u);
    EXPECT_EQ(Contents(other), before);
}

// The simulator's commands: the folder picked by its path, cancelled, and what show viewer then prints.
TEST_F(ExportTest, TheSimulatorPicksAFolder) {
    OtherFolder({{"log_2404.txt", "30 火\r\n 8:00:00 -  9:00:00   1:00:00  hanako\r\n1  /  1:00:00"},
                 {"app_2404.txt", "30 火\r\n0:40:00  chrome.exe\r\n0:20:00  メモ帳.exe\r\n"}});
    WriteSettings({});
    const std::string script =
        "clock 2024-05-01 09:00:00\nstart -s\nmenu 1008\nviewer folder cancel\nshow viewer\n"
        "viewer folder P:\\\nviewer select log 1\nviewer csv\nviewer check graph on\nshow viewer\n";
    ASSERT_EQ(RunScript(script), 0) << scriptErr_;
    const size_t picked = scriptOut_.find("show viewer folder \"P:\"\n");
    ASSERT_NE(picked, std::string::npos) << scriptOut_;
    EXPECT_EQ(scriptOut_.rfind("show viewer folder", picked - 1), std::string::npos) << scriptOut_;  // not while cancelled
    EXPECT_NE(scriptOut_.find(HostToUtf8("show viewer log list \"現在\" *\"24年 04月\"")), std::string::npos) << scriptOut_;
    EXPECT_EQ(ReadFile("day_2404.csv"), "日付,回数,秒,時間\r\n2024/04/30,1,3600,1:00:00\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "pc2" / "day_2404.csv"));
    // The programs of the other PC's month, longest first.
    EXPECT_NE(scriptOut_.find(HostToUtf8("show viewer chart apps \"chrome.exe\":2400 \"メモ帳.exe\":1200\n")),
              std::string::npos)
        << scriptOut_;
}

TEST_F(ExportTest, AFolderWithoutAVellumarLogIsRefused) {
    const struct {
        const char* name;
        std::map<std::string, std::string> files;
        std::string answer;
        bool opens;
    } cases[] = {
        {"ReportOnly", {{"average.txt", "r"}, {"vellumar.ini", "[SETTING]\r\n"}}, "P:\\", false},
        {"ArchiveOfNoMonth", {{"log_24ab.txt", "x"}, {"log_2413.txt", "x"}}, "P:\\", false},
        {"AnArchive", {{"log_2404.txt", "x"}}, "P:\\", true},
        {"TheRunningLog", {{"log.txt", "x"}}, "P:\\", true},
        {"TooLong", {{"log.txt", "x"}}, "P:\\" + std::string(250, 'a'), false},
    };
    WriteSettings({});
    ASSERT_TRUE(HostStartProgram("-s"));
    Open();
    for (const auto& c : cases) {
        fs::remove_all(dir_ / "pc2");
        OtherFolder(c.files);
        const size_t boxes = MessageBoxes().size();
        HostQueueFolderAnswer(c.answer);
        ASSERT_TRUE(ViewerPress(kFolderButtonId)) << c.name;
        EXPECT_EQ(ViewerFolder().empty(), !c.opens) << c.name;
        EXPECT_EQ(MessageBoxes().size(), boxes + (c.opens ? 0 : 1)) << c.name;
        if (!c.opens && c.answer.size() < 10) {
            EXPECT_EQ(NoticeTexts().back(), "そのフォルダにはVellumarのログ（log.txt か log_YYMM.txt）がありませんぜ。\r\n"
                                            "Vellumarのフォルダを選んでくだせえ。")
                << c.name;
        }
        // Back to our own folder for the next case: our own folder is no other folder.
        HostQueueFolderAnswer("V:\\");
        ASSERT_TRUE(ViewerPress(kFolderButtonId));
        EXPECT_EQ(ViewerFolder(), "") << c.name;
    }
    // A cancelled picker changes nothing.
    const size_t boxes = MessageBoxes().size();
    ASSERT_TRUE(ViewerPress(kFolderButtonId));
    EXPECT_EQ(ViewerFolder(), "");
    EXPECT_EQ(MessageBoxes().size(), boxes);
}

// A name from the user picks the folder, never the file: only logs and programs files are read there.
TEST(ViewerReadPathTest, OnlyLogsAndProgramsFilesOfAnotherFolder) {
    ASSERT_EQ(ViewerFolder(), "");
    EXPECT_EQ(ViewerReadPath("average.txt"), "average.txt");
    EXPECT_EQ(AppFileOf("log_2405.txt"), "app_2405.txt");
    EXPECT_EQ(AppFileOf("log.txt"), "app.txt");
    EXPECT_EQ(AppFileOf("average.txt"), "");
}

struct AppsCase {
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, int64_t>> top;
};

class TopAppsTest : public ::testing::TestWithParam<AppsCase> {};

TEST_P(TopAppsTest, TheMonthsLongestPrograms) {
    const AppsCase& c = GetParam();
    std::vector<std::pair<std::string, int64_t>> top;
    for (const AppUse& a : TopAppsOfText(c.text.data(), c.text.size(), kChartApps)) top.push_back({a.name, a.seconds});
    EXPECT_EQ(top, c.top) << Readable(c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TopAppsTest,
    ::testing::Values(
        AppsCase{"DaysAddUp",
                 "3  金\r\n 2:00:00  chrome.exe\r\n 0:10:00  notepad.exe\r\n\r\n4  土\r\n 0:20:00  notepad.exe\r\n"
                 " 0:05:00  Chrome.EXE\r\n",
                 {{"chrome.exe", 7500}, {"notepad.exe", 1800}}},
        AppsCase{"TiesByName", "1  水\r\n0:01:00  b.exe\r\n0:01:00  a.exe\r\n", {{"a.exe", 60}, {"b.exe", 60}}},
        AppsCase{"JapaneseNames", "1  水\r\n 0:00:30  表示.exe\r\n", {{"表示.exe", 30}}},
        AppsCase{"DamagedLinesArePassedOver",
                 "1  水\r\n0:61:00  a.exe\r\n-1:00:00  b.exe\r\n1:00:00\r\n1:00:00  \r\n1:00:00  C:\\x\\y.exe\r\n"
                 "1:00:00  ../z.exe\r\n1:00:00  d\x01.exe\r\n99999999:00:00  e.exe\r\n1:00:00x f.exe\r\nrubbish\r\n"
                 "0:00:00  g.exe\r\n0:00:05  ok.exe  \r\n" +
                     std::string(300, 'n') + ".exe\r\n1:00:00  " + std::string(256, 'l') + "\r\n",
                 {{"ok.exe", 5}}},
        AppsCase{"Empty", "", {}}),
    [](const auto& info) { return info.param.name; });

TEST(TopAppsTest, TenOfAThousand) {
    std::string text = "1  水\r\n";
    for (int i = 0; i < 1000; ++i) text += "0:" + std::to_string(10 + i % 50) + ":00  p" + std::to_string(i) + ".exe\r\n";
    text += "2  木\r\n1:00:00  p7.exe\r\n";
    const std::vector<AppUse> top = TopAppsOfText(text.data(), text.size(), kChartApps);
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top[0].name, "p7.exe");
    EXPECT_EQ(top[0].seconds, 17 * 60 + 3600);
    // Then the 59-minute programs (i % 50 == 49) in byte order of their names.
    const std::vector<std::string> next = {"p149.exe", "p199.exe", "p249.exe", "p299.exe", "p349.exe",
                                           "p399.exe", "p449.exe", "p49.exe",  "p499.exe"};
    for (size_t i = 1; i < top.size(); ++i) {
        EXPECT_EQ(top[i].name, next[i - 1]);
        EXPECT_EQ(top[i].seconds, 59 * 60);
    }
}

TEST_F(ExportTest, TheProgramsChartStandsBesideTheOthersOnlyWithAFile) {
    WriteFile("log.txt", "3  金\r\n 9:00:00 - ");
    WriteSettings({"LKuu=1", "[AVERAGE]", "Graph=1"});
    ASSERT_TRUE(HostStartProgram("-s"));
    Open();
    WindowHandle panel = OsGetDlgItem(OpenViewerWindow(), kChartPanelId);
    auto texts = [&] {
        std::vector<std::string> t;
        for (const HostDrawnText& d : HostLastPainting(panel).texts) t.push_back(d.text);
        return t;
    };
    ASSERT_TRUE(ViewerCheck(kChartBoxId, true));
    const std::vector<std::string> without = texts();
    ASSERT_FALSE(without.empty());
    EXPECT_EQ(std::count(without.begin(), without.end(), "プログラムごとの時間"), 0);
    EXPECT_TRUE(ShownApps().empty());

    std::string apps = "3  金\r\n";
    for (int i = 1; i <= 12; ++i) apps += std::to_string(i) + ":00:00  app" + std::to_string(i) + ".exe\r\n";
    WriteFile("app.txt", apps);
    ASSERT_TRUE(ViewerSelect(false, 0));
    const std::vector<std::string> with = texts();
    EXPECT_EQ(std::count(with.begin(), with.end(), "プログラムごとの時間"), 1);
    EXPECT_EQ(std::count(with.begin(), with.end(), "12:00:00  app12.exe"), 1);
    EXPECT_EQ(std::count(with.begin(), with.end(), "3:00:00  app3.exe"), 1);
    EXPECT_EQ(std::count(with.begin(), with.end(), "2:00:00  app2.exe"), 0);  // ten programs, the longest
    // The other charts keep their places, in the two thirds left to them.
    for (const char* title : {"日ごとの利用時間", "時間帯ごとの割合", "曜日ごとの割合"}) {
        EXPECT_EQ(std::count(without.begin(), without.end(), title), 1) << Readable(title);
        EXPECT_EQ(std::count(with.begin(), with.end(), title), 1) << Readable(title);
    }
    OsRect client{};
    OsGetClientRect(panel, &client);
    int widest = 0;
    for (const OsDrawRect& r : HostLastPainting(panel).rects)
        if (r.rect.left >= client.right - client.right / 3) widest = std::max(widest, r.rect.right - r.rect.left);
    EXPECT_GT(widest, client.right / 3 - 30);  // the longest program's bar spans its column
}

}  // namespace
