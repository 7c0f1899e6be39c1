#pragma once
// Spins its object about one local axis at `speed` degrees per second of game time.
#include "foundation/ZelBehaviour.h"

enum class RotateAxis { X = 0, Y = 1, Z = 2 };

class AutoRotate : public ZelBehaviour {
public:
    RotateAxis axis = RotateAxis::Z;
    float speed = 0;

public: // engine hooks
    void Update() override;

private:
    float _newValue = 0;
};
