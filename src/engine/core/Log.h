#pragma once
// One installable hook for every log line and failed assert, so a platform (Android's
// logcat, a test capturing messages) can route them.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Replaces the sink (the default writes to stderr); returns the previous one.
    static Sink SetSink(Sink sink);
    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Called by BS_ASSERT on a failed condition; logs an error, and aborts in debug builds
    // unless asserts are made non-fatal (tests that check the release fallback do so).
    static void AssertFailed(const char* expr, const char* file, int line);
    static void SetAssertsFatal(bool fatal);
};

} // namespace eng

#define BS_ASSERT(cond)                                                                                      \
    do {                                                                                                     \
        if (!(cond)) ::eng::Log::AssertFailed(#cond, __FILE__, __LINE__);                                    \
    } while (0)
