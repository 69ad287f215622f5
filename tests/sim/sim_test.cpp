// The simulator's script language: commands, durations, errors with their line, and the printed effects.
// Its literals are UTF-8, as the simulator prints.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/host/desktop.h"
#include "sim/sim.h"
#include "support/desktop_fixture.h"

namespace {

class SimTest : public DesktopTest {
protected:
    int Run(const std::string& script) {
        std::istringstream in(script);
        out_.str("");
        err_.str("");
        return RunSimScript(in, dir_.string(), out_, err_);
    }
    std::ostringstream out_, err_;
};

TEST_F(SimTest, PrintsARefusalWithItsTimeCaptionTextAndFlags) {
    EXPECT_EQ(Run("# no settings file\n\nclock 2024-05-03 09:05:03\nstart -s\n"), 0);
    EXPECT_EQ(out_.str(),
              "2024-05-03 09:05:03 msgbox \"アニキから君にお知らせ\" \"焦っちゃいけやせんよ、ダンナ。\\r\\n"
              "設定を済ますか、3.6.0にバージョンアップしねぇと起動できませんぜ。\" \"0x50010\" -> 1\n"
              "2024-05-03 09:05:03 exit \"0\"\n");
    EXPECT_EQ(err_.str(), "");
}

TEST_F(SimTest, RunAdvancesTheClockAndOffJumpsIt) {
    WriteSettings({});
    EXPECT_EQ(Run("clock 2024-05-03 09:05:03\nstart -s\nrun 1:00:05\noff 30\nrun 25\nkill\n"), 0);
    SYSTEMTIME t = HostClock();
    EXPECT_EQ(t.wHour, 10);
    EXPECT_EQ(t.wMinute, 6);
    EXPECT_EQ(t.wSecond, 3);
    EXPECT_EQ(IniInt("AVERAGE", "SttFt"), StampOf(2024, 5, 3, 9, 5, 3));
}

TEST_F(SimTest, AStartUsesTheFolderAndTheClock) {
    WriteSettings({});
    EXPECT_EQ(Run("clock 2030-12-31 23:59:59\nstart\n"), 0);
    EXPECT_EQ(IniInt("AVERAGE", "Yar"), 2030);
    EXPECT_EQ(IniInt("AVERAGE", "NxtDayFt"), StampOf(2031, 1, 1, 0, 0, 0));
}

struct BadLine {
    const char* script;
    const char* message;
};

class SimErrorTest : public SimTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(SimErrorTest, StopsWithStatusTwoNamingTheLine) {
    WriteSettings({});
    EXPECT_EQ(Run(GetParam().script), 2);
    EXPECT_EQ(err_.str(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, SimErrorTest,
    ::testing::Values(
        BadLine{"frobnicate\n", "vellumar-sim: line 1: unknown command: frobnicate\n"},
        BadLine{"clock 2024-05-03 09:05:03\nstart\nstart\n", "vellumar-sim: line 3: the program is already running\n"},
        BadLine{"# c\nclock 2024-02-30 10:00:00\n", "vellumar-sim: line 2: no such date or time: 2024-02-30 10:00:00\n"},
        BadLine{"run 1:75:00\n", "vellumar-sim: line 1: not a number: 1:75:00\n"},
        BadLine{"answer maybe\n", "vellumar-sim: line 1: unknown button: maybe (ok, yes, no or cancel)\n"},
        BadLine{"key END sideways\n", "vellumar-sim: line 1: usage: key NAME down|up\n"},
        BadLine{"send 16 0\n", "vellumar-sim: line 1: usage: send MSG WPARAM LPARAM\n"},
        BadLine{"menu\n", "vellumar-sim: line 1: usage: menu ID\n"}));

TEST_F(SimTest, AnAnswerIsUsedByTheNextMessageBox) {
    EXPECT_EQ(Run("answer cancel\nstart\n"), 0);  // no settings file: the refusal box
    EXPECT_NE(out_.str().find("-> 2\n"), std::string::npos) << out_.str();
}

TEST_F(SimTest, EndKeyHeldAbortsWithStopTwo) {
    WriteSettings({"Stop=2"});
    EXPECT_EQ(Run("key END down\nstart -s\n"), 0);
    EXPECT_NE(out_.str().find("起動を中止しましたぜ。"), std::string::npos) << out_.str();
}

TEST_F(SimTest, SendDeliversHexAndDecimalMessages) {
    WriteSettings({});
    EXPECT_EQ(Run("start -s\nsend 0x10 0 0\n"), 0);  // WM_CLOSE ends the program
    EXPECT_NE(out_.str().find("exit \"0\""), std::string::npos) << out_.str();
}

}  // namespace
