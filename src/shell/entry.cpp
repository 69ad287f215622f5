// Entry routine, exit and message boxes: what the program builds before the status window and tears down after.
#include <cstring>

#include "schedule/schedule.h"
#include "text/text.h"
#include "platform/winconst.h"
#include "core/app_state.h"
#include "settings/settings.h"
#include "shell/shell.h"

namespace {

FontHandle MakeStartupFont(uint8_t pitchAndFamily, const char* face) {
    FontSpec font{};
    font.height = -12;
    font.weight = 400;
    font.charSet = SHIFTJIS_CHARSET;
    font.outPrecision = OUT_STROKE_PRECIS;
    font.clipPrecision = CLIP_STROKE_PRECIS;
    font.quality = DRAFT_QUALITY;
    font.pitchAndFamily = pitchAndFamily;
    FormatInto(font.faceName, sizeof font.faceName, "%s", face);
    return OsCreateFont(font);
}

struct MenuEntry {
    uint32_t command;
    const char* caption;  // null: separator
};

// Inserted one by one at position 0, so the menu reads in the reverse order.
constexpr MenuEntry kMenuInsertOrder[] = {
    {1016, "最新版チェック(&L)"},
    {1015, "インストールフォルダ(&F)"},
    {1014, "バージョン(&V)"},
    {1013, "ヘルプ(&H)"},
    {0, nullptr},
    {1012, "設定(&S)"},
    {1011, "終了(&E)"},
    {1010, "タスクトレイ(&T)"},
    {1009, "現在状況(&J)"},
    {1008, "ログ/平均(&L)"},
};

constexpr uint32_t kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;

}  // namespace

void ProgramMain() {
    ResetSettingsStore();
    AppState.StatusFont = MakeStartupFont(FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
    AppState.ViewerControlFont = MakeStartupFont(FF_SWISS, "ＭＳ Ｐゴシック");
    AppState.ReleaseDialogFont = MakeStartupFont(FF_SWISS, "ＭＳ Ｐゴシック");
    AppState.BackgroundBrush = OsCreateSolidBrush(OsGetSysColor(COLOR_BTNFACE));

    AppState.TrayMenu = OsCreatePopupMenu();
    for (const MenuEntry& e : kMenuInsertOrder) OsInsertMenuItem(AppState.TrayMenu, 0, e.command, e.caption);

    OsRegisterClass({"NORMALDLG", nullptr, kClassStyle, OsLoadSystemIcon(IDI_APPLICATION),
                     OsLoadSystemIcon(IDI_WINLOGO), AppState.BackgroundBrush});
    IconHandle icon = OsLoadProgramIcon(kProgramIconId, 0, 0);
    OsRegisterClass({"NORMAL0", StatusWindowProc, kClassStyle, icon, icon, AppState.BackgroundBrush});

    // Hidden at first; the display settings show it, or put an icon in the tray instead.
    OsCreateWindow(WS_EX_TOOLWINDOW, "NORMAL0", "Vellumar", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, 149, 67,
                   nullptr, 0);

    while (OsPumpMessage()) {
    }
    TerminateProgram();
}

void ExitProgram() {
    // The release password must not outlive the run in memory, and no phrase
    // may take its place: from here on every release attempt fails.
    std::memset(AppState.ReleasePassword, 0, sizeof AppState.ReleasePassword);
    AppState.PasswordWiped = 1;

    RemoveTrayIcon();
    FreeScheduleList();

    OsDestroyMenu(AppState.TrayMenu);
    OsDeleteFont(AppState.StatusFont);
    OsDeleteFont(AppState.ViewerControlFont);
    OsDeleteFont(AppState.ReleaseDialogFont);
    OsDeleteBrush(AppState.BackgroundBrush);
    OsPostQuitMessage(0);
}

void TerminateProgram() { OsExitProcess(0); }

