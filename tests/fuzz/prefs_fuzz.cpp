// The preference store reading whatever lies in its file, then saving over it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/prefs.hpp"

namespace fs = std::filesystem;

namespace {
// The process id in the name keeps fuzzing jobs that run side by side out of each other's files.
fs::path folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("lrc-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lrc::Prefs::setLogger([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = folder() / lrc::Prefs::fileName;
    std::error_code ec;
    // Starts each input from an empty folder, so a failure depends on that input alone and can be
    // replayed.
    fs::remove_all(folder(), ec);
    fs::create_directories(folder());
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    lrc::Prefs p(file);
    // Changes each value by one. Values from 1000000 up go down instead, so the largest one cannot
    // overflow.
    for (const auto& [key, value] : p.all()) p.setInt(key, value + (value < 1000000 ? 1 : -1));
    p.setInt("Muted", p.getInt("Muted") ? 0 : 1);
    // Reads the file afresh, so the comparison tests what setInt wrote and not what the first
    // store holds in memory.
    lrc::Prefs again(file);
    if (again.getInt("Muted") != p.getInt("Muted")) __builtin_trap();  // a save read back differs
    return 0;
}
