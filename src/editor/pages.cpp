// The pages' tables and the one load and store that every page's controls go through.
#include "editor/pages.h"

#include <utility>

#include "editor/limits.h"
#include "editor/words.h"
#include "settings/catalogue.h"
#include "settings/settings.h"

namespace {

PageField Check(int id, const char* key, const char* text) {
    return PageField{id, SETTING, key, FieldKind::Check, text, {}, 0, 0};
}

// The entries of a list whose values are 0 to n - 1.
std::vector<FieldChoice> Numbered(std::initializer_list<const char*> names) {
    std::vector<FieldChoice> choices;
    for (const char* name : names) choices.push_back({name, static_cast<int32_t>(choices.size())});
    return choices;
}

const char* const kDayStartRefusal = "統計の1日の始まりは 0:00 から 23:59 の時刻で書いてくだせぇ。";
constexpr int32_t kDayMinutes = 24 * 60;

// "10, 5, 1" means what "10,5,1" does: the spaces a user puts after commas are dropped.
std::string WithoutSpaces(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '\t') out.push_back(c);
    return out;
}

// A typed value checked against its key before it is taken; the reason names
// the field as the page does. Taken as typed, so "0128" stays "0128".
bool TakeTyped(SettingsForm* form, const PageField& f, const std::string& value, std::string* why) {
    const SettingKey* entry = FindSettingKey(f.key);
    if (entry == nullptr) {
        if (why != nullptr) *why = "知らない設定ですぜ。";
        return false;
    }
    std::string reason;
    if (!CheckSettingValue(*entry, value, &reason)) {
        if (why != nullptr) *why = std::string(f.label) + "「" + value + "」: " + reason;
        return false;
    }
    if (value != FormValue(*form, f.key)) SetFormValue(form, f.key, value);
    return true;
}

bool IsChoice(const PageField& f, int32_t value) {
    for (const FieldChoice& c : f.choices)
        if (c.value == value) return true;
    return false;
}

bool TakeField(SettingsForm* form, const PageField& f, const FieldEntry& e, std::string* why) {
    switch (f.kind) {
        case FieldKind::Check: SetFormFlag(form, f.key, e.on); return true;
        case FieldKind::Shortcut: form->withWindows = e.on; return true;
        case FieldKind::Choice: {
            // Nothing chosen changes nothing; a value the list does not hold
            // stays as written while the user leaves the entry it shows as.
            if (e.index < 0 || e.index >= static_cast<int>(f.choices.size())) return true;
            if (!IsChoice(f, FormInt(*form, f.key)) && e.index == f.shownForOthers) return true;
            SetFormInt(form, f.key, f.choices[static_cast<size_t>(e.index)].value);
            return true;
        }
        case FieldKind::Number:
        case FieldKind::Text: return TakeTyped(form, f, e.text, why);
        case FieldKind::Warnings: {
            const std::string warn = WithoutSpaces(e.text);
            const SettingKey* entry = FindSettingKey(f.key);
            std::string reason;
            if (entry == nullptr || !CheckSettingValue(*entry, warn, &reason)) {
                if (why != nullptr) *why = std::string(f.label) + "「" + e.text + "」: " + reason;
                return false;
            }
            if (warn != FormValue(*form, f.key)) SetFormValue(form, f.key, warn);
            return true;
        }
        case FieldKind::DayStart: {
            const int32_t minutes = ParseMinutesText(e.text);
            if (minutes < 0 || minutes >= kDayMinutes) {
                if (why != nullptr) *why = kDayStartRefusal;
                return false;
            }
            // A value the program reads as midnight stays as written while the field says 0:00.
            const int32_t now = FormInt(*form, f.key);
            if (minutes == 0 && (now < 0 || now >= kDayMinutes)) return true;
            SetFormInt(form, f.key, minutes);
            return true;
        }
        case FieldKind::Idle: return StoreIdleField(form, e.text, why);
    }
    return true;
}

}  // namespace

