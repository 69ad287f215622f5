// The simulator's script language: commands, durations, errors with their line, and the printed effects.
// Its literals are UTF-8, as the simulator prints.
#include <gtest/gtest.h>

#include <fstream>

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
        BadLine{"menu\n", "vellumar-sim: line 1: usage: menu ID\n"},
        BadLine{"user\n", "vellumar-sim: line 1: usage: user NAME\n"},
        BadLine{"saver maybe\n", "vellumar-sim: line 1: usage: saver on|off\n"},
        BadLine{"suspend now\n", "vellumar-sim: line 1: usage: suspend\n"},
        BadLine{"resume 18\n", "vellumar-sim: line 1: usage: resume\n"},
        BadLine{"show all\n", "vellumar-sim: line 1: usage: show [viewer]\n"},
        BadLine{"viewer close\n", "vellumar-sim: line 1: the viewer is not open\n"},
        BadLine{"viewer check nothing on\n", "vellumar-sim: line 1: usage: viewer select log|report N | check link|graph on|off | split X | close | csv | folder PATH|cancel\n"},
        BadLine{"clock 2024-05-03 09:05:03\nstart\nmenu 1008\nviewer select log 1\n", "vellumar-sim: line 4: the list has no entry 1\n"},
        BadLine{"click middle 1 1\n", "vellumar-sim: line 1: usage: click left|right X Y\n"},
        BadLine{"click left 1 1\n", "vellumar-sim: line 1: the program has no status window\n"},
        BadLine{"click left 1 99999\n", "vellumar-sim: line 1: a point is out of range\n"},
        BadLine{"clock 2024-05-03 09:05:03\nstart\ntray left\n", "vellumar-sim: line 3: the program has no tray icon\n"},
        BadLine{"tray up\n", "vellumar-sim: line 1: usage: tray left|right\n"},
        BadLine{"screen 0 768\n", "vellumar-sim: line 1: no such screen: 0 768\n"}),
    [](const auto& info) { return "Line" + std::to_string(info.index); });

// release TEXT more N takes only the minutes the dialog offers; a password may hold blanks and the word "more".
TEST_F(SimTest, ReleaseTakesTheOfferedMoreTimeOnly) {
    WriteSettings({"Pass=one more 15", "[ACTION]", "0\t1\t\t10\t"});
    const std::string head = "clock 2024-05-03 09:05:03\nstart -s\nrun 60\nclick right 5 5\n";
    EXPECT_EQ(Run(head + "release secret more 20\n"), 2);
    EXPECT_EQ(err_.str(), "vellumar-sim: line 5: usage: release TEXT more 15|30|60\n");
    EXPECT_EQ(Run(head + "release one more 15 more 30\n"), 0) << err_.str();
    EXPECT_NE(out_.str().find("30分だけ延ばしやしたぜ。"), std::string::npos) << out_.str();
    EXPECT_EQ(Run(head + "release one more 15\n"), 0) << err_.str();
    EXPECT_NE(out_.str().find("パスワードが違いますぜ。"), std::string::npos) << out_.str();  // typed "one"
}

TEST_F(SimTest, TheViewerIsDrivenAndShownWhileTheTickGoesOn) {
    WriteSettings({});
    std::ofstream(dir_ / "log_2404.txt", std::ios::binary) << HostFromUtf8("3  水\r\n 9:00:00 - 10:00:00   1:00:00\r\n1  /  1:00:00");
    EXPECT_EQ(Run("clock 2024-05-03 09:05:03\nstart -s\nmenu 1008\nrun 10\nviewer check link on\n"
                  "viewer select log 1\nviewer split 10\nshow viewer\nviewer close\nshow viewer\n"),
              0)
        << err_.str();
    const std::string shown =
        "2024-05-03 09:05:13 show viewer log list \"現在\" *\"24年 04月\"\n"
        "2024-05-03 09:05:13 show viewer log pane first \"3  水\" last \"1  /  1:00:00\"\n"
        "2024-05-03 09:05:13 show viewer report list \"現在\"\n"
        "2024-05-03 09:05:13 show viewer report pane first \"\" last \"\"\n"
        "2024-05-03 09:05:13 show viewer split 30 link on graph off\n"
        "2024-05-03 09:05:13 show viewer none\n";
    EXPECT_NE(out_.str().find(shown), std::string::npos) << out_.str();
}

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

