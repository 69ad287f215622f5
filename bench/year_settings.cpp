// A settings file as a year of use leaves it: the shipped SETTING section and a full AVERAGE section.
#include "year_settings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "stats/stats.h"

std::string ShippedSettingSection() {
    const std::filesystem::path shipped = std::filesystem::path(__FILE__).parent_path().parent_path() / "dist" /
                                          "vellumar.ini";
    std::ifstream in(shipped, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t begin = text.find("[SETTING]");
    const size_t end = text.find("[ACTION]");
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return "[SETTING]\r\nVer=30600\r\nwW=230\r\nwH=92\r\nmLog=1\r\nmStt=1\r\nmSet=1\r\nmEnd=1\r\nmKhn=1\r\n";
    return text.substr(begin, end - begin);
}

std::string YearOfStatistics(int32_t stt, int32_t end) {
    std::string file = "[AVERAGE]\r\n";
    char line[64];
    auto put = [&](const std::string& name, long long value) {
        std::snprintf(line, sizeof line, "%s=%lld\r\n", name.c_str(), value);
        file += line;
    };
    put("Start", stt - 364LL * 86400);
    put("Yar", 2024);
    put("Mnt", 12);
    put("SttFt", stt);
    put("EndFt", end);
    put("NxtDayFt", stt + 15 * 3600);
    put("TdyUse", 5400);
    put("TdyFrq", 2);
    put("Day", 301);
    for (const char* sum : {"Use", "Frq", "Fst", "Lst"}) put(sum, 301LL * 20000);
    for (const char* snapshot : {"DayM", "UseM", "FrqM", "FstM", "LstM"}) put(snapshot, 280LL * 20000);
    char name[20];
    for (int kind = 0; kind <= 8; ++kind)
        for (int variant = 0; variant < (kind <= 2 ? 4 : 8); ++variant)
            put(StatKeyName(kind, variant, name), variant % 2 == 0 ? 3600 + kind * 7 : stt - kind * 86400);
    struct Family {
        const char* prefix;
        int first, last;
    };
    for (const Family& f : {Family{"m", 1, 12}, Family{"s", 1, 6}, Family{"y", 0, 6}, Family{"d", 1, 31},
                            Family{"j", 0, 23}}) {
        for (int i = f.first; i <= f.last; ++i) {
            put(f.prefix + std::to_string(i), 400000LL + i * 1000);
            put(f.prefix + std::to_string(i) + "M", 300000LL + i * 1000);
        }
    }
    put("VerUp", 0);
    put("Splt", 600);
    put("Rendo", 0);
    return file;
}