const PageTable& DisplayTable() {
    static const PageTable table{
        "表示",
        {
            {field::Layout, SETTING, key::wDsp, FieldKind::Choice, "表示の形",
             Numbered({"0: 5 行 (日付と時刻つき)", "1: 3 行", "2: 短い形 5 行 (日付つき)", "3: 短い形 3 行",
                       "4: 1 行 (日付と時刻つき)", "5: 1 行", "6: 短い形 1 行 (日付つき)", "7: 短い形 1 行",
                       "8: 文字を出さない"}),
             8},  // any other layout draws no text
            {field::Width, SETTING, key::wW, FieldKind::Number, "幅", {}, 0, 0},
            {field::Height, SETTING, key::wH, FieldKind::Number, "高さ", {}, 0, 0},
            {field::X, SETTING, key::wX, FieldKind::Text, "横の位置", {{"左", 0}, {"中", 0}, {"右", 0}}, 0, 0},
            {field::Y, SETTING, key::wY, FieldKind::Text, "縦の位置", {{"上", 0}, {"中", 0}, {"下", 0}}, 0, 0},
            Check(field::Top, key::wTop, "いつも手前に表示する"),
            Check(field::Move, key::wMov, "左の 3 分の 1 をドラッグして動かす (位置は終了時に保存)"),
            {field::Inv, SETTING, key::wInv, FieldKind::Choice, "透明",
             Numbered({"不透明", "半透明", "半透明で背景色を抜く"}), 2},  // 2 and above: see-through
            {field::Tray, SETTING, key::wTsk, FieldKind::Choice, "出し方",
             Numbered({"ウィンドウ", "タスクトレイのアイコン", "ウィンドウ (メニューでトレイに切り替え)",
                       "タスクトレイ (メニューでウィンドウに切り替え)"}),
             1},  // any other mode starts in the tray
        },
    };
    return table;
}

const PageTable& LogTable() {
    static const PageTable table{
        "ログ",
        {
            Check(field::LDay, key::LDay, "各行に日付を書く (日付の見出しをやめる)"),
            Check(field::LUsr, key::LUsr, "ユーザー名を書く"),
            Check(field::LZero, key::LZero, "ふつうの自動の起動と終了にも種類を書く"),
            Check(field::LKuu, key::LKuu, "新しい日の前に空行を入れる"),
            Check(field::LKai, key::LKai, "1日のまとめを別の行に書く"),
            {field::DayStart, SETTING, key::DatTim, FieldKind::DayStart, "統計の1日の始まり (時:分)", {}, 0, 0},
        },
    };
    return table;
}

const PageTable& StartTable() {
    static const PageTable table{
        "起動と終了",
        {
            {field::Idle, SETTING, key::Idle, FieldKind::Idle, "キーボードとマウスに触れないまま", {}, 0, 0},
            {field::Stop, SETTING, key::Stop, FieldKind::Choice, "起動中に END キーを押したら",
             Numbered({"何もしない", "起動をやめる", "起動をやめて、ログに書いて知らせる"}), 2},
            Check(field::EndStn, key::EndStn, "スタンバイ・休止の間は使用期間を区切る"),
            Check(field::EndScr, key::EndScr, "スクリーンセーバーの間は使用期間を区切る"),
            Check(field::MLog, key::mLog, "クリックでログを開き、「ログ/平均」を残す"),
            Check(field::MStt, key::mStt, "「現在状況」を残す"),
            Check(field::MEnd, key::mEnd, "「終了」を残す"),
            Check(field::MSet, key::mSet, "「設定」を残す"),
            Check(field::MKhn, key::mKhn, "「ヘルプ」「バージョン」「インストールフォルダ」「最新版チェック」を残す"),
            Check(field::App, key::App, "前面のプログラムごとの使用時間を app.txt に書く"),
            {field::WithWindows, nullptr, nullptr, FieldKind::Shortcut, "Windows と一緒に起動する", {}, 0, 0},
        },
    };
    return table;
}

const PageTable& LimitsTable() {
    static const PageTable table{
        "制限とパスワード",
        {
            {field::Warn, SETTING, key::RWarn, FieldKind::Warnings, "警告 (制限の何分前)", {}, 0, kWarnCap - 1},
            Check(field::PassEnd, key::PassEnd, "Vellumar の終了にもパスワードを聞く"),
            // A value beyond the list ends as the program ends it: with the power-off.
            {field::End, SETTING, key::REnd, FieldKind::Choice, "制限の終わりに",
             {{kEndChoiceNames[0], 0}, {kEndChoiceNames[1], 1}, {kEndChoiceNames[2], 2}}, 0},
        },
    };
    return table;
}

std::vector<const PageTable*> PageTables() {
    return {&DisplayTable(), &LogTable(), &StartTable(), &LimitsTable()};
}

const PageField* FindField(const PageTable& table, int id) {
    for (const PageField& f : table.fields)
        if (f.id == id) return &f;
    return nullptr;
}

const char* FieldLabel(const PageTable& table, int id) {
    const PageField* f = FindField(table, id);
    return f != nullptr && f->label != nullptr ? f->label : "";
}

