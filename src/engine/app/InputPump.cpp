/*
 * Translates SDL events into calls on Input. Handle takes one event at a time, converts pointer
 * positions to drawable pixels counted from the bottom left corner, and returns whether it dealt
 * with the event. Touches pass through FingerIdMap, which gives a finger a small id from its press
 * to its release or cancellation; moves and releases of a finger it does not know are swallowed.
 */
#include "engine/app/InputPump.h"

#include <SDL.h>

#include <algorithm>

#include <glm/common.hpp>

#include "engine/input/Input.h"

namespace eng {
namespace {

// Touches from different touch devices must not share an identity.
std::int64_t FingerKey(const SDL_TouchFingerEvent& finger) {
    // Spaces the devices 1000003 apart: finger 2 gives 1000005 on device 1 and 2000008 on device
    // 2.
    return static_cast<std::int64_t>(finger.touchId) * 1000003 + static_cast<std::int64_t>(finger.fingerId);
}

std::optional<int> MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return Input::kPrimaryButton;
        case SDL_BUTTON_RIGHT:
            return Input::kSecondaryButton;
        case SDL_BUTTON_MIDDLE:
            return Input::kMiddleButton;
        default:
            return std::nullopt;
    }
}

} // namespace

// Scales window units to drawable pixels, which differ on a high-density display, and flips y.
// With a 720x1280 window and a 1440x2560 drawable the scale is 2, so (100, 200) becomes (200,
// 2160).
glm::vec2 WindowPointToScreen(glm::vec2 point, const ViewMetrics& view) {
    // A window side of 0 is raised to 1 to avoid dividing by zero.
    glm::vec2 scale = glm::vec2(view.drawableSize) / glm::vec2(glm::max(view.windowSize, glm::ivec2(1)));
    return {point.x * scale.x, static_cast<float>(view.drawableSize.y) - point.y * scale.y};
}

// SDL gives finger positions as fractions from the top left: on a 1440x2560 drawable, (0.25, 0.25)
// becomes (360, 1920).
glm::vec2 NormalizedPointToScreen(glm::vec2 point, const ViewMetrics& view) {
    return {point.x * static_cast<float>(view.drawableSize.x),
            (1.0f - point.y) * static_cast<float>(view.drawableSize.y)};
}

int FingerIdMap::Press(std::int64_t platformId) {
    if (std::optional<int> existing = Find(platformId)) return *existing;
    // Takes the lowest id not in use: with 0, 1 and 2 down, releasing 1 makes the next new finger
    // 1 again.
    int id = 0;
    while (std::any_of(_down.begin(), _down.end(), [id](const Entry& e) { return e.id == id; })) ++id;
    _down.push_back({platformId, id});
    return id;
}

std::optional<int> FingerIdMap::Find(std::int64_t platformId) const {
    for (const Entry& e : _down)
        if (e.platformId == platformId) return e.id;
    return std::nullopt;
}

std::optional<int> FingerIdMap::Release(std::int64_t platformId) {
    for (auto it = _down.begin(); it != _down.end(); ++it) {
        if (it->platformId != platformId) continue;
        int id = it->id;
        _down.erase(it);
        return id;
    }
    return std::nullopt;
}

std::vector<int> FingerIdMap::ReleaseAll() {
    std::vector<int> ids;
    for (const Entry& e : _down) ids.push_back(e.id);
    _down.clear();
    return ids;
}

static std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        case SDLK_PLUS:
        // SDL key codes ignore Shift, so on layouts where plus is Shift and = the press arrives as
        // SDLK_EQUALS.
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        // Android reports its back button as AC_BACK; on a desktop Escape stands in for it.
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        default:
            return std::nullopt;
    }
}

// Must list the same types as the switch in Handle, so that a dropped pointer event still counts
// as handled.
static bool IsPointerEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

bool InputPump::Handle(const SDL_Event& event, const ViewMetrics& view) {
    // Keys come through even with dropPointer (a script drives the pointer only).
    if (event.type == SDL_TEXTINPUT) {
        Input::InjectText(event.text.text);
        return true;
    }
    if (event.type == SDL_KEYDOWN) {
        // Backspace repeats while held, as in any text field.
        if (event.key.repeat && event.key.keysym.sym != SDLK_BACKSPACE) return true;
        if (std::optional<Key> key = KeyOf(event.key.keysym.sym)) Input::InjectKeyDown(*key);
        return true;
    }
    if (dropPointer) return IsPointerEvent(event);
    switch (event.type) {
        case SDL_MOUSEMOTION:
            Input::InjectMouseMove(WindowPointToScreen({event.motion.x, event.motion.y}, view));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Moves the pointer first, so that the press or release follows a move to the event's
            // own position.
            Input::InjectMouseMove(WindowPointToScreen({event.button.x, event.button.y}, view));
            if (std::optional<int> button = MouseButtonIndex(event.button.button)) {
                Input::InjectMouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // SDL negates the amounts when the scroll direction is flipped; the sign turns them
            // back.
            const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::InjectMouseScroll(glm::vec2(event.wheel.preciseX, event.wheel.preciseY) * sign);
            return true;
        }
        case SDL_FINGERDOWN: {
            int id = _fingers.Press(FingerKey(event.tfinger));
            Input::InjectTouchDown(id, NormalizedPointToScreen({event.tfinger.x, event.tfinger.y}, view));
            return true;
        }
        case SDL_FINGERMOTION: {
            // After CancelTouches a finger still on the glass can keep sending moves; its id is
            // gone, so they are ignored until a new press.
            if (std::optional<int> id = _fingers.Find(FingerKey(event.tfinger))) {
                Input::InjectTouchMove(*id,
                                       NormalizedPointToScreen({event.tfinger.x, event.tfinger.y}, view));
            }
            return true;
        }
        case SDL_FINGERUP: {
            if (std::optional<int> id = _fingers.Release(FingerKey(event.tfinger))) {
                Input::InjectTouchUp(*id, NormalizedPointToScreen({event.tfinger.x, event.tfinger.y}, view));
            }
            return true;
        }
        default:
            return false;
    }
}

// Cancels the known touches in the order they were pressed; the map is already empty when the
// first cancel is injected.
void InputPump::CancelTouches() {
    for (int id : _fingers.ReleaseAll()) Input::InjectTouchCancel(id);
}

} // namespace eng
