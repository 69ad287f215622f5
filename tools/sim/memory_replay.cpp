// A replay on a copy of the program folder kept in memory (a tmpfs), written back to the folder at the end.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "sim/sim.h"

namespace {

namespace fs = std::filesystem;

// Where the copy goes: a file system in memory, when the machine has one.
fs::path MemoryFolder() {
    std::error_code ec;
    const fs::path shm = "/dev/shm";
    if (!fs::is_directory(shm, ec)) return {};
    char name[64];
    std::snprintf(name, sizeof name, "vellumar-sim-%d", static_cast<int>(getpid()));
    const fs::path folder = shm / name;
    fs::remove_all(folder, ec);
    if (!fs::create_directories(folder, ec)) return {};
    return folder;
}

// The files of the folder itself (not of folders in it), by name.
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) names.insert(entry.path().filename().string());
    return names;
}

bool CopyFiles(const fs::path& from, const fs::path& to, const std::set<std::string>& names) {
    std::error_code ec;
    for (const std::string& name : names)
        if (!fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing, ec)) return false;
    return true;
}

}  // namespace

int RunSimScriptInMemory(std::istream& script, const std::string& folder, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    const fs::path dir = fs::absolute(folder, ec);
    const fs::path memory = ec || !fs::is_directory(dir, ec) ? fs::path() : MemoryFolder();
    if (memory.empty()) return RunSimScript(script, folder, out, err);  // the folder itself, as without the option
    const std::set<std::string> before = FilesIn(dir);
    if (!CopyFiles(dir, memory, before)) {
        fs::remove_all(memory, ec);
        err << "vellumar-sim: cannot copy " << folder << " into memory\n";
        return 2;
    }
    const int status = RunSimScript(script, memory.string(), out, err);
    // The folder ends as the replay left the copy: its files written, those the program removed or moved gone.
    const std::set<std::string> after = FilesIn(memory);
    const bool written = CopyFiles(memory, dir, after);
    for (const std::string& name : before)
        if (after.count(name) == 0) fs::remove(dir / name, ec);
    fs::remove_all(memory, ec);
    if (!written) {
        err << "vellumar-sim: cannot write the replay's files into " << folder << "\n";
        return 2;
    }
    return status;
}
