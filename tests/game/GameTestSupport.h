#pragma once
// Scoped helpers for the game's data and configuration tests: a private temporary folder,
// captured log lines, a fixed clock and a fixed time zone.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/DateTime.h"

namespace gametest {

// A folder unique to this process and test, removed afterwards.
class TempDir {
public:
    TempDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        _path = std::filesystem::temp_directory_path() /
                ("bs-h8-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempDir() { std::filesystem::remove_all(_path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Collects every log line while alive.
class LogCapture {
public:
    LogCapture() {
        _previous = eng::Log::SetSink([this](eng::LogLevel level, std::string_view text) {
            (level == eng::LogLevel::Error     ? errors
             : level == eng::LogLevel::Warning ? warnings
                                               : infos)
                .emplace_back(text);
        });
    }
    ~LogCapture() { eng::Log::SetSink(_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whether any line of `lines` contains every one of `parts`.
    static bool Has(const std::vector<std::string>& lines, std::initializer_list<std::string_view> parts) {
        for (const std::string& line : lines) {
            bool all = true;
            for (std::string_view part : parts) all = all && line.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    std::vector<std::string> infos, warnings, errors;

private:
    eng::Log::Sink _previous;
};

// Makes the C library use the POSIX zone `tz` ("CET-1" is UTC+1) while alive.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) _previous = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (_previous)
            ::setenv("TZ", _previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> _previous;
};

// Makes DateTime::Now answer a fixed instant while alive.
class ScopedClock {
public:
    explicit ScopedClock(std::chrono::system_clock::time_point now) {
        DateTime::SetClock([now] { return now; });
    }
    ~ScopedClock() { DateTime::SetClock({}); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

// The Unix time point `seconds` plus `nanoseconds`.
inline std::chrono::system_clock::time_point UnixTime(std::int64_t seconds, std::int64_t nanoseconds = 0) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds)));
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace gametest
