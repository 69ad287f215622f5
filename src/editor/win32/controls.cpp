// Control helpers of the settings program: making controls in code, reading and setting them, messages, dialog templates.
#include "editor/win32/setting_ui.h"

#include <cstring>


SettingUi Ui;

int Px(int pixels) { return MulDiv(pixels, Ui.dpi, 96); }

HWND AddControl(HWND parent, const char* cls, const char* text, DWORD style, int id, int x, int y, int w, int h) {
    // The pages are laid out at 96 dots per inch; the dialog font follows the screen's on its own.
    x = Px(x);
    y = Px(y);
    w = Px(w);
    h = Px(h);
    DWORD ex = 0;
    if (std::strcmp(cls, "EDIT") == 0 || std::strcmp(cls, "LISTBOX") == 0) ex = WS_EX_CLIENTEDGE;
    HWND c = CreateWindowExA(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Ui.instance, nullptr);
    if (c != nullptr && Ui.font != nullptr) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(Ui.font), FALSE);
    return c;
}

HWND AddLabel(HWND parent, const char* text, int x, int y, int w, int h, int id) {
    return AddControl(parent, "STATIC", text, SS_LEFT, id, x, y + 3, w, h);
}

HWND AddEdit(HWND parent, int id, int x, int y, int w, int h, DWORD extra) {
    return AddControl(parent, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL | extra, id, x, y, w, h);
}

HWND AddCheck(HWND parent, int id, const char* text, int x, int y, int w) {
    return AddControl(parent, "BUTTON", text, WS_TABSTOP | BS_AUTOCHECKBOX, id, x, y, w, 22);
}

HWND AddRadio(HWND parent, int id, const char* text, int x, int y, int w, bool first) {
    return AddControl(parent, "BUTTON", text, BS_AUTORADIOBUTTON | (first ? WS_GROUP | WS_TABSTOP : 0), id, x, y, w, 22);
}

