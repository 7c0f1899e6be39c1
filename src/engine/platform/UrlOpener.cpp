#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include <utility>

#include "engine/core/Log.h"

namespace eng {
namespace {

UrlOpener::Handler& CurrentHandler() {
    static UrlOpener::Handler handler;
    return handler;
}

} // namespace

bool UrlOpener::Open(const std::string& url) {
    if (const Handler& handler = CurrentHandler()) return handler(url);
    // With no window there is no one to see the page; a headless run opens nothing.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Info("url: not opened without a window: " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("url: the system refused to open " + url + " (" + SDL_GetError() + ")");
        return false;
    }
    Log::Info("url: opened " + url);
    return true;
}

void UrlOpener::SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }

} // namespace eng
