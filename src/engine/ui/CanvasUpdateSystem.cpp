/*
 * Drives the interface's frame pass: layout of the root canvases first, then pointer events, so
 * ray casts meet this frame's rects. One static registration holds the system together with the
 * serial of the world it was last added to.
 */
#include "engine/ui/CanvasUpdateSystem.h"

#include <vector>

#include "engine/core/Profile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

struct Registration {
    CanvasUpdateSystem system;
    uint64_t worldSerial = 0;
};

Registration& Reg() {
    static Registration reg;
    return reg;
}

} // namespace

void CanvasUpdateSystem::EnsureRegistered() {
    if (!World::HasCurrent()) return;
    Registration& reg = Reg();
    World& world = World::Current();
    // Comparing serials lets canvases and event systems call this each time they are enabled
    // without adding the system twice to one world.
    if (reg.worldSerial == world.Serial()) return;
    world.AddSystem(reg.system);
    reg.worldSerial = world.Serial();
}

void CanvasUpdateSystem::UpdateLayout() {
    PROFILE_SCOPE("Ui.Layout");
    // A copy: layout may enable or disable canvases (rarely, but it must not break the walk).
    const std::vector<Canvas*> canvases = Canvas::AllCanvases();
    for (Canvas* canvas : canvases) {
        if (!canvas->IsRootCanvas()) continue;
        // Placement comes before the rebuild because the layout below depends on the root's size.
        canvas->UpdateRootPlacement();
        if (RectTransform* rect = canvas->GetRectTransform())
            LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

void CanvasUpdateSystem::Update() {
    UpdateLayout();
    if (EventSystem* events = EventSystem::Current()) {
        PROFILE_SCOPE("Ui.Events");
        events->Process();
    }
}

void CanvasUpdateSystem::Shutdown() { Reg().worldSerial = 0; }

} // namespace eng
