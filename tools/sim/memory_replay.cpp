// A replay whose program folder is served from memory, written back to the folder at the end.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/host/host_files.h"
#include "sim/sim.h"

int RunSimScriptInMemory(std::istream& script, const std::string& folder, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = fs::absolute(folder, ec).lexically_normal();
    if (ec || !fs::is_directory(dir, ec)) return RunSimScript(script, folder, out, err);  // it tells the folder is missing
    std::string real = dir.string();
    while (real.size() > 1 && real.back() == '/') real.pop_back();
    if (!HostServeFolderFromMemory(real)) {
        err << "vellumar-sim: cannot read " << folder << " into memory\n";
        return 2;
    }
    const int status = RunSimScript(script, real, out, err);
    // The folder ends as the replay left the files: those written are there, those the program removed or moved gone.
    if (!HostWriteBackMemoryFolder()) {
        err << "vellumar-sim: cannot write the replay's files into " << folder << "\n";
        return 2;
    }
    return status;
}