TEST_F(SimTest, ShowPrintsWhatTheUserSees) {
    // This file's literals are UTF-8; the settings file holds Shift-JIS.
    WriteSettings({"wDsp=3", HostFromUtf8("wX=右"), HostFromUtf8("wY=下"), "wTop=1", "wInv=2", "cBgd=255", "mEnd=1",
                   HostFromUtf8("fNam=ＭＳ 明朝")});
    EXPECT_EQ(Run("show\nclock 2024-05-03 09:05:03\nstart -s\nrun 61\nshow\n"), 0);
    EXPECT_NE(out_.str().find("2024-05-03 09:05:03 show none\n"), std::string::npos) << out_.str();
    const std::string shown =
        "2024-05-03 09:06:04 show window 1792,978 128x62 visible topmost alpha 128 colourkey 0x0000FF "
        "background 0x0000FF\n"
        "2024-05-03 09:06:04 show text \" 1\\r\\n 0:01\\r\\n 0:01\" font \"ＭＳ 明朝\" -16 400\n"
        "2024-05-03 09:06:04 show tray none\n"
        "2024-05-03 09:06:04 show menu \"終了(&E)\" \"-\"\n";
    EXPECT_NE(out_.str().find(shown), std::string::npos) << out_.str();
}

TEST_F(SimTest, ClicksOnTheWindowAndTheTrayReachTheProgram) {
    WriteSettings({"wTsk=2", "wMov=1", "mEnd=1", "mLog=1"});
    EXPECT_EQ(Run("screen 1280 800\nclock 2024-05-03 09:05:03\nstart -s\nclick left 10 5\nclick right 100 30\n"
                  "menu 1010\nrun 1\nshow\ntray right\n"),
              0);
    const std::string& o = out_.str();
    EXPECT_NE(o.find("2024-05-03 09:05:03 drag \"2\"\n"), std::string::npos) << o;  // HTCAPTION
    // The menu opens at the pointer: the window's corner plus the client point.
    EXPECT_NE(o.find("2024-05-03 09:05:03 popup \"100\" \"30\" \"0\" \"ログ/平均(&L)\" \"タスクトレイ(&T)\" "
                     "\"終了(&E)\" \"-\"\n"),
              std::string::npos)
        << o;
    EXPECT_NE(o.find("2024-05-03 09:05:03 tray \"add\"\n"), std::string::npos) << o;
    // 128 by 62 cuts layout 0's five lines: the window grows to hold them.
    EXPECT_NE(o.find("show window 0,0 170x82 hidden"), std::string::npos) << o;
    EXPECT_NE(o.find("2024-05-03 09:05:04 show tray \"起動  1回目\\r\\n今回  0時間00分02秒"), std::string::npos) << o;
    EXPECT_NE(o.find("2024-05-03 09:05:04 popup \"1220\" \"780\" \"0\""), std::string::npos) << o;
}

TEST_F(SimTest, UserNamesTheLoggedOnUserBlanksAndAll) {
    WriteSettings({});
    EXPECT_EQ(Run("user 山田 太郎\nclock 2024-05-03 09:05:03\nstart -s\nrun 10\nendsession\n"), 0);
    EXPECT_EQ(HostToUtf8(ReadFile("log.txt")), "3  金\r\n 9:05:03 -  9:05:13   0:00:10  山田 太郎");
}

TEST_F(SimTest, SuspendResumeAndTheScreenSaverReplayEveryPause) {
    WriteSettings({"EndStn=1", "EndScr=1", "LUsr=0"});
    EXPECT_EQ(Run("clock 2024-05-03 09:05:03\nstart -s\nrun 60\nsuspend\noff 1:00:00\nresume\nrun 60\n"
                  "saver on\nrun 5\nsaver off\nrun 1\nrun 10\nkill\n"),
              0);
    EXPECT_EQ(HostToUtf8(ReadFile("log.txt")),
              "3  金\r\n"
              " 9:05:03 -  9:06:03   0:01:00  自動 / 省電\r\n"
              "10:06:03 - 10:07:04   0:01:01  復帰 / セバ\r\n"
              "10:07:09 - ");
    EXPECT_NE(out_.str().find("2024-05-03 10:06:03 awake \"0x3\"\n"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("2024-05-03 10:07:09 awake \"0x3\"\n"), std::string::npos) << out_.str();
}

}  // namespace