std::vector<std::string> ChoiceNames(const PageField& field) {
    std::vector<std::string> names;
    for (const FieldChoice& c : field.choices) names.emplace_back(c.name);
    return names;
}

const FieldEntry* EntryOf(const PageEntries& entries, const PageTable& table, int id) {
    for (size_t i = 0; i < table.fields.size() && i < entries.size(); ++i)
        if (table.fields[i].id == id) return &entries[i];
    return nullptr;
}

FieldEntry* EntryOf(PageEntries* entries, const PageTable& table, int id) {
    return const_cast<FieldEntry*>(EntryOf(std::as_const(*entries), table, id));
}

FieldEntry ShownEntry(const SettingsForm& form, const PageField& f) {
    FieldEntry e;
    switch (f.kind) {
        case FieldKind::Check: e.on = FormInt(form, f.key) != 0; break;
        case FieldKind::Shortcut: e.on = form.withWindows; break;
        case FieldKind::Choice: {
            const int32_t v = FormInt(form, f.key);
            e.index = f.shownForOthers;
            for (size_t i = 0; i < f.choices.size(); ++i)
                if (f.choices[i].value == v) e.index = static_cast<int>(i);
            break;
        }
        case FieldKind::Number:
        case FieldKind::Text:
        case FieldKind::Warnings: e.text = FormValue(form, f.key); break;
        case FieldKind::DayStart: {
            // What the program reads: a value beyond the day is midnight.
            const int32_t v = FormInt(form, f.key);
            e.text = MinutesText(v >= 0 && v < kDayMinutes ? v : 0);
            break;
        }
        case FieldKind::Idle: e.text = IdleFieldText(form); break;
    }
    return e;
}

PageEntries ShownEntries(const SettingsForm& form, const PageTable& table) {
    PageEntries entries;
    for (const PageField& f : table.fields) entries.push_back(ShownEntry(form, f));
    return entries;
}

bool TakeEntries(SettingsForm* form, const PageTable& table, const PageEntries& entries, std::string* why) {
    if (entries.size() != table.fields.size()) {
        if (why != nullptr) *why = "ページの値が揃っていませんぜ。";
        return false;
    }
    // Taken into a copy, so that a field refused leaves the whole page untaken.
    SettingsForm taken = *form;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!TakeField(&taken, table.fields[i], entries[i], why)) return false;
    *form = std::move(taken);
    return true;
}

bool TakePreviewLimits(SettingsForm* form, const PageEntries& limitsShown, std::string* why) {
    const PageTable& table = LimitsTable();
    if (limitsShown.size() != table.fields.size()) return true;  // the page was not filled yet
    SettingsForm taken = *form;
    for (size_t i = 0; i < table.fields.size(); ++i) {
        const PageField& f = table.fields[i];
        if (f.id != field::End && f.id != field::Warn) continue;
        if (!TakeField(&taken, f, limitsShown[i], why)) return false;
    }
    *form = std::move(taken);
    return true;
}

const FontKeys kStatusFont{key::fNam, key::fHit, key::fWit, key::fItl};
const FontKeys kViewerFont{key::LfNam, key::LfHit, key::LfWit, key::LfItl};

std::string FontWords(const SettingsForm& form, const FontKeys& font) {
    const int64_t h = FormInt(form, font.height);
    return FormValue(form, font.face) + "  高さ " + std::to_string(h < 0 ? -h : h) + "  " +
           (FormInt(form, font.weight) >= 600 ? "太字" : "標準") + (FormInt(form, font.italic) != 0 ? "  斜体" : "");
}

bool TakeChosenFont(SettingsForm* form, const FontKeys& font, const std::string& face, int32_t height, int32_t weight,
                    bool italic, std::string* why) {
    // The face must fit the 32 bytes the program reads it into.
    if (face.size() >= kFaceCap) {
        if (why != nullptr) *why = "そのフォントの名前は長すぎて使えませんぜ。";
        return false;
    }
    SetFormValue(form, font.face, face);
    SetFormInt(form, font.height, height);
    SetFormInt(form, font.weight, weight);
    SetFormInt(form, font.italic, italic ? 1 : 0);
    return true;
}

uint32_t FormColour(const SettingsForm& form, const char* key) {
    return static_cast<uint32_t>(FormInt(form, key)) & 0xFFFFFFu;
}

void SetFormColour(SettingsForm* form, const char* key, uint32_t colour) {
    SetFormInt(form, key, static_cast<int32_t>(colour & 0xFFFFFFu));
}