HWND AddButton(HWND parent, int id, const char* text, int x, int y, int w, int h) {
    return AddControl(parent, "BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON, id, x, y, w, h);
}

HWND AddCombo(HWND parent, int id, int x, int y, int w, const std::vector<std::string>& items, bool editable) {
    HWND c = AddControl(parent, "COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | (editable ? CBS_DROPDOWN : CBS_DROPDOWNLIST),
                        id, x, y, w, 300);
    for (const std::string& item : items) SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    return c;
}

HWND AddList(HWND parent, int id, int x, int y, int w, int h, DWORD extra) {
    return AddControl(parent, "LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | extra, id, x,
                      y, w, h);
}

void SetListColumns(HWND list, const std::vector<int>& pixels) {
    // Tab stops are in dialog units of the list's own font: a quarter of its average character width.
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    SIZE size{};
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    GetTextExtentPoint32A(dc, alphabet, 52, &size);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    const int average = size.cx > 0 ? (size.cx / 26 + 1) / 2 : 6;
    std::vector<INT> stops;
    for (int px : pixels) stops.push_back(Px(px) * 4 / average);
    SendMessageA(list, LB_SETTABSTOPS, static_cast<WPARAM>(stops.size()), reinterpret_cast<LPARAM>(stops.data()));
}

std::string ItemText(HWND parent, int id) {
    HWND c = GetDlgItem(parent, id);
    if (c == nullptr) return std::string();
    const int length = GetWindowTextLengthA(c);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(c, text.data(), length + 1);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

void SetItemText(HWND parent, int id, const std::string& text) {
    SetDlgItemTextA(parent, id, text.c_str());
}

bool IsChecked(HWND parent, int id) {
    return IsDlgButtonChecked(parent, id) == BST_CHECKED;
}

void SetChecked(HWND parent, int id, bool on) {
    CheckDlgButton(parent, id, on ? BST_CHECKED : BST_UNCHECKED);
}

int ComboIndex(HWND parent, int id) {
    return static_cast<int>(SendDlgItemMessageA(parent, id, CB_GETCURSEL, 0, 0));
}

void SetComboIndex(HWND parent, int id, int index) {
    SendDlgItemMessageA(parent, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ShowItem(HWND parent, int id, bool shown) {
    ShowWindow(GetDlgItem(parent, id), shown ? SW_SHOW : SW_HIDE);
}

void EnableItem(HWND parent, int id, bool enabled) {
    EnableWindow(GetDlgItem(parent, id), enabled ? TRUE : FALSE);
}

void SetListLines(HWND parent, int id, const std::vector<std::string>& lines) {
    HWND c = GetDlgItem(parent, id);
    SendMessageA(c, WM_SETREDRAW, FALSE, 0);
    SendMessageA(c, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : lines) SendMessageA(c, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageA(c, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(c, nullptr, TRUE);
}

void WipeField(HWND parent, int id) {
    HWND c = GetDlgItem(parent, id);
    const int length = GetWindowTextLengthA(c);
    // Overwritten in the control before it is emptied, so the old text does not linger in its buffer.
    std::string cover(static_cast<size_t>(length), ' ');
    SetWindowTextA(c, cover.c_str());
    SetWindowTextA(c, "");
}

void SayProblem(HWND owner, const std::string& text) {
    MessageBoxA(owner, text.c_str(), kNoticeCaption, MB_OK | MB_ICONWARNING);
}

void SayInfo(HWND owner, const std::string& text) {
    MessageBoxA(owner, text.c_str(), kNoticeCaption, MB_OK | MB_ICONINFORMATION);
}

std::vector<DWORD> DialogTemplate(const wchar_t* title, DWORD style, short cx, short cy) {
    std::vector<WORD> w;
    auto dword = [&w](DWORD v) {
        w.push_back(LOWORD(v));
        w.push_back(HIWORD(v));
    };
    dword(style | DS_SETFONT);
    dword(0);       // extended style
    w.push_back(0);  // no controls in the template
    w.push_back(0);
    w.push_back(0);
    w.push_back(static_cast<WORD>(cx));
    w.push_back(static_cast<WORD>(cy));
    w.push_back(0);  // no menu
    w.push_back(0);  // the dialog class
    for (const wchar_t* p = title; *p; ++p) w.push_back(static_cast<WORD>(*p));
    w.push_back(0);
    w.push_back(9);  // points
    for (const wchar_t* p = L"MS UI Gothic"; *p; ++p) w.push_back(static_cast<WORD>(*p));
    w.push_back(0);
    std::vector<DWORD> aligned((w.size() + 1) / 2 + 1, 0);
    std::memcpy(aligned.data(), w.data(), w.size() * sizeof(WORD));
    return aligned;
}

HWND AddFieldCheck(HWND page, const PageTable& table, int id, int x, int y, int w) {
    return AddCheck(page, id, FieldLabel(table, id), x, y, w);
}

HWND AddFieldList(HWND page, const PageTable& table, int id, int x, int y, int w) {
    const PageField* f = FindField(table, id);
    if (f == nullptr) return nullptr;
    return AddCombo(page, id, x, y, w, ChoiceNames(*f), f->kind != FieldKind::Choice);
}

HWND AddFieldEdit(HWND page, const PageTable& table, int id, int x, int y, int w, int h, DWORD extra) {
    HWND c = AddEdit(page, id, x, y, w, h, extra);
    const PageField* f = FindField(table, id);
    if (c != nullptr && f != nullptr && f->mostTyped > 0) SendMessageA(c, EM_LIMITTEXT, f->mostTyped, 0);
    return c;
}

std::string FieldCaption(const PageTable& table, int id) {
    return std::string(FieldLabel(table, id)) + ":";
}

void ShowFields(HWND page, const PageTable& table, const PageEntries& entries) {
    for (size_t i = 0; i < table.fields.size() && i < entries.size(); ++i) {
        const PageField& f = table.fields[i];
        switch (f.kind) {
            case FieldKind::Check:
            case FieldKind::Shortcut: SetChecked(page, f.id, entries[i].on); break;
            case FieldKind::Choice: SetComboIndex(page, f.id, entries[i].index); break;
            default: SetItemText(page, f.id, entries[i].text); break;
        }
    }
}

PageEntries ReadFields(HWND page, const PageTable& table) {
    PageEntries entries(table.fields.size());
    for (size_t i = 0; i < table.fields.size(); ++i) {
        const PageField& f = table.fields[i];
        switch (f.kind) {
            case FieldKind::Check:
            case FieldKind::Shortcut: entries[i].on = IsChecked(page, f.id); break;
            case FieldKind::Choice: entries[i].index = ComboIndex(page, f.id); break;
            default: entries[i].text = ItemText(page, f.id); break;
        }
    }
    return entries;
}

void LoadTable(HWND page, const PageTable& table) {
    ShowFields(page, table, ShownEntries(Ui.form, table));
}

bool StoreTable(HWND page, const PageTable& table, std::string* why) {
    return TakeEntries(&Ui.form, table, ReadFields(page, table), why);
}

HFONT FormFont(const FontKeys& font) {
    LOGFONTA lf{};
    lf.lfHeight = Px(FormInt(Ui.form, font.height));  // as the programs scale their fonts
    lf.lfWeight = FormInt(Ui.form, font.weight);
    lf.lfItalic = static_cast<BYTE>(FormInt(Ui.form, font.italic) & 0xFF);
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    const std::string& name = FormValue(Ui.form, font.face);
    const size_t n = name.size() < sizeof lf.lfFaceName - 1 ? name.size() : sizeof lf.lfFaceName - 1;
    std::memcpy(lf.lfFaceName, name.data(), n);
    return CreateFontIndirectA(&lf);
}

namespace {

struct Rescale {
    int from, to;
    HFONT font;
};

BOOL CALLBACK RescaleChild(HWND c, LPARAM context) {
    const Rescale& r = *reinterpret_cast<const Rescale*>(context);
    // A combo box lays out its own edit field.
    char parentClass[16] = "";
    GetClassNameA(GetParent(c), parentClass, sizeof parentClass);
    if (lstrcmpiA(parentClass, "ComboBox") == 0) return TRUE;
    RECT rect;
    GetWindowRect(c, &rect);
    MapWindowPoints(nullptr, GetParent(c), reinterpret_cast<POINT*>(&rect), 2);
    SetWindowPos(c, nullptr, MulDiv(rect.left, r.to, r.from), MulDiv(rect.top, r.to, r.from),
                 MulDiv(rect.right - rect.left, r.to, r.from), MulDiv(rect.bottom - rect.top, r.to, r.from),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (r.font != nullptr) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(r.font), TRUE);
    return TRUE;
}

}  // namespace

void RescaleForDpi(HWND main, int dpi, const RECT& suggested) {
    if (dpi <= 0 || dpi == Ui.dpi) return;
    // The dialog's font made again at the new scale; the old one stays, the
    // pages' samples were made from the form and are made again when shown.
    LOGFONTA lf{};
    HFONT font = nullptr;
    if (Ui.font != nullptr && GetObjectA(Ui.font, sizeof lf, &lf) == sizeof lf) {
        lf.lfHeight = MulDiv(lf.lfHeight, dpi, Ui.dpi);
        font = CreateFontIndirectA(&lf);
    }
    Rescale r{Ui.dpi, dpi, font};
    Ui.dpi = dpi;
    if (font != nullptr) Ui.font = font;
    SetWindowPos(main, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    EnumChildWindows(main, RescaleChild, reinterpret_cast<LPARAM>(&r));
}
