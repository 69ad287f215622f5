// The スケジュール page: the ACTION lines in words, with 追加 / 編集 / 削除 / 上へ / 下へ.
#include "editor/win32/setting_ui.h"
#include "editor/reading.h"
#include "editor/words.h"

namespace {

enum : int { kList = 1401, kAdd = 1402, kEdit = 1403, kDelete = 1404, kUp = 1405, kDown = 1406, kWarning = 1407 };

// The mark of a line the program will read otherwise than it is shown.
constexpr const char* kWarnMark = "！";

int Selected(HWND page) {
    const int i = static_cast<int>(SendDlgItemMessageA(page, kList, LB_GETCURSEL, 0, 0));
    return i >= 0 && i < static_cast<int>(Ui.form.actions.size()) ? i : -1;
}

// Under the list: why the chosen line is marked, or that some are.
void ShowWarning(HWND page) {
    const std::vector<std::string> warn = ReadingWarnings(Ui.form.actions);
    const int i = Selected(page);
    std::string text;
    if (i >= 0 && !warn[static_cast<size_t>(i)].empty()) {
        text = std::string(kWarnMark) + std::to_string(i + 1) + " 行目: " + warn[static_cast<size_t>(i)];
    } else {
        for (const std::string& w : warn)
            if (!w.empty()) text = std::string(kWarnMark) + "の行は、プログラムが見たとおりには読みませんぜ。行を選ぶとわけを出しやす。";
    }
    SetItemText(page, kWarning, text);
}

void Refresh(HWND page, int select) {
    const std::vector<std::string> warn = ReadingWarnings(Ui.form.actions);
    std::vector<std::string> rows;
    for (size_t i = 0; i < Ui.form.actions.size(); ++i) {
        const LineWords w = DescribeLine(LineAsShown(Ui.form.actions[i]));
        rows.push_back((warn[i].empty() ? std::string() : std::string(kWarnMark)) + w.when + "\t" + w.days + "\t" + w.what);
    }
    SetListLines(page, kList, rows);
    if (select >= 0 && select < static_cast<int>(rows.size()))
        SendDlgItemMessageA(page, kList, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
    ShowWarning(page);
}

void Create(HWND page) {
    // The columns under the headings: when, the days, what is done.
    AddLabel(page, "いつ", 16, 8, 170);
    AddLabel(page, "日", 16 + 190, 8, 80);
    AddLabel(page, "すること", 16 + 290, 8, 140);
    HWND list = AddList(page, kList, 12, 28, 440, 276, LBS_USETABSTOPS | WS_HSCROLL);
    SetListColumns(list, {190, 290});
    SendMessageA(list, LB_SETHORIZONTALEXTENT, 900, 0);
    AddButton(page, kAdd, "追加(&N)...", 464, 28, 96);
    AddButton(page, kEdit, "編集(&E)...", 464, 60, 96);
    AddButton(page, kDelete, "削除(&D)", 464, 92, 96);
    AddButton(page, kUp, "上へ(&U)", 464, 140, 96);
    AddButton(page, kDown, "下へ(&W)", 464, 172, 96);
    AddLabel(page, "", 12, 308, 440, 52, kWarning);
    AddLabel(page, "同じ秒に二つ当たると、上の行だけが動きます。", 12, 364, 440);
}

void Load(HWND page) {
    Refresh(page, -1);
}

bool Store(HWND, std::string*) {
    return true;  // every change went into the form at once
}

void Command(HWND page, int id, int code) {
    const int i = Selected(page);
    auto& lines = Ui.form.actions;
    switch (id) {
        case kList:
            if (code == LBN_DBLCLK && i >= 0) Command(page, kEdit, BN_CLICKED);
            if (code == LBN_SELCHANGE) ShowWarning(page);
            break;
        case kAdd: {
            std::string line = kNewLine;
            if (EditActionLine(Ui.main, &line)) {
                lines.push_back(line);
                Refresh(page, static_cast<int>(lines.size()) - 1);
            }
            break;
        }
        case kEdit:
            if (i < 0) break;
            {
                // The dialog edits the line as shown, without a stray tab.
                std::string line = LineAsShown(lines[static_cast<size_t>(i)]);
                if (EditActionLine(Ui.main, &line)) {
                    lines[static_cast<size_t>(i)] = line;
                    Refresh(page, i);
                }
            }
            break;
        case kDelete:
            if (i < 0) break;
            lines.erase(lines.begin() + i);
            Refresh(page, i < static_cast<int>(lines.size()) ? i : i - 1);
            break;
        case kUp:
            if (i <= 0) break;
            std::swap(lines[static_cast<size_t>(i)], lines[static_cast<size_t>(i - 1)]);
            Refresh(page, i - 1);
            break;
        case kDown:
            if (i < 0 || i + 1 >= static_cast<int>(lines.size())) break;
            std::swap(lines[static_cast<size_t>(i)], lines[static_cast<size_t>(i + 1)]);
            Refresh(page, i + 1);
            break;
        default: break;
    }
}

}  // namespace

const SettingPage& SchedulePage() {
    static const SettingPage page{"スケジュール", Create, Load, Store, Command, Load};
    return page;
}
