#pragma once
// Decides whether a weapon's contact with one of the unit's body parts is a hit, applies
// the damage, plays the hit sound and pushes the bodies. One real second locks out a
// further hit by the same attacker.
#include <array>
#include <optional>
#include <vector>

#include "engine/core/Relay.h"
#include "engine/tween/Tween.h"
#include "foundation/TypeSound.h"
#include "foundation/ZelBehaviour.h"

namespace eng {
class Rigidbody;
class Template;
struct DisplayWarp;
} // namespace eng
class Unit;
class Sfx3D;

class HitController : public ZelBehaviour {
public:
    eng::Ref<Unit> unit;
    const eng::Template* bloodFxTemplate = nullptr;
    // The puff a hit that does not kill leaves where it lands, tinted in the attacker's
    // colour (blue, red).
    const eng::Template* hitFxTemplate = nullptr;
    std::array<glm::vec4, 2> hitFxColors{glm::vec4(0.5f, 0.75f, 1, 1), glm::vec4(1, 0.6f, 0.45f, 1)};
    std::vector<eng::Ref<eng::Rigidbody>> hitBodyParts;
    eng::Ref<Sfx3D> sfx3D;
    // The warp shared by the model's renderers: a hit that does not kill squashes the drawn
    // body for kSquashSeconds (down and out about the feet, then back), only as drawn: no
    // bone, body or contact changes. Null: no squash.
    std::shared_ptr<eng::DisplayWarp> squashWarp;
    static constexpr float kSquashSeconds = 0.12f;
    // At the squash's deepest: the drawn height's share lost, and the width's gained.
    static constexpr float kSquashDepth = 0.14f;
    static constexpr float kSquashWiden = 0.07f;

    // The single entry point through which weapons and projectiles deal hits. True when the
    // contact counted as a hit. `contact` is where the weapon touched (the struck bone's
    // position when the caller has no contact point).
    virtual bool GetHit(Unit& attacker, eng::Rigidbody& hitBone,
                        std::optional<glm::vec3> contact = std::nullopt);

    glm::vec3 Position() const;
    Unit* GetUnit() const { return unit.Get(); }
    bool IsLocked(const Unit& attacker) const;
    // Horizontal push direction from the attacker to the struck unit (see GetHit).
    static glm::vec3 FlatDirection(const glm::vec3& from, const glm::vec3& to);

    void Awake() override;
    void OnDestroy() override;

    // Every accepted hit, with the attacker and the struck unit (statistics, the simulator).
    static inline eng::Relay<Unit*, Unit*> onHitAccepted;
    // Every accepted hit once its damage is applied: attacker, struck unit, the health it
    // took (never more than the unit had left) and whether it killed.
    static inline eng::Relay<Unit*, Unit*, float, bool> onHitDealt;

private:
    bool IsDead() const;
    void ShowHit(const Unit& attacker, const glm::vec3& at);
    void Squash();
    // `t` of the squash, 0 to 1; the drawn body is squashed most a quarter of the way in.
    void SetSquash(float t);
    void StopSquash();

    std::vector<eng::Ref<Unit>> _recentAttackers;
    eng::TweenHandle _squash;
    std::array<TypeSound, 5> _hitSounds{TypeSound::Hit1, TypeSound::Hit2, TypeSound::Hit3, TypeSound::Hit4,
                                        TypeSound::Hit5};
    std::array<TypeSound, 5> _deadSound{TypeSound::Dead1, TypeSound::Dead2, TypeSound::Dead3,
                                        TypeSound::Dead4, TypeSound::Dead5};
};
