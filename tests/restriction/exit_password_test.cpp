// The exit under the release password (PassEnd): the menu's exit and a close of the status window ask first; a session's end never does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_state.h"
#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/winconst.h"
#include "restriction/password.h"
#include "support/desktop_fixture.h"

namespace {

constexpr const char* kAskExit = "終了してよろしいですか？";
constexpr const char* kWrong = "パスワードが違いますぜ。";
constexpr const char* kTitle = "解除パスワードを入力して下さい";

class ExitPasswordTest : public DesktopTest {
protected:
    void Start(const std::string& pass, const std::string& passEnd) {
        std::vector<std::string> lines = {"[SETTING]", "Ver=30600", "Pass=" + pass};
        if (!passEnd.empty()) lines.push_back("PassEnd=" + passEnd);
        WriteSettings(lines);
        HostSetUserName("taro");
        ASSERT_TRUE(HostStartProgram("-s"));
        HostRunSeconds(5);
        logBefore_ = ReadFile("log.txt");
    }
    static bool DialogOpen() {
        return AppState.ReleaseDialogWindow != nullptr && OsIsWindowVisible(AppState.ReleaseDialogWindow);
    }
    static std::string DialogTitle() {
        for (const HostWindowView& w : HostTopWindows())
            if (w.handle == AppState.ReleaseDialogWindow) return w.title;
        return "";
    }
    static void Enter(const char* typed) {
        OsSetDlgItemText(AppState.ReleaseDialogWindow, 1004, typed);
        HostDeliver(AppState.ReleaseDialogWindow, WM_COMMAND, 1007, 0);
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const HostEffect& e : MessageBoxes()) out.push_back(e.fields[1]);
        return out;
    }
    std::string logBefore_;
};

// The menu's 終了 with PassEnd=1: right, wrong and cancelled, with both forms of the password.
struct MenuExitCase {
    const char* name;
    bool hashed;
    const char* typed;  // null: the dialog closed without an entry
    bool ends;
};

class MenuExitTest : public ExitPasswordTest, public ::testing::WithParamInterface<MenuExitCase> {};

TEST_P(MenuExitTest, AsksThePasswordFirst) {
    const MenuExitCase& c = GetParam();
    std::string pass = "secret";
    if (c.hashed) { ASSERT_TRUE(HashReleasePassword("secret", 6, 1000, &pass)); }
    Start(pass, "1");
    HostQueueAnswer(IDYES);
    HostSendToMain(WM_COMMAND, 1011, 0);
    ASSERT_TRUE(DialogOpen());
    EXPECT_EQ(DialogTitle(), kTitle);
    EXPECT_TRUE(Boxes().empty());  // nothing asked before the password
    if (c.typed) Enter(c.typed);
    else HostDeliver(AppState.ReleaseDialogWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(HostProgramRunning(), !c.ends);
    if (c.ends) {
        EXPECT_EQ(Boxes(), std::vector<std::string>{kAskExit});
        EXPECT_NE(ReadFile("log.txt").find("手動"), std::string::npos) << Readable(ReadFile("log.txt"));
        return;
    }
    EXPECT_EQ(Boxes(), c.typed ? std::vector<std::string>{kWrong} : std::vector<std::string>{});
    // A refused exit leaves the log as it was, and the program goes on counting.
    EXPECT_EQ(ReadFile("log.txt"), logBefore_);
    EXPECT_TRUE(OsIsWindowEnabled(AppState.MainWindow));
    HostRunSeconds(60);
    EXPECT_TRUE(HostProgramRunning());
    // The next try asks again.
    HostQueueAnswer(IDYES);
    HostSendToMain(WM_COMMAND, 1011, 0);
    ASSERT_TRUE(DialogOpen());
    Enter("secret");
    EXPECT_FALSE(HostProgramRunning());
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuExitTest,
                         ::testing::Values(MenuExitCase{"Right", false, "secret", true},
                                           MenuExitCase{"RightHashed", true, "secret", true},
                                           MenuExitCase{"Wrong", false, "Secret", false},
                                           MenuExitCase{"WrongHashed", true, "secre", false},
                                           MenuExitCase{"Empty", false, "", false},
                                           MenuExitCase{"Cancelled", false, nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without PassEnd=1 or without a password, the exit is as it always was: the question only.
struct PlainExitCase {
    const char* name;
    const char* pass;
    const char* passEnd;
};

class PlainExitTest : public ExitPasswordTest, public ::testing::WithParamInterface<PlainExitCase> {};

TEST_P(PlainExitTest, AsksOnlyTheQuestion) {
    Start(GetParam().pass, GetParam().passEnd);
    HostQueueAnswer(IDYES);
    HostSendToMain(WM_COMMAND, 1011, 0);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(Boxes(), std::vector<std::string>{kAskExit});
    EXPECT_FALSE(HostProgramRunning());
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainExitTest,
                         ::testing::Values(PlainExitCase{"PassEndOff", "secret", "0"},
                                           PlainExitCase{"PassEndMissing", "secret", ""},
                                           PlainExitCase{"PassEndOther", "secret", "2"},
                                           PlainExitCase{"NoPassword", "", "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExitPasswordTest, ASessionEndStillEndsTheProgramAtOnce) {
    Start("secret", "1");
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_NE(ReadFile("log.txt").find("taro"), std::string::npos);
}

// A session that ends while the exit's dialog waits: the program still ends, no entry counted.
TEST_F(ExitPasswordTest, ASessionEndUnderTheOpenDialogEndsTheProgram) {
    Start("secret", "1");
    HostSendToMain(WM_COMMAND, 1011, 0);
    ASSERT_TRUE(DialogOpen());
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_TRUE(Boxes().empty());
}

// Alt+F4 or another program closing the status window is the user's end too.
TEST_F(ExitPasswordTest, ClosingTheStatusWindowAsksThePassword) {
    Start("secret", "1");
    HostSendToMain(WM_CLOSE, 0, 0);
    ASSERT_TRUE(DialogOpen());
    Enter("guess");
    EXPECT_TRUE(HostProgramRunning());
    EXPECT_TRUE(OsIsWindow(AppState.MainWindow));
    EXPECT_EQ(ReadFile("log.txt"), logBefore_);
    HostSendToMain(WM_CLOSE, 0, 0);
    ASSERT_TRUE(DialogOpen());
    Enter("secret");
    EXPECT_FALSE(HostProgramRunning());
}

// The exit's right entry lets the program end and lifts nothing: declined at the question, the restriction holds.
TEST_F(ExitPasswordTest, ARightEntryForTheExitReleasesNoRestriction) {
    WriteSettings({"[SETTING]", "Ver=30600", "Pass=secret", "PassEnd=1", "[ACTION]", "0\t1\t\t10\t"});
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(60);
    ASSERT_EQ(AppState.RestrictState, 1);
    HostQueueAnswer(IDNO);
    HostSendToMain(WM_COMMAND, 1011, 0);
    ASSERT_TRUE(DialogOpen());
    Enter("secret");
    EXPECT_TRUE(HostProgramRunning());
    EXPECT_EQ(AppState.RestrictState, 1);
    EXPECT_EQ(AppState.ReleasedByPassword, 0);
}

}  // namespace
