// A log that can never be opened: the user is told by one box at a time, and the text owed meanwhile stays within its cap.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/platform.h"
#include "platform/winconst.h"
#include "settings/owed_work.h"
#include "settings/owed_work_record.h"
#include "support/desktop_fixture.h"

namespace fs = std::filesystem;

namespace {

class UnwritableLogTest : public DesktopTest {
protected:
    void TearDown() override {
        HostSetEffectListener(nullptr);
        DesktopTest::TearDown();
    }
    // A "Can't Write" box stays up for that many seconds, and its message loop
    // runs the program's one-second tick meanwhile, as a modal box's does; a
    // box shown while one is up is counted as stacked.
    void KeepCantWriteBoxesUp(int seconds) {
        HostSetEffectListener([this, seconds](const HostEffect& e) {
            if (e.kind != "msgbox" || e.fields.at(1) != "Can't Write") return;
            if (open_) {
                ++stacked_;
                return;
            }
            open_ = true;
            for (int i = 0; i < seconds; ++i) {
                HostOffSeconds(1);
                OsSendMessage(AppState.MainWindow, WM_TIMER, 0, 0);
            }
            open_ = false;
        });
    }
    int CantWriteBoxes() const {
        int n = 0;
        for (const HostEffect& e : MessageBoxes()) n += e.fields.at(1) == "Can't Write" ? 1 : 0;
        return n;
    }
    std::string OwedText() const {
        const std::string value = IniValue("AVERAGE", "OwLog").value_or("");
        return UnescapeOwedText(value.substr(value.find(' ') + 1));
    }
    bool open_ = false;
    int stacked_ = 0;
};

struct CauseCase {
    const char* name;
    bool folder;  // log.txt is a folder; otherwise another program holds it for good
};

class LastingCauseTest : public UnwritableLogTest, public ::testing::WithParamInterface<CauseCase> {};

TEST_P(LastingCauseTest, OneBoxAtATimeAndTheTextGoesInOnceTheLogTakesIt) {
    const CauseCase& c = GetParam();
    WriteSettings({});
    if (c.folder) {
        fs::create_directory(dir_ / "log.txt");
    } else {
        WriteFile("log.txt", "");
        ASSERT_TRUE(HostHoldFile("V:\\log.txt"));
    }
    KeepCantWriteBoxesUp(180);
    ASSERT_TRUE(HostStartProgram("-s"));
    // Once is a moment's hold as far as the program can tell: kept, not said.
    EXPECT_EQ(CantWriteBoxes(), 0);
    EXPECT_EQ(OwedText(), "3  金\r\n 9:05:03 - ");

    // The first checkpoint finds it still unwritable and says so; the box stays
    // up three minutes, over three more checkpoints, and none of them stacks one.
    HostRunSeconds(59);
    EXPECT_EQ(CantWriteBoxes(), 1);
    EXPECT_EQ(stacked_, 0);
    // Once that box was closed, the next checkpoint may say it again.
    HostRunSeconds(60);
    EXPECT_EQ(CantWriteBoxes(), 2);
    EXPECT_EQ(stacked_, 0);
    // Checkpoints owe no log text: the record does not grow.
    EXPECT_EQ(OwedText(), "3  金\r\n 9:05:03 - ");

    HostSetEffectListener(nullptr);
    if (c.folder) fs::remove(dir_ / "log.txt");
    else HostReleaseFile("V:\\log.txt");
    HostRunSeconds(60);
    EXPECT_EQ(Readable(ReadFile("log.txt")), Readable("3  金\r\n 9:05:03 - "));
    EXPECT_EQ(CantWriteBoxes(), 2);
    HostRunSeconds(60);  // the next commit clears the record of the work done
    EXPECT_EQ(IniValue("AVERAGE", "OwLog"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Causes, LastingCauseTest,
                         ::testing::Values(CauseCase{"AFolder", true}, CauseCase{"HeldForGood", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Days of a log that stayed unwritable for months: each day has ten periods and
// a summary whose hours tell the day apart ("N / 1xx:00:00").
std::string MonthsOfDays(int days) {
    std::string text;
    for (int i = 0; i < days; ++i) {
        text += "\r\n\r\n" + std::to_string(i % 28 + 1) + (i % 28 + 1 < 10 ? "  " : " ") + "月\r\n";
        for (int p = 0; p < 10; ++p) text += (p ? "\r\n" : "") + std::to_string(10 + p) + ":00:00 - " +
                                             std::to_string(10 + p) + ":30:00   0:30:00  user";
        text += "\r\n10 / " + std::to_string(100 + i) + ":00:00";
    }
    return text;
}

constexpr const char* kOpenEnd = " 9:30:00   0:30:00  user";  // ends the log's open line

// The owed text passes its cap: what finishes the log's open line stays, then
// the newest whole days; the oldest go, and the settings file stays bounded.
TEST_F(UnwritableLogTest, OwedTextBeyondTheCapKeepsTheOpenLineAndTheNewestDays) {
    // As much as the cap takes but for 100 bytes: a record the program writes,
    // which the next periods' parts take past the cap.
    int count = 0;
    while (std::string(kOpenEnd).size() + MonthsOfDays(count + 1).size() <= kOwedTextCap - 100) ++count;
    const std::string days = MonthsOfDays(count);
    const std::string owed = kOpenEnd + days;
    WriteSettings({"[SETTING]", "Ver=30600", "[AVERAGE]",
                   "NxtDayFt=" + std::to_string(StampOf(2024, 5, 4, 0, 0, 0)),
                   "SttFt=" + std::to_string(StampOf(2024, 5, 3, 9, 0, 0)),
                   "EndFt=" + std::to_string(StampOf(2024, 5, 3, 9, 30, 0)), "TdyFrq=1", "Day=1", "Yar=2024",
                   "Mnt=5", "OwLog=18 " + EscapeOwedText(owed)});
    WriteFile("log.txt", "3  金\r\n 9:00:00 - ");
    ASSERT_TRUE(HostHoldFile("V:\\log.txt"));
    // Ten starts and ends more, each owing its parts.
    for (int hour = 10; hour < 20; ++hour) {
        HostSetClock(2024, 5, 3, hour, 0, 0);
        ASSERT_TRUE(HostStartProgram("-s"));
        HostRunSeconds(60);
        HostSendToMain(WM_ENDSESSION, 1, 0);
    }
    const std::string kept = OwedText();
    EXPECT_LE(kept.size(), kOwedTextCap);
    EXPECT_LT(IniValue("AVERAGE", "OwLog")->size(), 3 * kOwedTextCap);
    EXPECT_EQ(kept.rfind(kOpenEnd, 0), 0u);
    // From the first line break on: a day's beginning, the newest owed days
    // whole and in order, then what the ten periods owed.
    const std::string rest = kept.substr(std::string(kOpenEnd).size());
    EXPECT_EQ(rest.rfind("\r\n\r\n", 0), 0u) << Readable(rest.substr(0, 40));
    const std::string oldDays = rest.substr(0, rest.find("\r\n10:00:00 - 10:01:00"));
    ASSERT_LT(oldDays.size(), days.size());
    EXPECT_EQ(days.compare(days.size() - oldDays.size(), oldDays.size(), oldDays), 0);
    EXPECT_NE(oldDays.find("/ " + std::to_string(100 + count - 1) + ":00:00"), std::string::npos);  // the newest
    EXPECT_EQ(oldDays.find("/ 100:00:00"), std::string::npos);  // the oldest went
    EXPECT_NE(rest.find("\r\n19:00:00 - 19:01:00   0:01:00  user"), std::string::npos);

    // Once the log takes text again, all of it goes in, after the open line.
    HostReleaseFile("V:\\log.txt");
    HostSetClock(2024, 5, 3, 21, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    const std::string log = ReadFile("log.txt");
    EXPECT_EQ(log, "3  金\r\n 9:00:00 - " + kept + "\r\n21:00:00 - ");
}

}  // namespace
