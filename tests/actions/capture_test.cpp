// Screen capture: the file's name and size, its headers byte for byte, its pixel rows, and folders that cannot take it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "actions/actions.h"
#include "actions/bitmap_file.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "sim/sim.h"
#include "support/desktop_fixture.h"

namespace fs = std::filesystem;

namespace {

class CaptureTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        WorkInProgramFolder();
        drive_ = dir_ / "drive-c";
        fs::create_directories(drive_ / "caps");
        HostSetDriveRoot('C', drive_.string());
    }
    // Captures with the folder text in a buffer of exactly cap bytes (264, the
    // dispatcher's), on the heap so that a write past it is caught.
    std::string Capture(const std::string& folder, size_t cap = 264) {
        std::unique_ptr<char[]> buffer(new char[cap]);
        std::memset(buffer.get(), 'Z', cap);
        std::memcpy(buffer.get(), folder.data(), std::min(folder.size() + 1, cap));
        CaptureScreen(buffer.get(), cap);
        return std::string(buffer.get(), strnlen(buffer.get(), cap));
    }
    std::string Bytes(const fs::path& p) const {
        std::string s;
        if (FILE* f = std::fopen(p.c_str(), "rb")) {
            char chunk[65536];
            for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) s.append(chunk, n);
            std::fclose(f);
        }
        return s;
    }
    std::vector<std::string> CaptureEffects() const {
        std::vector<std::string> out;
        for (const HostEffect& e : EffectsOf("capture"))
            out.push_back(e.fields.at(0) + " " + e.fields.at(1) + (e.result.empty() ? "" : " -> " + e.result));
        return out;
    }
    fs::path drive_;
};

uint32_t Le32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s.at(at + i));
    return v;
}

// The bytes a row of the screen's pattern gives, padded to its row size.
std::string PatternRow(int width, int y, size_t rowSize) {
    std::string row(rowSize, '\0');
    for (int x = 0; x < width; ++x) {
        row[3 * x] = static_cast<char>(x & 0xFF);            // blue
        row[3 * x + 1] = static_cast<char>(y & 0xFF);        // green
        row[3 * x + 2] = static_cast<char>((x + y) & 0xFF);  // red
    }
    return row;
}

struct SizeCase {
    int width, height;
    size_t rowSize;
    uint64_t fileSize;
};

TEST_F(CaptureTest, TheFileHoldsTheScreenBottomRowFirst) {
    const SizeCase cases[] = {
        {1366, 768, 4100, 3'148'854}, {1920, 1080, 5760, 6'220'854}, {1, 41, 4, 218}, {5, 50, 16, 854},
    };
    for (const SizeCase& c : cases) {
        HostResetDesktop();
        HostSetScreen(c.width, c.height);
        Capture("C:\\caps");
        const std::string file = Bytes(drive_ / "caps" / "240503-090503.bmp");
        ASSERT_EQ(file.size(), c.fileSize) << c.width << "x" << c.height;
        EXPECT_EQ(CaptureEffects(), std::vector<std::string>{"C:\\caps\\240503-090503.bmp " +
                                                             std::to_string(c.fileSize)});
        EXPECT_EQ(file.substr(0, 2), "BM");
        EXPECT_EQ(Le32(file, 2), c.fileSize);
        EXPECT_EQ(Le32(file, 34), c.rowSize * c.height);
        // Every row: the first in the file is the screen's last.
        for (int r = 0; r < c.height; ++r) {
            const int y = c.height - 1 - r;
            if (file.compare(54 + r * c.rowSize, c.rowSize, PatternRow(c.width, y, c.rowSize)) != 0) {
                ADD_FAILURE() << c.width << "x" << c.height << ": file row " << r << " is not screen row " << y;
                break;
            }
        }
    }
}

TEST_F(CaptureTest, TheHeadersAreThoseOfA24BitBitmap) {
    HostSetScreen(1366, 768);
    Capture("C:\\caps");
    const std::string file = Bytes(drive_ / "caps" / "240503-090503.bmp");
    ASSERT_GE(file.size(), 54u);
    const unsigned char expected[54] = {
        'B', 'M', 0x36, 0x0C, 0x30, 0x00,  // file size 3,148,854
        0, 0, 0, 0,                        // reserved
        54, 0, 0, 0,                       // pixel offset
        40, 0, 0, 0,                       // header size
        0x56, 0x05, 0, 0,                  // width 1366
        0x00, 0x03, 0, 0,                  // height 768: bottom row first
        1, 0, 24, 0,                       // planes, bits per pixel
        0, 0, 0, 0,                        // no compression
        0x00, 0x0C, 0x30, 0x00,            // image size 3,148,800
        0, 0, 0, 0, 0, 0, 0, 0,            // resolutions
        0, 0, 0, 0, 0, 0, 0, 0,            // colours used, important colours
    };
    EXPECT_EQ(file.substr(0, 54), std::string(reinterpret_cast<const char*>(expected), 54));
}

