#pragma once
// Hands a web address to the system, which opens it in the browser or in the app that owns
// it (a store app for a store page), through SDL_OpenURL: never through a shell, so no
// character of the address is ever read as a command.
//
// Whether the page then opened is not observed. Without a window (headless runs, tests that
// open none) nothing is opened and the request is logged.
//
// NOTE: main thread only.
#include <functional>
#include <string>

namespace eng {

class UrlOpener {
public:
    // Receives the address instead of the system (tests, tools); returns whether it took it.
    using Handler = std::function<bool(const std::string& url)>;

    // Asks the system to open `url`. True when the request was handed over (or taken by the
    // handler); false, with a log line, when it was refused or there is no window.
    static bool Open(const std::string& url);
    // Replaces the system with `handler`; an empty handler restores the system.
    static void SetHandler(Handler handler);
};

} // namespace eng
