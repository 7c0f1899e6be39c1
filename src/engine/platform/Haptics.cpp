/*
 * Plays short rumbles on haptic devices and game controllers, which share one function-local
 * state. Play tells the observer, opens the devices if that has not been done, looks up the pulse
 * for the kind and sends it to each fitting device. Close releases them and allows another
 * opening.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// `opened` means an opening was attempted, even if it found nothing; `subsystems` means SDL's
// subsystems were started here and Close must quit them.
struct Devices {
    bool opened = false;
    bool subsystems = false;
    std::vector<SDL_Haptic*> haptics;
    std::vector<SDL_GameController*> controllers;
    Haptics::Observer observer;
};

Devices& D() {
    static Devices devices;
    return devices;
}

void OpenDevices(Devices& d, bool headless) {
    if (d.opened) return;
    // Set before the attempt, so a headless run or a failed start is not tried again on each
    // request. Only Close clears it: after Open(true), later Play calls open nothing until then.
    d.opened = true;
    if (headless) return;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info(std::string("haptics: unavailable (") + SDL_GetError() + ")");
        return;
    }
    d.subsystems = true;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        // Keeps just the devices that can do simple rumble and were prepared for it, which
        // SDL_HapticRumblePlay requires; the others are closed at once.
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
            d.haptics.push_back(haptic);
        else
            SDL_HapticClose(haptic);
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* controller = SDL_GameControllerOpen(i))
                d.controllers.push_back(controller);
}

} // namespace

HapticPulse Haptics::PulseFor(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return {0.25f, 10};
        case HapticKind::Success:
            return {0.5f, 60};
        case HapticKind::Warning:
            return {0.7f, 80};
        case HapticKind::Failure:
            return {0.9f, 120};
        case HapticKind::LightImpact:
            return {0.3f, 20};
        case HapticKind::MediumImpact:
            return {0.55f, 30};
        case HapticKind::HeavyImpact:
            return {0.85f, 45};
        case HapticKind::RigidImpact:
            return {1.0f, 15};
        case HapticKind::SoftImpact:
            return {0.4f, 40};
    }
    // Reached only by a value outside the enum: zero strength for zero time.
    return {};
}

int Haptics::Play(HapticKind kind, bool allowControllers, int controllerId) {
    Devices& d = D();
    // Comes before opening and playing, so the observer hears the request even when no device
    // exists.
    if (d.observer) d.observer(HapticRequest{kind, allowControllers, controllerId});
    OpenDevices(d, Application::IsHeadless());
    const HapticPulse pulse = PulseFor(kind);
    int played = 0;
    for (SDL_Haptic* haptic : d.haptics)
        if (SDL_HapticRumblePlay(haptic, pulse.strength, static_cast<Uint32>(pulse.milliseconds)) == 0)
            ++played;
    if (allowControllers) {
        // Controllers take a 16-bit strength, where haptic devices take 0..1: 0.5 becomes 32767.
        // Clamping keeps the conversion in range.
        const auto strength = static_cast<Uint16>(std::clamp(pulse.strength, 0.0f, 1.0f) * 0xFFFF);
        for (size_t i = 0; i < d.controllers.size(); ++i) {
            // The id is a position in the list of opened controllers, not SDL's joystick index,
            // which also counts joysticks that are no game controllers. An id past the end matches
            // none.
            if (controllerId >= 0 && static_cast<int>(i) != controllerId) continue;
            if (SDL_GameControllerRumble(d.controllers[i], strength, strength,
                                         static_cast<Uint32>(pulse.milliseconds)) == 0)
                ++played;
        }
    }
    return played;
}

// Takes the headless flag from the caller, whereas Play asks Application.
void Haptics::Open(bool headless) { OpenDevices(D(), headless); }

int Haptics::DeviceCount() {
    const Devices& d = D();
    return static_cast<int>(d.haptics.size() + d.controllers.size());
}

void Haptics::SetObserver(Observer observer) { D().observer = std::move(observer); }

// Devices are closed before the subsystems that own them. The observer stays set.
void Haptics::Close() {
    Devices& d = D();
    for (SDL_Haptic* haptic : d.haptics) SDL_HapticClose(haptic);
    for (SDL_GameController* controller : d.controllers) SDL_GameControllerClose(controller);
    d.haptics.clear();
    d.controllers.clear();
    if (d.subsystems) SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
    d.subsystems = false;
    d.opened = false;
}

} // namespace eng
