/*
 * Keeps a registry of enabled canvases, added in OnEnable and erased in OnDisable and the
 * destructor, and picks and sorts the drawing layers from it. Root, scale and layer questions are
 * answered by walking up the transforms on every call, with nothing cached, so a changed parent or
 * a switched-off canvas counts at once. UpdateRootPlacement turns the resulting scale into the
 * rect and transform of a root.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdateSystem.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

int& EnableSerial() {
    static int serial = 0;
    return serial;
}

Canvas* CanvasOn(const GameObject& object) {
    if (const RectTransform* rect = RectTransform::Of(object)) return rect->GetRoles().canvas;
    return object.GetComponent<Canvas>();
}

Canvas* ParentCanvas(const Canvas& canvas) {
    // A disabled canvas is passed over, so one below it becomes a root itself unless an enabled
    // canvas lies higher up.
    for (const Transform* t = canvas.GetTransform().GetParent(); t; t = t->GetParent())
        if (Canvas* c = CanvasOn(t->GetGameObject()); c && c->IsEnabled()) return c;
    return nullptr;
}

} // namespace

bool Canvas::IsRootCanvas() const { return ParentCanvas(*this) == nullptr; }

Canvas* Canvas::RootCanvas() const {
    const Canvas* c = this;
    while (Canvas* parent = ParentCanvas(*c)) c = parent;
    return const_cast<Canvas*>(c);
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->IsEnabled()) return 1.0f;
    return scaler->ScaleFactorFor(
        {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

RectTransform* Canvas::GetRectTransform() const { return RectTransform::Of(GetGameObject()); }

void Canvas::UpdateRootPlacement() {
    if (!IsRootCanvas()) return;
    const float scale = ScaleFactor();
    const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    if (RectTransform* rect = GetRectTransform()) {
        rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.5f);
        // On a 1920 by 1080 screen with a scale of 1.5 this gives 1280 by 720 units, which the
        // local scale below turns back into pixels.
        rect->sizeDelta = screen / scale;
        rect->anchoredPosition = glm::vec2(0.0f);
    }
    Transform& t = GetTransform();
    const glm::vec3 position(screen * 0.5f, 0.0f);
    if (t.GetPosition() != position) t.SetPosition(position);
    if (t.GetRotation() != glm::quat(1, 0, 0, 0)) t.SetRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 localScale(scale, scale, 1.0f);
    if (t.GetLocalScale() != localScale) t.SetLocalScale(localScale);
}

const std::vector<Canvas*>& Canvas::AllCanvases() { return Registry(); }

void Canvas::DrawingOrder(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registry())
        if (c->IsDrawingLayer()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->_enableSerial < b->_enableSerial;
    });
}

void Canvas::OnEnable() {
    // A new serial on every enable puts a canvas that was switched off and on again above its
    // peers with the same sortingOrder.
    _enableSerial = ++EnableSerial();
    auto& all = Registry();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    CanvasUpdateSystem::EnsureRegistered();
    UpdateRootPlacement();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

} // namespace eng
