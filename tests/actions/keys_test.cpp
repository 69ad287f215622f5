// Key sending: the code read from the hexadecimal parameter, the two records, and a parameter that fills its buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "actions/actions.h"
#include "platform/host/desktop.h"
#include "sim/sim.h"
#include "support/desktop_fixture.h"

namespace {

class KeysTest : public DesktopTest {
protected:
    // The fields of the one key effect: vk, scan and flags of each record.
    std::vector<std::string> KeyFields() {
        std::vector<HostEffect> keys = EffectsOf("key");
        EXPECT_EQ(keys.size(), 1u);
        if (keys.size() != 1) return {};
        EXPECT_EQ(keys[0].result, "2");
        return keys[0].fields;
    }
    // Sends from a buffer of exactly cap bytes on the heap, so a write past it is caught.
    std::string Send(const std::string& text, size_t cap) {
        std::unique_ptr<char[]> buffer(new char[cap]);
        std::memset(buffer.get(), 'Z', cap);
        std::memcpy(buffer.get(), text.data(), std::min(text.size() + 1, cap));
        SendKeyPress(buffer.get(), cap);
        const size_t length = strnlen(buffer.get(), cap);
        EXPECT_LT(length, cap) << "the text is no longer terminated in its buffer";
        return std::string(buffer.get(), length);
    }
};

struct KeyCase {
    const char* text;
    const char* vk;
    const char* scan;
};

TEST_F(KeysTest, TheParameterIsTheKeysCodeInHexadecimal) {
    const KeyCase cases[] = {
        {"1B", "0x1B", "0x1"},   {"1b", "0x1B", "0x1"},    {"0D", "0xD", "0x1C"},   {"41", "0x41", "0x1E"},
        {"70", "0x70", "0x3B"},  {"1B2", "0x1B2", "0x0"},  {"&H1B", "0x0", "0x0"},  {" 1B", "0x0", "0x0"},
        {"", "0x0", "0x0"},      {"1001B", "0x1B", "0x1"}, {"12345", "0x2345", "0x0"}, {"1Bx7", "0x1B", "0x1"},
        {"FFFF", "0xFFFF", "0x0"},
    };
    for (const KeyCase& c : cases) {
        HostResetDesktop();
        std::string after = Send(c.text, 264);
        EXPECT_EQ(after, std::string("&H") + c.text) << c.text;
        // Down with the extended flag, then up: the same key, the same scan code.
        EXPECT_EQ(KeyFields(), (std::vector<std::string>{c.vk, c.scan, "0x1", c.vk, c.scan, "0x3"})) << c.text;
    }
}

TEST_F(KeysTest, TheRecordsAreThoseOfThirtyTwoBitWindows) {
    EXPECT_EQ(sizeof(OsKeyboardInput), 28u);
    // SendInput takes only records of its own size.
    OsKeyboardInput r{};
    r.type = 1;
    EXPECT_EQ(OsSendInput(1, &r, 32), 0u);
}

// The prefix needs two bytes: a text that leaves less room is cut at its end
// first, so the prefix goes in whole and nothing passes the buffer.
TEST_F(KeysTest, AParameterThatFillsItsBufferIsCutNotOverrun) {
    struct BufferCase {
        size_t textLength;
        size_t cap;
        size_t keptLength;  // of the text, after the prefix
    } cases[] = {
        {263, 264, 261}, {262, 264, 261}, {261, 264, 261}, {260, 264, 260}, {1, 3, 0}, {2, 4, 1},
    };
    for (const BufferCase& c : cases) {
        HostResetDesktop();
        std::string text = "1B" + std::string(c.textLength > 2 ? c.textLength - 2 : 0, 'x');
        text.resize(c.textLength);
        std::string after = Send(text, c.cap);
        EXPECT_EQ(after, "&H" + text.substr(0, c.keptLength)) << c.textLength << " in " << c.cap;
        const char* vk = c.keptLength >= 2 ? "0x1B" : c.keptLength == 1 ? "0x1" : "0x0";
        EXPECT_EQ(KeyFields().at(0), vk) << c.textLength << " in " << c.cap;
    }
}

TEST_F(KeysTest, AnUnterminatedBufferIsCutToo) {
    std::unique_ptr<char[]> buffer(new char[16]);
    std::memset(buffer.get(), '1', 16);
    SendKeyPress(buffer.get(), 16);
    EXPECT_EQ(std::string(buffer.get()), "&H" + std::string(13, '1'));
}

TEST_F(KeysTest, ABufferWithoutRoomForThePrefixSendsNothing) {
    char two[2] = "1";
    SendKeyPress(two, sizeof two);
    EXPECT_STREQ(two, "1");
    EXPECT_TRUE(EffectsOf("key").empty());
}

}  // namespace

namespace {

// The line the simulator prints for the key press.
TEST_F(KeysTest, TheSimulatorShowsBothRecords) {
    char text[264] = "1B";
    SendKeyPress(text, sizeof text);
    ASSERT_EQ(EffectsOf("key").size(), 1u);
    EXPECT_EQ(FormatEffect(EffectsOf("key")[0]),
              "2024-05-03 09:05:03 key \"0x1B\" \"0x1\" \"0x1\" \"0x1B\" \"0x1\" \"0x3\" -> 2");
}

}  // namespace
