#pragma once
// Animation events: a named call placed at a time on a clip, and the interface through
// which components on the animator's object receive it.
//
// An event fires once each time playback passes its time: also when one frame jumps past
// it, again on every loop of a looping clip, never while its state is being faded out.
// The animator delivers the events of a frame right after it has posed the bones, to every
// enabled component on its own object that implements IAnimationEventReceiver, in the
// order the components were added.
#include <string>
#include <string_view>

namespace eng {

// The parameters an event carries to its receiver; the author fills what the call needs.
struct AnimationEventArgs {
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

// One call placed on a clip: at `time` (seconds into the clip) call `functionName`.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    AnimationEventArgs args;
};

// Implemented by a component that reacts to animation events on its object, e.g.
//   bool OnAnimationEvent(std::string_view name, const AnimationEventArgs&) override {
//       if (name != "Attack") return false;
//       attackController->Fire();
//       return true;
//   }
// Destroying or disabling things from inside is safe (destroys are deferred).
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    // Called for every event of the animator on this object; returns whether it knew the
    // name. An event no receiver knows is reported once per animator as a warning.
    virtual bool OnAnimationEvent(std::string_view functionName, const AnimationEventArgs& args) = 0;
};

} // namespace eng
