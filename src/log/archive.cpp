// The monthly log archive and the whole-file read of the log, the report and the viewer.
#include "log/archive.h"

#include <cstdint>
#include <cstdlib>

#include "log/logwriter.h"
#include "text/text.h"
#include "platform/winconst.h"
#include "settings/owed_work.h"
#include "settings/settings.h"
#include "core/notice.h"

namespace {

constexpr size_t kLineCap = 264;
constexpr size_t kArchiveNameCap = 40;
constexpr size_t kReadPiece = size_t{1} << 20;

}  // namespace

void BuildDaySummary(int32_t periods, int32_t usedSeconds, bool ownLine, char* out, size_t cap) {
    char use[kValueTextCap];
    FormatDuration(usedSeconds, HourMinSec, use);
    FormatInto(out, cap, "%s%-2d / %s", ownLine ? "\r\n" : "  ", static_cast<int>(periods), use);
}

int ArchiveLogMonth(const SYSTEMTIME& now) {
    const bool own = !SettingsTransactionOpen();
    if (own) BeginSettingsTransaction();
    const bool ownLine = ReadSettingInt(SETTING, key::LKai, def::LKai) != 0;
    const int32_t used = ReadSettingInt(AVERAGE, key::TdyUse, 0);
    char summary[kLineCap];
    BuildDaySummary(ReadSettingInt(AVERAGE, key::TdyFrq, 0), used, ownLine, summary, sizeof summary);
    // Owed by the start's transaction, after any text still owed before it, so
    // that the closed day's last line is whole before its summary and the archive.
    OweLogText(summary);

    const int32_t month = ReadSettingInt(AVERAGE, key::Mnt, 0);
    const int32_t year = ReadSettingInt(AVERAGE, key::Yar, 0);
    if (month == now.wMonth && year == now.wYear) {
        if (own) CommitSettingsAndWork(true);
        return 0;
    }
    char archive[kArchiveNameCap];
    // Yar comes from the file: the two-digit year is taken without overflow.
    const int32_t shortYear = static_cast<int32_t>(static_cast<uint32_t>(year) - 2000u);
    FormatInto(archive, sizeof archive, "log_%02d%02d.txt", static_cast<int>(shortYear), static_cast<int>(month));
    // A rename that never replaces: an archive of the name that is there
    // already (a clock set back brought the month round again) gets this log
    // added to its end instead.
    OweLogArchive(archive);
    // The month's time per program goes with its log, under the same month's name.
    FormatInto(archive, sizeof archive, "app_%02d%02d.txt", static_cast<int>(shortYear), static_cast<int>(month));
    OweAppArchive(archive);
    if (own) CommitSettingsAndWork(true);
    return 1;
}

size_t ReadWholeFile(const char* path, std::string& out) {
    FileHandle file = OsCreateFile(path, kFileRead, kShareRead, kOpenExisting);
    if (file == nullptr) {
        out.clear();
        return 0;
    }
    const int64_t fileSize = OsGetFileSize(file);
    // The size is the low 32 bits of the file's length, as GetFileSize gives it.
    const size_t size = fileSize < 0 ? 0 : static_cast<size_t>(static_cast<uint64_t>(fileSize) & 0xFFFF'FFFFu);
    bool read = fileSize >= 0;
    size_t done = 0;
    if (read && size > out.capacity()) {
        // The old room goes before the new is taken: its bytes would only be
        // copied over, and the new room is then of the file's size, not twice
        // the old. No room for a file that big is a file that could not be
        // read; it is asked for first without a throw, as the win32 build has
        // no exceptions to catch.
        std::string().swap(out);
        void* room = size < out.max_size() ? std::malloc(size + 1) : nullptr;
        if (room == nullptr) read = false;
        std::free(room);
    }
    if (read && size > 0) {
        // Room kept from an earlier read is written over as it is: only what
        // the text grows by is cleared first.
        out.resize(size);
        // Read a megabyte at a time: one call for tens of megabytes takes
        // far longer per byte than the same bytes asked for in pieces.
        while (read && done < size) {
            const size_t asked = size - done < kReadPiece ? size - done : kReadPiece;
            size_t got = 0;
            read = OsReadFile(file, out.data() + done, asked, &got);
            done += got;
            if (got < asked) break;  // the file ends sooner: it shrank since its size was taken
        }
    }
    OsCloseFile(file);
    if (!read) {
        out.clear();
        ShowNotice("Can't Read", "", MB_OK);
        return 0;
    }
    out.resize(done);  // the file may have shrunk since its size was taken
    return done;
}
