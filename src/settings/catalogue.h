// The SETTING keys a settings program writes: their types, defaults, ranges and sizes, the check of a value, and the save of a user's changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SettingKey {
    const char* name;
    bool text;          // a text value; otherwise a signed 32-bit integer
    int32_t def;        // the integer default
    const char* defText;
    int32_t least, most;  // the integer range
    size_t most_bytes;    // a text's longest value
};

// Every SETTING key of the catalogue but Ver, which the save writes itself.
const std::vector<SettingKey>& SettingKeys();
const SettingKey* FindSettingKey(const std::string& name);

// Whether value may be written for the key; false with the reason (Shift-JIS).
bool CheckSettingValue(const SettingKey& key, const std::string& value, std::string* why);

// Writes the keys whose values differ from the file's, and Ver=30600, and,
// when actions is given, the ACTION lines, in one crash-safe replace that
// leaves every other byte as it was. False with the reason, and the file
// untouched, when a value or a line is refused, the file belongs to another
// version, is damaged, or cannot be read or written.
bool SaveSettingChanges(const std::vector<std::pair<std::string, std::string>>& changes, std::string* why,
                        const std::vector<std::string>* actions = nullptr);
