#pragma once
// Turns the platform's focus and background signals, which may repeat (X11 sends focus
// twice, Android sends both "background" and "minimised"), into one notification per
// change. The application starts focused and not paused.
namespace eng {

class FrameClient;

class AppLifecycle {
public:
    explicit AppLifecycle(FrameClient& client) : _client(client) {}

    // Notifies ApplicationFocus when `focused` differs from the current state.
    void SetFocused(bool focused);
    // Notifies ApplicationPause when `paused` differs from the current state.
    void SetPaused(bool paused);

    bool Focused() const { return _focused; }
    bool Paused() const { return _paused; }

private:
    FrameClient& _client;
    bool _focused = true;
    bool _paused = false;
};

} // namespace eng
