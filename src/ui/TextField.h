#pragma once
// A one-line text field: tapping it gives it the focus (and on a phone the on-screen
// keyboard); typed text is added up to `maxCharacters`, Backspace takes the last character
// off, Enter submits and Escape (or a tap on a control that takes the focus away) ends the
// editing. A blinking caret on real time shows the focus. Sits on the object of the image
// that takes the taps; `label` shows the text. One field holds the keyboard at a time: a
// field taking the focus ends the typing of the one before.
//
// The back action (Escape, a phone's back button) while a field holds the keyboard ends the
// typing and does nothing else: whoever handles the back asks TakeBack first.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace eng {
class Label;
}

class TextField : public eng::Behaviour, public eng::IPointerClickHandler {
public:
    eng::Ref<eng::Label> label;
    size_t maxCharacters = 24;
    // Shown, dimmed, while the text is empty.
    std::string placeholder;
    std::function<void(const std::string&)> onSubmit;

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    bool Focused() const { return _focused; }
    void Focus();
    void Blur();

    void OnPointerClick(eng::PointerEventData& eventData) override;

    // For this frame's back action: true (the back is taken) when a field held the keyboard
    // as it came; that field's typing ends now, or has ended in its own Update.
    static bool TakeBack();

public: // engine hooks
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();
    void EndTypingOnBack();

    std::string _text;
    bool _focused = false;
};
