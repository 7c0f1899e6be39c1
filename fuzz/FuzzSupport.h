#pragma once
// Shared by the fuzz targets: a private scratch folder, a quiet log, file helpers and the
// check that turns a broken property into a crash the fuzzer keeps.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

// Stops the run with a message when a property of the code under test does not hold.
#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "fuzz check failed: %s at %s:%d\n", #cond, __FILE__, __LINE__);             \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

namespace fuzz {

// Keeps only failed asserts: the loaders log every rejected input, which would drown the
// fuzzer's own output and slow it down.
inline void QuietLog() {
    eng::Log::SetSink([](eng::LogLevel level, std::string_view text) {
        if (level == eng::LogLevel::Error && text.rfind("assert failed", 0) == 0)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    });
}

// A folder of this process for the files an input is written to: in memory (/dev/shm)
// where there is one, since every input is written and some are flushed to the device.
inline const std::filesystem::path& ScratchDir() {
    // Never destroyed, so the exit handler below can still read it.
    static const std::filesystem::path* dir = [] {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
        auto* d = new std::filesystem::path(base / ("bs-fuzz-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*d);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchDir(), ignored);
        });
        return d;
    }();
    return *dir;
}

// Empties the scratch folder (left-overs of the previous input would change the next one).
inline void ClearScratch() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchDir(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

inline void WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    FUZZ_CHECK(out.good());
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace fuzz