struct NameCase {
    const char* folder;
    const char* effectName;  // as the program named the file
    const char* folderAfter; // the parameter buffer afterwards
    fs::path (*where)(const fs::path& drive, const fs::path& program);
};

TEST_F(CaptureTest, TheNameIsTheFolderABackslashAndTheTime) {
    const NameCase cases[] = {
        {"C:\\caps", "C:\\caps\\240503-090503.bmp", "C:\\caps\\",
         [](const fs::path& d, const fs::path&) { return d / "caps" / "240503-090503.bmp"; }},
        // The backslash goes on all the same; Windows reads the pair as one.
        {"C:\\caps\\", "C:\\caps\\\\240503-090503.bmp", "C:\\caps\\\\",
         [](const fs::path& d, const fs::path&) { return d / "caps" / "240503-090503.bmp"; }},
        // No folder: the current folder, which is the program's.
        {"", "240503-090503.bmp", "",
         [](const fs::path&, const fs::path& p) { return p / "240503-090503.bmp"; }},
    };
    for (const NameCase& c : cases) {
        HostResetDesktop();
        HostSetScreen(8, 50);
        EXPECT_EQ(Capture(c.folder), c.folderAfter) << c.folder;
        EXPECT_EQ(CaptureEffects(), std::vector<std::string>{std::string(c.effectName) + " 1254"}) << c.folder;
        const fs::path where = c.where(drive_, dir_);
        EXPECT_EQ(fs::file_size(where), 1254u) << c.folder;
        fs::remove(where);
    }
}

TEST_F(CaptureTest, TheYearHasTwoDigits) {
    HostSetScreen(8, 50);
    HostSetClock(2009, 1, 2, 3, 4, 5);
    Capture("C:\\caps");
    EXPECT_TRUE(fs::exists(drive_ / "caps" / "090102-030405.bmp"));
}

TEST_F(CaptureTest, AMissingFolderLosesTheCaptureAndNothingElse) {
    HostSetScreen(8, 50);
    const std::vector<std::string> before = FolderEntries();
    Capture("C:\\nowhere");
    EXPECT_EQ(CaptureEffects(), std::vector<std::string>{"C:\\nowhere\\240503-090503.bmp 0 -> failed"});
    EXPECT_FALSE(fs::exists(drive_ / "nowhere"));  // not made
    EXPECT_EQ(FolderEntries(), before);
    EXPECT_EQ(HostOpenFileCount(), 0);
    // The next capture works as ever.
    Capture("C:\\caps");
    EXPECT_TRUE(fs::exists(drive_ / "caps" / "240503-090503.bmp"));
}

TEST_F(CaptureTest, ASecondCaptureInTheSameSecondReplacesTheFirst) {
    HostSetScreen(8, 50);
    Capture("C:\\caps");
    HostSetScreen(4, 50);
    Capture("C:\\caps");
    EXPECT_EQ(fs::file_size(drive_ / "caps" / "240503-090503.bmp"), 54u + 12u * 50u);
}

// The folder comes from the settings file: a file of the capture's name that
// this process did not write is someone else's, and keeps its bytes.
TEST_F(CaptureTest, AFileOfTheNameThatIsNotOursIsLeftAlone) {
    const fs::path there = drive_ / "caps" / "240503-090503.bmp";
    for (const std::string& theirs : {std::string("someone's own picture"), std::string()}) {
        HostResetDesktop();
        HostSetScreen(8, 50);
        { std::ofstream(there, std::ios::binary) << theirs; }
        Capture("C:\\caps");
        EXPECT_EQ(Bytes(there), theirs);
        EXPECT_TRUE(CaptureEffects().empty());
        EXPECT_EQ(HostOpenFileCount(), 0);
    }
    // Nor one of ours that was changed since: it is no longer what we wrote.
    fs::remove(there);
    Capture("C:\\caps");
    ASSERT_EQ(fs::file_size(there), 1254u);
    { std::ofstream(there, std::ios::binary) << "edited since"; }
    Capture("C:\\caps");
    EXPECT_EQ(Bytes(there), "edited since");
}

