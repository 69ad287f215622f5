// The viewer's lists and panes: archive names as list entries, their order, and the files they show.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/app_state.h"
#include "log/archive.h"
#include "text/text.h"
#include "platform/winconst.h"
#include "settings/settings.h"
#include "viewer/chart.h"
#include "viewer/viewer.h"
#include "viewer/viewer_export.h"

namespace {

constexpr const char* kCurrent = "現在";
constexpr size_t kListTextCap = 261;

struct SideFiles {
    int list, pane;
    const char* prefix;
    const char* current;
};

const SideFiles& FilesOf(ViewerSide side) {
    static const SideFiles sides[] = {{kLogListId, kLogPaneId, "log", "log"},
                                      {kReportListId, kReportPaneId, "avr", "average"}};
    return sides[side == ReportSide ? 1 : 0];
}

void CollectName(const char* name, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(name); }

// The room each side's file is read into, kept while the viewer is open: a
// month's log of tens of megabytes picked again is read into memory already
// there, not into fresh pages the system must clear first.
std::string g_readRoom[2];

}  // namespace

void RemoveAllText(char* text, const char* piece) {
    const size_t n = std::strlen(piece);
    if (n == 0) return;
    int at = FindText(1, text, piece);
    while (at != 0) {
        char* from = text + at - 1;
        std::memmove(from, from + n, std::strlen(from + n) + 1);
        at = FindText(at, text, piece);  // the search goes on at the place of the deletion
    }
}

std::string ArchiveEntryOf(const char* name) {
    // A search for "log_????.txt" also finds long names whose short 8.3 name fits
    // ("log_2405 - コピー.txt"); such a name would list as a month it is not.
    if (std::strlen(name) != 12 || name[3] != '_') return "";
    static const char kTail[] = ".txt";
    for (int i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(name[8 + i])) != kTail[i]) return "";
    for (int i = 4; i < 8; ++i)
        if (static_cast<unsigned char>(name[i]) < 0x21 || static_cast<unsigned char>(name[i]) > 0x7E) return "";
    char entry[kPathCap];
    FormatInto(entry, sizeof entry, "%s", name);
    PrependText("月", entry + 8, sizeof entry - 8);
    PrependText("年 ", entry + 6, sizeof entry - 6);
    entry[13] = '\0';
    return entry + 4;
}

std::vector<std::string> SortedArchiveEntries(std::vector<std::string> names) {
    std::vector<std::string> entries;
    for (const std::string& n : names) {
        std::string e = ArchiveEntryOf(n.c_str());
        if (!e.empty()) entries.push_back(e);
    }
    // Newest month first: the entries read YY年 MM月, so their byte order is the months' order.
    std::sort(entries.begin(), entries.end(), std::greater<>());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

void FillFileList(WindowHandle window, int listId, const char* pattern) {
    WindowHandle list = OsGetDlgItem(window, listId);
    std::vector<std::string> names;
    const std::string where = ViewerSearchPath(pattern);
    if (!where.empty()) OsFindFiles(where.c_str(), CollectName, &names);
    // Inserted at the top one by one, oldest first, so that the newest ends up under "現在".
    std::vector<std::string> entries = SortedArchiveEntries(std::move(names));
    for (auto e = entries.rbegin(); e != entries.rend(); ++e)
        OsSendMessage(list, CB_INSERTSTRING, 0, reinterpret_cast<intptr_t>(e->c_str()));
    OsSendMessage(list, CB_INSERTSTRING, 0, reinterpret_cast<intptr_t>(kCurrent));
    OsSendMessage(list, CB_SETCURSEL, 0, 0);
}

std::string ViewerFileOf(ViewerSide side, const char* listText) {
    const SideFiles& f = FilesOf(side);
    char file[kPathCap];
    if (std::strcmp(listText, kCurrent) == 0) return FormatInto(file, sizeof file, "%s.txt", f.current);
    char digits[kListTextCap];
    FormatInto(digits, sizeof digits, "%s", listText);
    RemoveAllText(digits, "月");
    RemoveAllText(digits, "年 ");
    if (digits[0] == '\0') return "";  // no selection: no file, not "log_.txt"
    return FormatInto(file, sizeof file, "%s_%s.txt", f.prefix, digits);
}

void LoadViewerFile(ViewerSide side, bool noFollow) {
    const SideFiles& f = FilesOf(side);
    WindowHandle viewer = AppState.ViewerWindow;
    char text[kListTextCap];
    OsGetDlgItemText(viewer, f.list, text, sizeof text);
    const std::string file = ViewerFileOf(side, text);
    std::string& content = g_readRoom[side == ReportSide ? 1 : 0];
    const std::string path = file.empty() ? file : ViewerReadPath(file);
    if (path.empty()) content.clear();
    else ReadWholeFile(path.c_str(), content);
    // Before the first report (written at the next statistics day's first start) the pane says so; a file there but unreadable is not that.
    if (side == ReportSide && std::strcmp(text, kCurrent) == 0 && ViewerFolder().empty() && !OsFileExists(file.c_str()))
        content = kNoReportText;
    OsSetDlgItemText(viewer, f.pane, content.c_str());
    // The running period's line is the log's last: it is what the user looks for.
    // (EM_SCROLL knows no SB_BOTTOM on every system; WM_VSCROLL does.)
    if (side == LogSide && std::strcmp(text, kCurrent) == 0)
        OsSendMessage(OsGetDlgItem(viewer, f.pane), WM_VSCROLL, SB_BOTTOM, 0);
    if (side == LogSide) RefreshChart(&content);  // the log just read, not read again
    if (noFollow || OsSendMessage(OsGetDlgItem(viewer, kLinkBoxId), BM_GETCHECK, 0, 0) == 0) return;
    // The link goes by position in the lists, not by month.
    const ViewerSide other = side == LogSide ? ReportSide : LogSide;
    const intptr_t index = OsSendMessage(OsGetDlgItem(viewer, f.list), CB_GETCURSEL, 0, 0);
    OsSendMessage(OsGetDlgItem(viewer, FilesOf(other).list), CB_SETCURSEL, static_cast<uintptr_t>(index), 0);
    LoadViewerFile(other, true);
}

void ForgetViewerFiles() {
    for (std::string& room : g_readRoom) std::string().swap(room);
}
