// Temporary program folders for the benchmarks, one per drive letter, removed at exit.
#include "bench_folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/host/host_files.h"
#include "core/app_state.h"

namespace {
std::map<char, std::filesystem::path>& Folders() {
    static std::map<char, std::filesystem::path> folders;
    return folders;
}
}  // namespace

std::filesystem::path UseBenchFolder(char drive, const std::string& settings) {
    auto& folders = Folders();
    auto it = folders.find(drive);
    if (it == folders.end()) {
        char name[64];
        std::snprintf(name, sizeof name, "vellumar-bench-%c-%d", drive, static_cast<int>(getpid()));
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "vellumar.ini", std::ios::binary)
            .write(settings.data(), static_cast<std::streamsize>(settings.size()));
        HostSetDriveRoot(drive, folder.string());
        if (folders.empty()) {
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
                for (const auto& [letter, path] : Folders()) std::filesystem::remove_all(path, ignored);
            });
        }
        it = folders.emplace(drive, folder).first;
    }
    std::snprintf(AppState.SettingsPath, sizeof AppState.SettingsPath, "%c:\\vellumar.ini", drive);
    return it->second;
}
