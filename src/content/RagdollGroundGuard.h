#pragma once
// Keeps a limp body on top of the battlefield. The ground is a surface of thin triangles: a
// limb driven through one (pressed by its joints into the crease at a slope's foot, or shoved
// by a blow) is pushed by the triangle's far side further down instead of back out. Each
// physics step, a ragdoll body whose centre has sunk more than `tolerance` below the surface
// under it is put back on it, and its downward speed is dropped.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class Unit;

class RagdollGroundGuard : public eng::Behaviour {
public:
    eng::Ref<Unit> unit;
    // How far below the surface a body's centre may go before it is lifted (metres); the
    // physics resolves shallower overlaps itself.
    float tolerance = 0.1f;
    // Height above the surface a lifted body's centre is put at.
    float lift = 0.05f;
    // Ground height under a point; the battlefield's by default.
    float (*groundHeight)(float x, float z) = nullptr;

    // Bodies put back on the surface since the start.
    int Corrections() const { return _corrections; }

public: // engine hooks
    void Awake() override;
    void FixedUpdate() override;

private:
    int _corrections = 0;
};
