/*
 * Edits one line of UTF-8 text from each frame's keyboard input and redraws it into the label.
 * Focus and Blur pass a single shared keyboard slot between fields, and Update sends typed text
 * through SetText, so typing and code meet the same filter and limit. Back may reach Update or
 * TakeBack first; both end the typing through EndTypingOnBack, whose frame stamp keeps the answer
 * the same in either order.
 */
#include "ui/TextField.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"

namespace {
// Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte letter such as
// C3 A9 counts once.
size_t Characters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// The field holding the keyboard.
eng::Ref<TextField>& Typing() {
    static eng::Ref<TextField> field;
    return field;
}

// The frame (of which world) whose back action ended a field's typing.
struct Moment {
    uint64_t world = 0;
    int64_t frame = -1;
    static Moment Now() {
        return eng::World::HasCurrent() ? Moment{eng::World::Current().Serial(), eng::Time::FrameCount()}
                                        : Moment{};
    }
    bool operator==(const Moment&) const = default;
};
Moment& BackTaken() {
    static Moment moment;
    return moment;
}
} // namespace

bool TextField::TakeBack() {
    // World 0 means no world: without this test the initial stamp would equal Now() and claim a
    // back nobody took.
    if (BackTaken() == Moment::Now() && BackTaken().world != 0) return true;
    TextField* field = Typing().Get();
    if (!field || !field->_focused) return false;
    field->EndTypingOnBack();
    return true;
}

void TextField::EndTypingOnBack() {
    Blur();
    BackTaken() = Moment::Now();
}

void TextField::SetText(std::string text) {
    _text.clear();
    // Whole characters up to the limit; control characters never enter a name.
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) continue;
        // Only a lead byte can hit the limit, so the last accepted character still gets its
        // remaining bytes.
        if ((c & 0xC0) != 0x80 && Characters(_text) >= maxCharacters) break;
        _text += static_cast<char>(c);
    }
    Refresh();
}

void TextField::Focus() {
    // The other field goes first, because its Blur switches text input off.
    if (TextField* other = Typing().Get(); other && other != this) other->Blur();
    Typing() = eng::Ref<TextField>(this);
    _focused = true;
    eng::Input::SetTextInputWanted(true);
    Refresh();
}

void TextField::Blur() {
    if (!_focused) return;
    _focused = false;
    if (Typing().Get() == this) Typing() = eng::Ref<TextField>();
    eng::Input::SetTextInputWanted(false);
    Refresh();
}

void TextField::OnPointerClick(eng::PointerEventData&) { Focus(); }

void TextField::OnDisable() { Blur(); }

void TextField::Update() {
    if (!_focused) return;
    using eng::Input;
    using eng::Key;
    if (!Input::TypedText().empty()) SetText(_text + Input::TypedText());
    if (Input::GetKeyDown(Key::Backspace) && !_text.empty()) {
        size_t cut = _text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(_text[cut]) & 0xC0) == 0x80) --cut;
        _text.erase(cut);
    }
    if (Input::GetBackDown()) {
        EndTypingOnBack();
        return;
    }
    if (Input::GetKeyDown(Key::Enter)) {
        // Blurred before the callback, so a Focus made by onSubmit stays in force.
        Blur();
        if (onSubmit) onSubmit(_text);
        return;
    }
    Refresh();
}

void TextField::Refresh() {
    eng::Label* l = label.Get();
    if (!l) return;
    const bool caret = _focused && std::fmod(eng::Time::UnscaledTimeAsDouble(), 1.0) < 0.6;
    if (_text.empty() && !_focused)
        l->text = "<color=#FFFFFF80>" + placeholder + "</color>";
    else
        l->text = _text + (caret ? "|" : (_focused ? " " : ""));
    l->richText = _text.empty() && !_focused;
}