// A folder whose name would not fit whole is refused: a cut name would put the
// picture somewhere else, and the backslash must not pass the buffer.
TEST_F(CaptureTest, AFolderTooLongForItsNameOrItsBufferIsRefused) {
    HostSetScreen(8, 50);
    // "C:\" and two folders, 245 bytes in all: the name is 263 bytes, the most that fits.
    const std::string first(120, 'a'), second(245 - 3 - 120 - 1, 'b');
    fs::create_directories(drive_ / first / second);
    const std::string longest = "C:\\" + first + "\\" + second;
    ASSERT_EQ(longest.size(), 245u);
    struct LengthCase {
        std::string folder;
        size_t cap;
        bool written;
    } cases[] = {
        {longest, 264, true},
        {longest + "c", 264, false},                      // the name would need 264 bytes and its terminator
        {"C:\\caps", 9, true},                            // room for the backslash and the terminator
        {"C:\\caps", 8, false},                           // the backslash would pass the buffer
        {std::string(263, 'd'), 264, false},              // the dispatcher's longest parameter
        {std::string(300, 'e'), 264, false},              // not even terminated within the buffer
    };
    for (const LengthCase& c : cases) {
        HostResetDesktop();
        const std::string after = Capture(c.folder, c.cap);
        const std::string kept = c.folder.substr(0, std::min(c.folder.size(), c.cap));
        EXPECT_EQ(after, c.written ? c.folder + "\\" : kept.substr(0, strnlen(kept.c_str(), c.cap)))
            << c.folder.size() << " in " << c.cap;
        EXPECT_EQ(CaptureEffects().size(), c.written ? 1u : 0u) << c.folder.size() << " in " << c.cap;
    }
    EXPECT_TRUE(fs::exists(drive_ / first / second / "240503-090503.bmp"));
}

// WriteBitmapFile on its own: depths of 8 or less have a colour table before the pixels.
TEST_F(CaptureTest, TheWriterPutsAColourTableBeforeSmallDepths) {
    struct DepthCase {
        int depth;
        uint32_t offset;
        uint32_t rowSize;  // of a row 10 pixels wide
        int bitsInHeader;
    } cases[] = {
        {1, 62, 4, 1}, {4, 118, 8, 4}, {8, 1078, 12, 8}, {24, 54, 32, 24}, {0, 54, 40, 32}, {32, 54, 40, 32},
    };
    for (const DepthCase& c : cases) {
        DeviceContextHandle screen = OsGetDC(nullptr);
        GdiObjectHandle bitmap = OsCreateCompatibleBitmap(screen, 10, 3);
        ASSERT_TRUE(WriteBitmapFile(bitmap, "V:\\depth.bmp", c.depth)) << c.depth;
        OsDeleteObject(bitmap);
        OsReleaseDC(nullptr, screen);
        const std::string file = ReadFile("depth.bmp");
        ASSERT_EQ(file.size(), c.offset + 3u * c.rowSize) << c.depth;
        EXPECT_EQ(Le32(file, 2), file.size()) << c.depth;
        EXPECT_EQ(Le32(file, 10), c.offset) << c.depth;
        EXPECT_EQ(static_cast<uint8_t>(file[28]), c.bitsInHeader) << c.depth;
        if (c.depth == 1) {
            EXPECT_EQ(Le32(file, 54), 0x000000u);  // the platform's table: black, then white
            EXPECT_EQ(Le32(file, 58), 0xFFFFFFu);
        }
    }
}

TEST_F(CaptureTest, TheWriterWritesNothingWithoutABitmap) {
    EXPECT_FALSE(WriteBitmapFile(nullptr, "V:\\none.bmp", 24));
    EXPECT_FALSE(FileExists("none.bmp"));
}

TEST_F(CaptureTest, TheHeaderHelpersFollowTheFormat) {
    EXPECT_EQ(BitmapRowSize(1366, 24), 4100u);
    EXPECT_EQ(BitmapRowSize(1920, 24), 5760u);
    EXPECT_EQ(BitmapRowSize(1, 1), 4u);
    EXPECT_EQ(BitmapRowSize(33, 1), 8u);
    EXPECT_EQ(BitmapPixelOffset(24), 54u);
    EXPECT_EQ(BitmapPixelOffset(8), 1078u);
    const std::array<uint8_t, 14> h = BitmapFileHeader(6'220'800, 24);
    const std::array<uint8_t, 14> expected = {'B', 'M', 0x36, 0xEC, 0x5E, 0x00, 0, 0, 0, 0, 54, 0, 0, 0};
    EXPECT_EQ(h, expected);
}

}  // namespace

namespace {

// The lines the simulator prints for a capture written and one lost.
TEST_F(CaptureTest, TheSimulatorShowsTheNameAndTheSize) {
    HostSetScreen(8, 50);
    Capture("C:\\caps\\");
    Capture("C:\\nowhere");
    const std::vector<HostEffect> captures = EffectsOf("capture");
    ASSERT_EQ(captures.size(), 2u);
    EXPECT_EQ(FormatEffect(captures[0]), "2024-05-03 09:05:03 capture \"C:\\\\caps\\\\\\\\240503-090503.bmp\" \"1254\"");
    EXPECT_EQ(FormatEffect(captures[1]), "2024-05-03 09:05:03 capture \"C:\\\\nowhere\\\\240503-090503.bmp\" \"0\" -> failed");
}

}  // namespace
