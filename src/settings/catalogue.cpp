// The SETTING keys with their ranges, the check of a value, and the save that writes only what changed.
#include "settings/catalogue.h"

#include <cstdlib>
#include <cstring>

#include "text/text.h"
#include "settings/settings.h"

namespace {

constexpr int32_t kBig = 32767;

SettingKey Int(const char* name, int32_t def, int32_t least, int32_t most) {
    return SettingKey{name, false, def, nullptr, least, most, 0};
}
SettingKey Text(const char* name, const char* def, size_t mostBytes) {
    return SettingKey{name, true, 0, def, 0, 0, mostBytes};
}

bool IsWarningList(const std::string& v) {
    std::vector<int32_t> minutes;
    return ParseWarningMinutes(v, &minutes);
}

bool IsNumber(const std::string& v) {
    if (v.empty()) return false;
    size_t i = v[0] == '-' ? 1 : 0;
    if (i == v.size()) return false;
    for (; i < v.size(); ++i)
        if (v[i] < '0' || v[i] > '9') return false;
    return v.size() <= 11;
}

}  // namespace

const std::vector<SettingKey>& SettingKeys() {
    static const std::vector<SettingKey> keys = {
        Int(key::Stop, 0, 0, 2),        Int(key::wDsp, 0, 0, 255),      Int(key::wMov, 0, 0, 1),
        Int(key::mLog, 0, 0, 1),        Int(key::EndStn, 0, 0, 1),      Int(key::EndScr, 0, 0, 1),
        Int(key::LDay, 0, 0, 1),        Int(key::LUsr, def::LUsr, 0, 1), Int(key::LZero, 0, 0, 1),
        Int(key::LKuu, def::LKuu, 0, 1), Int(key::LKai, def::LKai, 0, 1), Int(key::DatTim, 0, 0, 1439),
        Text(key::Pass, "", kPassCap - 1), Int(key::wW, def::wW, 1, kBig), Int(key::wH, def::wH, 1, kBig),
        Text(key::wX, def::wX, kPlaceCap - 1), Text(key::wY, def::wY, kPlaceCap - 1), Int(key::wTop, 0, 0, 1),
        Int(key::wTsk, 0, 0, 3),        Int(key::wInv, 0, 0, 2),        Int(key::fHit, def::fHit, -1000, 1000),
        Int(key::fWit, def::fWit, 0, 1000), Int(key::fItl, 0, 0, 1),   Text(key::fNam, def::fNam, kFaceCap - 1),
        Int(key::LfHit, def::LfHit, -1000, 1000), Int(key::LfWit, def::LfWit, 0, 1000), Int(key::LfItl, 0, 0, 1),
        Text(key::LfNam, def::LfNam, kFaceCap - 1), Int(key::cTxt, 0, 0, 0xFFFFFF),
        Int(key::cBgd, def::cBgd, 0, 0xFFFFFF), Int(key::mKhn, 0, 0, 1), Int(key::mSet, 0, 0, 1),
        Int(key::mEnd, 0, 0, 1),        Int(key::mStt, 0, 0, 1),
        Int(key::PassEnd, 0, 0, 1),     Int(key::REnd, 0, 0, 2),        Text(key::RWarn, "", kWarnCap - 1),
        Int(key::App, 0, 0, 1),
        Int(key::Idle, 0, 0, kIdleMinutesMost),
    };
    return keys;
}

const SettingKey* FindSettingKey(const std::string& name) {
    for (const SettingKey& k : SettingKeys())
        if (name == k.name) return &k;
    return nullptr;
}

bool CheckSettingValue(const SettingKey& key, const std::string& value, std::string* why) {
    const auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return refuse("改行は書けませんぜ。");
    if (key.text) {
        if (value.size() > key.most_bytes)
            return refuse(std::string(key.name) + " は " + std::to_string(key.most_bytes) + " バイトまでですぜ。");
        // A place is a word of the three or a number of pixels.
        if ((std::strcmp(key.name, key::wX) == 0 && value != "左" && value != "中" && value != "右" && !IsNumber(value)) ||
            (std::strcmp(key.name, key::wY) == 0 && value != "上" && value != "中" && value != "下" && !IsNumber(value)))
            return refuse(std::string(key.name) + " は位置の言葉か数ですぜ。");
        if (std::strcmp(key.name, key::RWarn) == 0 && !IsWarningList(value))
            return refuse(std::string(key.name) + " は 1 から 1440 までの分を , で区切って 8 つまでですぜ。");
        return true;
    }
    if (!IsNumber(value)) return refuse(std::string(key.name) + " は数で書いてくだせぇ。");
    const long long n = std::stoll(value);
    if (n < key.least || n > key.most)
        return refuse(std::string(key.name) + " は " + std::to_string(key.least) + " から " + std::to_string(key.most) +
                      " までですぜ。");
    return true;
}

bool SaveSettingChanges(const std::vector<std::pair<std::string, std::string>>& changes, std::string* why,
                        const std::vector<std::string>* actions) {
    const auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    for (const auto& [name, value] : changes) {
        const SettingKey* k = FindSettingKey(name);
        if (k == nullptr) return refuse("知らない設定ですぜ。");
        if (!CheckSettingValue(*k, value, why)) return false;
    }
    if (actions != nullptr)
        for (const std::string& line : *actions) {
            // A line the section read would not hand over whole, or one that ends the list.
            if (line.empty() || line[0] == '\t' || line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
                return refuse("スケジュールに読めねぇ行がありますぜ。");
        }
    BeginSettingsTransaction();
    if (SettingsTransactionRead() == SettingsFileState::Unreadable) {
        AbandonSettingsTransaction();
        return refuse("設定ファイルが読めませんぜ。ほかのプログラムが開いてねぇか確かめてくだせぇ。");
    }
    if (SettingsTransactionCopyDamaged()) {
        AbandonSettingsTransaction();
        return refuse("設定ファイルが壊れてますぜ。書き換えずにおきやした。");
    }
    std::string ver;
    bool failed = false;
    if (ReadSettingValue(SETTING, key::Ver, &ver, &failed) && TextToInt(ver.c_str()) != kSettingsVersion) {
        AbandonSettingsTransaction();
        return refuse("ほかのバージョンの設定ファイルですぜ。書き換えずにおきやした。");
    }
    if (TextToInt(ver.c_str()) != kSettingsVersion) WriteSettingInt(SETTING, key::Ver, kSettingsVersion);
    for (const auto& [name, value] : changes) {
        std::string now;
        const bool there = ReadSettingValue(SETTING, name.c_str(), &now, &failed);
        if (!there || now != value) WriteSettingText(SETTING, name.c_str(), value.c_str());
    }
    if (actions != nullptr) {
        // Written only when the lines differ, so that an untouched section keeps its bytes.
        char* section = nullptr;
        const uint32_t length = ReadSettingSection(ACTION, &section);
        std::vector<std::string> now;
        for (uint32_t i = 0; i < length;) {
            const std::string line(section + i);
            now.push_back(line);
            i += static_cast<uint32_t>(line.size()) + 1;
        }
        std::free(section);
        if (now != *actions) WriteSettingSection(ACTION, *actions);
    }
    if (!CommitSettingsTransaction()) return refuse("設定ファイルに書けませんぜ。フォルダに書き込めるか確かめてくだせぇ。");
    return true;
}
