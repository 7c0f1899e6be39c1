/*
 * Sends log lines and failed asserts through one replaceable sink, held in a function-local static
 * so that it exists on first use. Failed asserts are logged before the abort, so their text
 * reaches the sink even when the process ends.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace eng {
namespace {
void DefaultSink(LogLevel level, std::string_view text) {
    const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}
Log::Sink& CurrentSink() {
    static Log::Sink sink = DefaultSink;
    return sink;
}
#ifdef NDEBUG
bool g_assertsFatal = false;
#else
bool g_assertsFatal = true;
#endif
} // namespace

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    // An empty sink brings back the default, so Write has a callable target.
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return previous;
}

void Log::Write(LogLevel level, std::string_view text) {
    // Worker threads may log too; a sink sees one line at a time.
    static std::recursive_mutex lock; // a sink may log in turn
    std::lock_guard<std::recursive_mutex> guard(lock);
    CurrentSink()(level, text);
}

void Log::AssertFailed(const char* expr, const char* file, int line) {
    Error(std::string("assert failed: ") + expr + " at " + file + ":" + std::to_string(line));
    if (g_assertsFatal) std::abort();
}

void Log::SetAssertsFatal(bool fatal) { g_assertsFatal = fatal; }

} // namespace eng
