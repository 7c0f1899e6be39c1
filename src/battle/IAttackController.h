#pragma once
// The attack component of a unit type (the punch or the throw).
class IAttackController {
public:
    virtual ~IAttackController() = default;
    // An attack of this component is in progress.
    virtual bool IsAttacking() const = 0;
    // Prepares the weapons for the unit's side (its weapon layer).
    virtual void InitWeapon() = 0;
    // The unit has died: the weapons are put away or dropped.
    virtual void Dead() = 0;
};
