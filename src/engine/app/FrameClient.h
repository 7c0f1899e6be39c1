#pragma once
// What the frame loop drives. The application's client forwards to World::Current();
// tests give the loop their own.
namespace eng {

class FrameClient {
public:
    virtual ~FrameClient() = default;

    // Runs one frame that took `unscaledDeltaSeconds` of real time (fixed 1/60 s headless).
    virtual void Frame(double unscaledDeltaSeconds) = 0;
    // The window gained (true) or lost (false) input focus. Called only on a change.
    virtual void ApplicationFocus(bool focused) = 0;
    // The application went to the background or was minimised (true), or came back (false).
    // Called only on a change; no frames run while paused.
    virtual void ApplicationPause(bool paused) = 0;
    // The loop is ending (window closed, frame limit reached, or Application::Quit); called
    // exactly once per run, after the last frame.
    virtual void ApplicationQuit() = 0;
};

} // namespace eng
