// The settings program's password gate: right, wrong three times, cancel, no password, the clear form, and what a locked form may save.
#include "editor/gate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host/host_files.h"
#include "restriction/password.h"
#include "settings/settings.h"
#include "settings/settings_fixture.h"

namespace {

using Gate = SettingsFolderTest;

std::string Hashed(const char* password) {
    std::string out;
    EXPECT_TRUE(HashReleasePassword(password, std::strlen(password), 1000, &out));
    return out;
}

std::string FileWithPass(const std::string& pass) {
    return "[SETTING]\r\nVer=30600\r\nPass=" + pass + "\r\nwDsp=1\r\n";
}

// Types one entry into a buffer of the release dialog's size; the buffer must come back wiped.
GateAnswer Type(PassGate* gate, SettingsForm* form, const std::string& entry) {
    char typed[kTypedPasswordMost + 1] = "";
    std::memcpy(typed, entry.data(), std::min(entry.size(), sizeof typed - 1));
    const GateAnswer answer = TryGate(gate, form, typed, std::min(entry.size(), sizeof typed - 1), sizeof typed);
    for (const char c : typed) EXPECT_EQ(c, '\0') << "the typed entry was kept";
    return answer;
}

struct GateCase {
    const char* name;
    bool hashed;                      // the stored form: hashed or the clear text of older files
    std::vector<std::string> entries;  // typed one after the other
    std::vector<GateAnswer> answers;
};

TEST_F(Gate, OnlyTheReleasePasswordOpensThePagesAndThreeWrongEntriesClose) {
    const auto Open = GateAnswer::Open, Again = GateAnswer::Again, Close = GateAnswer::Close;
    const GateCase cases[] = {
        {"right at once", true, {"ひらけゴマ"}, {Open}},
        {"wrong then right", true, {"ひらけごま", "ひらけゴマ"}, {Again, Open}},
        {"wrong twice then right", true, {"x", "", "ひらけゴマ"}, {Again, Again, Open}},
        {"wrong three times", true, {"a", "ひらけゴ", "ひらけゴマ "}, {Again, Again, Close}},
        {"the right one after three wrong opens nothing", true, {"a", "b", "c", "ひらけゴマ"}, {Again, Again, Close, Close}},
        {"clear form right", false, {"ひらけゴマ"}, {Open}},
        {"clear form, a prefix and a longer entry", false, {"ひらけ", "ひらけゴマゴマ", "ひらけゴマ"}, {Again, Again, Open}},
        {"clear form wrong three times", false, {"", "ヒラケゴマ", "x"}, {Again, Again, Close}},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = FileWithPass(c.hashed ? Hashed("ひらけゴマ") : "ひらけゴマ");
        PutSettings(file);
        SettingsForm form;
        std::string why;
        ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok) << why;
        ASSERT_TRUE(GateNeeded(form));
        PassGate gate;
        bool opened = false;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const GateAnswer answer = Type(&gate, &form, c.entries[i]);
            EXPECT_EQ(answer, c.answers[i]) << "entry " << i;
            opened = opened || answer == Open;
        }
        // Removing the password is what the gate guards: only an opened form stores it.
        SetFormValue(&form, key::Pass, "");
        EXPECT_EQ(SaveSettingsForm(&form, &why), opened) << why;
        if (opened) {
            EXPECT_PRED_FORMAT2(SameBytes, Settings(), "[SETTING]\r\nVer=30600\r\nPass=\r\nwDsp=1\r\n");
        } else {
            EXPECT_EQ(why, "パスワードが確かめられていないので、保存しやせん。");
            EXPECT_PRED_FORMAT2(SameBytes, Settings(), file);
        }
    }
}

TEST_F(Gate, ACancelClosesAndTheFormStaysLocked) {
    const std::string file = FileWithPass(Hashed("k"));
    PutSettings(file);
    SettingsForm form;
    std::string why;
    ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok);
    ASSERT_TRUE(GateNeeded(form));
    PassGate gate;
    EXPECT_EQ(Type(&gate, &form, "j"), GateAnswer::Again);
    EXPECT_EQ(CancelGate(&form), GateAnswer::Close);
    SetFormInt(&form, key::wDsp, 3);
    EXPECT_FALSE(SaveSettingsForm(&form, &why));
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), file);
}

// No password: nothing is asked and every save goes in, a password first set
// in this run included, and the saves after it.
TEST_F(Gate, WithoutAPasswordNothingIsAsked) {
    const std::string files[] = {"", "[SETTING]\r\nVer=30600\r\nwDsp=1\r\n", FileWithPass("")};
    for (const std::string& file : files) {
        SCOPED_TRACE(Escaped(file));
        if (file.empty()) std::filesystem::remove(Real("vellumar.ini"));
        else PutSettings(file);
        SettingsForm form;
        std::string why;
        LoadSettingsForm(&form, &why);
        EXPECT_FALSE(GateNeeded(form));
        SetFormValue(&form, key::Pass, Hashed("new"));
        EXPECT_FALSE(GateNeeded(form));  // what the file gave decides, not what was typed since
        ASSERT_TRUE(SaveSettingsForm(&form, &why)) << why;
        SetFormInt(&form, key::wDsp, 4);
        ASSERT_TRUE(SaveSettingsForm(&form, &why)) << why;
        EXPECT_NE(Settings().find("wDsp=4\r\n"), std::string::npos);
        EXPECT_NE(Settings().find("Pass=$pbkdf2-sha256$"), std::string::npos);
    }
}

// A damaged stored value still asks, and no entry matches it; a file that
// could not be read asks nothing, since nothing of it is shown or saved.
TEST_F(Gate, ADamagedValueOpensNothingAndAnUnreadFileSavesNothing) {
    PutSettings(FileWithPass("$pbkdf2-sha256$1$AAAA"));
    SettingsForm form;
    std::string why;
    ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok);
    EXPECT_TRUE(GateNeeded(form));
    PassGate gate;
    EXPECT_EQ(Type(&gate, &form, "$pbkdf2-sha256$1$AAAA"), GateAnswer::Again);
    EXPECT_EQ(Type(&gate, &form, ""), GateAnswer::Again);
    EXPECT_EQ(Type(&gate, &form, "AAAA"), GateAnswer::Close);

    const std::string file = FileWithPass(Hashed("k"));
    PutSettings(file);
    ASSERT_TRUE(HostHoldFile("T:\\vellumar.ini"));
    SettingsForm held;
    EXPECT_EQ(LoadSettingsForm(&held, &why), FormLoad::Unreadable);
    EXPECT_FALSE(GateNeeded(held));
    HostResetFileFaults();
    SetFormValue(&held, key::Pass, "");
    EXPECT_FALSE(SaveSettingsForm(&held, &why));
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), file);
}

}  // namespace
