/*
 * Tracks one record per finger or mouse and turns its movement and button state into handler calls
 * on interface objects. Process runs once a frame: for each pointer present it ray casts, handles
 * press and release, then updates hover and drag, and at the end it releases pointers that
 * disappeared. Press, drag and hover targets are held as Refs and fetched again after handlers
 * have run, since a handler may remove its object. The queries cast their own rays or read the
 * records, and dispatch nothing.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasUpdateSystem.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/GraphicRaycaster.h"

namespace eng {
namespace {

// Kept in the order of enabling, and the front entry is the current system. Disabling that one
// hands over to the next, and enabling it again puts it at the back.
std::vector<EventSystem*>& Registry() {
    static std::vector<EventSystem*> all;
    return all;
}

// Calls `call` on every active, enabled component of `object` that implements I.
template <class I, class Call>
bool Execute(GameObject* object, Call&& call) {
    if (!object) return false;
    // The targets are collected before the first call, because a handler may add or remove
    // components and upset the index loop. Each one is checked again just before its turn, so a
    // component switched off by an earlier handler is skipped.
    std::vector<Ref<Component>> targets;
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        Component& c = object->GetComponentAt(i);
        if (c.IsActiveAndEnabled() && dynamic_cast<I*>(&c)) targets.emplace_back(&c);
    }
    for (const Ref<Component>& ref : targets)
        if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) call(*dynamic_cast<I*>(c));
    return !targets.empty();
}

// Uses the same test as Execute, so an object found through this has at least one component to
// call at that moment.
template <class I>
bool Handles(const GameObject& object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.GetComponentAt(i);
        if (c.IsActiveAndEnabled() && dynamic_cast<I*>(&c)) return true;
    }
    return false;
}

// The first object from `object` up that handles I.
template <class I>
GameObject* GetEventHandler(GameObject* object) {
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->GetParent())
        if (Handles<I>(t->GetGameObject())) return &t->GetGameObject();
    return nullptr;
}

bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent())
        if (&t->GetGameObject() == &ancestor) return true;
    return false;
}

} // namespace

EventSystem::~EventSystem() { std::erase(Registry(), this); }

EventSystem* EventSystem::Current() {
    const auto& all = Registry();
    return all.empty() ? nullptr : all.front();
}

void EventSystem::OnEnable() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
    CanvasUpdateSystem::EnsureRegistered();
}

void EventSystem::OnDisable() {
    std::erase(Registry(), this);
    // Forgotten without events: this also runs while the world is torn down. A handler may
    // switch the event system off while it is dispatching; then the pass forgets them at its end.
    if (_processing)
        _forgetPointers = true;
    else
        _pointers.clear();
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    for (const GraphicRaycaster* caster : GraphicRaycaster::All()) caster->Raycast(eventData, results);
    // Higher layers come first, then higher depth within a layer. The sort is stable, so hits
    // equal in both keep the order in which the casters delivered them.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.layerIndex != b.layerIndex) return a.layerIndex > b.layerIndex;
        return a.depth > b.depth;
    });
}

RaycastResult EventSystem::FirstHit(PointerEventData& data) const {
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    return results.empty() ? RaycastResult{} : results.front();
}

// The mouse counts as present at all times, while a finger is present only if this frame's touches
// list it. On false, position is left unset and must not be read.
bool EventSystem::PointerPosition(int pointerId, glm::vec2& position, bool& pressedThisFrame) const {
    pressedThisFrame = false;
    if (pointerId == kMousePointerId) {
        position = Input::MousePosition();
        pressedThisFrame = Input::GetMouseButtonDown(Input::kPrimaryButton);
        return true;
    }
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.fingerId != pointerId) continue;
        position = touch.position;
        pressedThisFrame = touch.phase == TouchPhase::Began;
        return true;
    }
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    glm::vec2 position;
    bool pressed;
    if (!PointerPosition(pointerId, position, pressed)) return false;
    // A throwaway record, so that a query leaves the tracked pointer's position, delta and current
    // hit untouched.
    PointerEventData data(const_cast<EventSystem*>(this));
    data.pointerId = pointerId;
    data.position = position;
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    return !results.empty();
}

bool EventSystem::IsPointerCapturedByInterface(int pointerId) const {
    // A held pointer is judged by where it went down, not by where it is now: a press begun on a
    // button stays captured after sliding off it, and one begun outside the interface stays free
    // when it crosses a button.
    if (auto it = _pointers.find(pointerId); it != _pointers.end() && it->second->down)
        return it->second->data.pointerPressRaycast.IsValid();
    if (_processedFrame == Time::FrameCount()) return false;
    // A press of this frame that the pass has not reached yet.
    glm::vec2 position;
    bool pressed;
    return PointerPosition(pointerId, position, pressed) && pressed && IsPointerOverGameObject(pointerId);
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second->data;
}

EventSystem::Pointer& EventSystem::GetPointer(int pointerId) {
    auto& slot = _pointers[pointerId];
    if (!slot) {
        slot = std::make_unique<Pointer>();
        slot->data.eventSystem = this;
        slot->data.pointerId = pointerId;
    }
    return *slot;
}

void EventSystem::Process() {
    if (_processedFrame == Time::FrameCount()) return;
    // Set before any dispatch, so a handler that calls Process again in the same frame returns at
    // once.
    _processedFrame = Time::FrameCount();
    _processing = true;
    for (auto& [id, pointer] : _pointers) pointer->seen = false;

    const int touches = Input::TouchCount();
    for (int i = 0; i < touches; ++i) {
        const Touch touch = Input::GetTouch(i);
        const bool pressed = touch.phase == TouchPhase::Began;
        const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        Pointer& pointer = GetPointer(touch.fingerId);
        pointer.seen = true;
        ProcessPointer(pointer, touch.position, pressed, released, true);
    }
    // The mouse is left out while any touch is present. If it was held down at that point it stays
    // unseen, and the loop below ends its press.
    if (touches == 0) {
        Pointer& mouse = GetPointer(kMousePointerId);
        mouse.seen = true;
        const bool pressed = Input::GetMouseButtonDown(Input::kPrimaryButton);
        const bool released = Input::GetMouseButtonUp(Input::kPrimaryButton) && mouse.down;
        ProcessPointer(mouse, Input::MousePosition(), pressed, released, false);
    }
    // Fingers that vanished without lifting (input reset, lost focus) end where they were.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        Pointer& p = *it->second;
        // An idle mouse record is kept even when unseen, so its hover state survives frames with
        // touches.
        if (p.seen || (it->first == kMousePointerId && !p.down)) {
            ++it;
            continue;
        }
        ReleaseLost(p);
        it = _pointers.erase(it);
    }
    // Until here OnDisable only raises a flag, because clearing the map during dispatch would
    // destroy the record in use.
    _processing = false;
    if (_forgetPointers) {
        _forgetPointers = false;
        _pointers.clear();
    }
}

void EventSystem::ProcessPointer(Pointer& pointer, glm::vec2 position, bool pressed, bool released,
                                 bool isTouch) {
    PointerEventData& data = pointer.data;
    // A new press may land far from the last known position, and that jump must not count as
    // movement.
    data.delta = pressed ? glm::vec2(0.0f) : position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = FirstHit(data);

    ProcessPress(pointer, pressed, released, isTouch);
    if (released && isTouch) {
        const int id = data.pointerId;
        // This destroys the record that pointer and data refer to, so nothing may touch them
        // afterwards; the id is copied out first for the same reason.
        _pointers.erase(id);
        return;
    }
    if (!released) {
        // On release ProcessPress has already settled the hover, so this is for the other frames
        // only.
        HandlePointerExitAndEnter(pointer, data.pointerCurrentRaycast.gameObject.Get());
        if (pointer.down) ProcessDrag(data);
    }
}

void EventSystem::ProcessPress(Pointer& pointer, bool pressed, bool released, bool isTouch) {
    PointerEventData& data = pointer.data;
    GameObject* current = data.pointerCurrentRaycast.gameObject.Get();

    if (pressed) {
        // A pointer pressed again without having lifted (the mouse's stand-in touch 0 taken
        // over by a real finger 0, or a lost lift): the old press ends first, without a
        // click, or its control would stay held for good.
        if (pointer.down) EndPressWithoutClick(pointer);
        pointer.down = true;
        data.eligibleForClick = true;
        data.delta = glm::vec2(0.0f);
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        HandlePointerExitAndEnter(pointer, current);

        GameObject* newPressed = GetEventHandler<IPointerDownHandler>(current);
        // An object that handles only Click still becomes pointerPress, although it gets no Down
        // call. Without that fallback the release would find no pressed object to compare with,
        // and a plain button would never be clicked.
        if (newPressed)
            Execute<IPointerDownHandler>(newPressed, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        else
            newPressed = GetEventHandler<IPointerClickHandler>(current);
        data.clickCount = 1;
        data.pointerPress = newPressed;
        data.rawPointerPress = current;
        data.pointerDrag = GetEventHandler<IDragHandler>(current);
        if (GameObject* drag = data.pointerDrag.Get())
            Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }

    if (released) {
        pointer.down = false;
        // The press may have gone away with its object meanwhile.
        current = data.pointerCurrentRaycast.gameObject.Get();
        Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(current);
        GameObject* pressedObject = data.pointerPress.Get();
        // The nearest click handler above the release point must be the pressed object itself.
        // Releasing over a label inside the pressed button still clicks, while releasing over a
        // neighbouring button gives only the Up.
        if (pressedObject && pressedObject == clickHandler && data.eligibleForClick)
            Execute<IPointerClickHandler>(pressedObject,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
        if (data.dragging)
            Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        data.dragging = false;
        data.pointerDrag.Reset();
        // A lifted finger leaves whatever it was over; the mouse stays where it is.
        HandlePointerExitAndEnter(pointer, isTouch ? nullptr : data.pointerCurrentRaycast.gameObject.Get());
    }
}

// Called on each frame of a held pointer, but does nothing while it rests. The frame that crosses
// the threshold sends BeginDrag and the first Drag together.
void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        const glm::vec2 moved = data.position - data.pressPosition;
        // Compares squares to avoid a root. With the default threshold of 10, a move of (6, 8)
        // gives 36 + 64 = 100 and just starts the drag.
        const bool beyond = moved.x * moved.x + moved.y * moved.y >= pixelDragThreshold * pixelDragThreshold;
        if (!data.useDragThreshold || beyond) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    // A drag takes over from the press: the pressed control is released without a click.
    if (data.pointerPress.Get() != data.pointerDrag.Get()) {
        // Sent once per press: the reset below leaves pointerPress empty, so on later moves
        // Execute finds no object and returns.
        Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    // Fetched anew, because the BeginDrag or Up handlers above may have removed the dragged
    // object.
    if (GameObject* still = data.pointerDrag.Get())
        Execute<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandlePointerExitAndEnter(Pointer& pointer, GameObject* newEnter) {
    PointerEventData& data = pointer.data;
    GameObject* oldEnter = data.pointerEnter.Get();
    // Two nulls are not enough to stop here: when the hovered object itself has gone, its
    // surviving ancestors are still listed and are owed their Exit.
    if (oldEnter == newEnter && (newEnter || pointer.hovered.empty())) return;

    // Exits go to the objects that are no longer above the new one, leaf first.
    std::vector<Ref<GameObject>> staying;
    for (const Ref<GameObject>& ref : pointer.hovered) {
        GameObject* object = ref.Get();
        if (!object) continue;
        // Moving from an icon to a label inside the same button sends Exit to the icon and Enter
        // to the label; the button contains both and hears nothing.
        if (newEnter && IsAncestorOrSelf(*object, *newEnter)) {
            staying.push_back(ref);
            continue;
        }
        Execute<IPointerExitHandler>(object, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    // Changed between the two rounds, so Exit handlers still see the old object in pointerEnter
    // and Enter handlers see the new one.
    data.pointerEnter = newEnter;
    pointer.hovered.clear();
    if (!newEnter) return;
    std::vector<GameObject*> chain;
    for (Transform* t = &newEnter->GetTransform(); t; t = t->GetParent())
        chain.push_back(&t->GetGameObject());
    for (GameObject* object : chain) {
        const bool already = std::any_of(staying.begin(), staying.end(),
                                         [object](const Ref<GameObject>& r) { return r.Get() == object; });
        // Ancestors that stayed are listed again too, since the list was cleared and must hold the
        // full path for the next change.
        pointer.hovered.emplace_back(object);
        if (!already)
            Execute<IPointerEnterHandler>(object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void EventSystem::EndPressWithoutClick(Pointer& pointer) {
    PointerEventData& data = pointer.data;
    if (pointer.down) {
        Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        if (data.dragging)
            Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // The targets are dropped only after the handlers have run, so those can still read them from
    // the event data. For a pointer that isn't down this merely clears the fields.
    pointer.down = false;
    data.eligibleForClick = data.dragging = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
}

void EventSystem::ReleaseLost(Pointer& pointer) {
    // The press ends before the hover, the same order as in a normal lift.
    EndPressWithoutClick(pointer);
    HandlePointerExitAndEnter(pointer, nullptr);
}

} // namespace eng
