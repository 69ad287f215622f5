// The settings file the download ships: it schedules nothing, both programs start on it, and its comments outlive their saves.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "editor/form.h"
#include "settings/settings_fixture.h"
#include "support/desktop_fixture.h"

namespace {

std::string ShippedSettings() {
    std::ifstream in(VELLUMAR_DIST_DIR "/vellumar.ini", std::ios::binary);
    EXPECT_TRUE(in.good()) << "no " VELLUMAR_DIST_DIR "/vellumar.ini";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The comment lines of a file, in file order, CR LF taken off.
std::vector<std::string> CommentLines(const std::string& file) {
    std::vector<std::string> out;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == ';') out.push_back(line);
    }
    return out;
}

// Every comment of the shipped file is still there, byte for byte and in its order, and the
// file still ends every line with CR LF.
::testing::AssertionResult KeepsTheComments(const std::string& shipped, const std::string& now) {
    const std::vector<std::string> before = CommentLines(shipped), after = CommentLines(now);
    if (before.empty()) return ::testing::AssertionFailure() << "the shipped file has no comments";
    if (after != before) {
        return ::testing::AssertionFailure() << before.size() << " comment lines became " << after.size()
                                             << ":\n" << Escaped(now);
    }
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i] == '\n' && (i == 0 || now[i - 1] != '\r')) {
            return ::testing::AssertionFailure() << "a bare LF at " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

using ShippedFileForm = SettingsFolderTest;

TEST_F(ShippedFileForm, SchedulesNothingAndASaveKeepsEveryComment) {
    const std::string shipped = ShippedSettings();
    PutSettings(shipped);
    SettingsForm form;
    std::string why;
    ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok) << why;
    EXPECT_TRUE(form.actions.empty()) << "the shipped file schedules " << form.actions.size() << " lines";
    EXPECT_EQ(FormValue(form, "wW"), "230");

    // A key changed and a schedule line added, as the settings program saves them.
    SetFormInt(&form, "wTop", 1);
    const std::string line = "2\t720\t\t0\t\x82\xA8\x92\x8B";  // a message at 12:00: お昼
    form.actions.push_back(line);
    ASSERT_TRUE(SaveSettingsForm(&form, &why)) << why;
    const std::string saved = Settings();
    EXPECT_TRUE(KeepsTheComments(shipped, saved));
    EXPECT_NE(saved.find("\r\nwTop=1\r\n"), std::string::npos) << Escaped(saved);

    SettingsForm again;
    ASSERT_EQ(LoadSettingsForm(&again, &why), FormLoad::Ok) << why;
    EXPECT_EQ(again.actions, std::vector<std::string>{line});
    EXPECT_EQ(FormValue(again, "wTop"), "1");
}

using ShippedFileProgram = DesktopTest;

// Started before noon and used past it: no box (the file once greeted at 12:00 every day), the
// minute checkpoints and the period's end write the statistics, and the comments stay.
TEST_F(ShippedFileProgram, StartsQuietlyAndItsCheckpointsKeepEveryComment) {
    const std::string shipped = ShippedSettings();
    WriteFile("vellumar.ini", shipped);
    ASSERT_EQ(RunScript("clock 2024-05-03 11:50:00\nstart\nrun 0:20:00\nendsession\n"
                        "clock 2024-05-04 09:00:00\nstart\nrun 0:03:00\n"),
              0)
        << scriptErr_;
    EXPECT_TRUE(MessageBoxes().empty()) << MessageBoxes().size() << " boxes, the first: "
                                        << MessageBoxes().front().fields.at(1);
    EXPECT_EQ(IniInt("AVERAGE", "Day"), 2);
    EXPECT_EQ(IniValue("SETTING", "Ver"), "30600");
    EXPECT_TRUE(KeepsTheComments(shipped, ReadFile("vellumar.ini")));
    EXPECT_TRUE(FileExists("log.txt"));
}

}  // namespace