namespace {

// Idle=1: the period pauses a minute after the last input, at that input, and
// the next input resumes it; show tells the seconds since the last input.
TEST_F(SimTest, InputAndIdleReplayTimeAwayFromTheKeyboard) {
    WriteSettings({"Idle=1", "LUsr=0"});
    EXPECT_EQ(Run("clock 2024-05-03 09:05:03\nstart -s\nrun 30\ninput\nrun 59\nshow\nrun 1\nshow\n"
                  "run 10\nkey A down\nclick left 5 5\nrun 5\ninput\nrun 1\nshow\nrun 9\nendsession\n"),
              0);
    EXPECT_EQ(HostToUtf8(ReadFile("log.txt")),
              "3  金\r\n"
              " 9:05:03 -  9:05:33   0:00:30  自動 / 離席\r\n"
              " 9:06:49 -  9:06:58   0:00:09  復帰 / 自動");
    const std::string& o = out_.str();
    EXPECT_NE(o.find("2024-05-03 09:06:32 show idle 59\n"), std::string::npos) << o;
    EXPECT_NE(o.find("2024-05-03 09:06:33 show text \"\""), std::string::npos) << o;
    EXPECT_NE(o.find("2024-05-03 09:06:33 show idle 60\n"), std::string::npos) << o;
    EXPECT_NE(o.find("2024-05-03 09:06:49 show idle 1\n"), std::string::npos) << o;
}

// Idle=2: two checkpoints after the last input are overtaken by the end at it,
// and a cut in the pause adds nothing at the next start.
TEST_F(SimTest, IdleAcrossACheckpointEndsAtTheInputAndACutAddsNothing) {
    WriteSettings({"Idle=2", "LUsr=0"});
    EXPECT_EQ(Run("clock 2024-05-03 09:05:03\nstart -s\nrun 30\ninput\nrun 0:03:00\nkill\n"
                  "clock 2024-05-03 09:30:00\ninput\nstart -s\nrun 5\nendsession\n"),
              0)
        << err_.str();
    EXPECT_EQ(HostToUtf8(ReadFile("log.txt")),
              "3  金\r\n"
              " 9:05:03 -  9:05:33   0:00:30  自動 / 離席\r\n"
              " 9:30:00 -  9:30:05   0:00:05");
}

// Idle=10 from 23:55 on the 3rd: the period ends then, in its day, whose summary
// holds its five minutes; the input at 0:30 begins the 4th.
TEST_F(SimTest, IdleAcrossTheDayBoundaryStaysInTheDayOfTheInput) {
    WriteSettings({"Idle=10", "LUsr=0", "LKai=0", "LKuu=0"});
    EXPECT_EQ(Run("clock 2024-05-03 23:50:03\nstart -s\nrun 0:05:00\ninput\nrun 0:35:00\ninput\nrun 10\nendsession\n"),
              0)
        << err_.str();
    EXPECT_EQ(HostToUtf8(ReadFile("log.txt")),
              "3  金\r\n"
              "23:50:03 - 23:55:03   0:05:00  自動 / 離席  1  /  0:05:00\r\n"
              "4  土\r\n"
              " 0:30:04 -  0:30:13   0:00:09  復帰 / 自動");
}

// A one-minute limit in force: the idle minute passes without a pause, and the
// forced end ends the period as the limit's.
TEST_F(SimTest, IdleDuringARestrictionDoesNotPause) {
    WriteSettings({"Idle=1", "LUsr=0", "[ACTION]", "0\t1\t\t10\t"});
    EXPECT_EQ(Run("clock 2024-05-03 09:05:03\nstart -s\nrun 50\ninput\nrun 0:01:30\nshow\n"), 0) << err_.str();
    const std::string log = HostToUtf8(ReadFile("log.txt"));
    EXPECT_EQ(log.find("離席"), std::string::npos) << log;
    EXPECT_NE(log.find("自動 / 制限"), std::string::npos) << log;
}

TEST_F(SimTest, InputTakesNoArguments) {
    WriteSettings({});
    EXPECT_EQ(Run("clock 2024-05-03 09:05:03\nstart -s\ninput now\n"), 2);
}

}  // namespace
