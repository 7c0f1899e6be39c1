#pragma once
// The battle controller: owns the two teams, turns battlefield touches into placements or
// removals (through its states), starts the battle, watches deaths and ends the battle
// with a time freeze and a result.
#include <vector>

#include "battle/BattleStats.h"
#include "battle/UnitSide.h"
#include "engine/core/Relay.h"
#include "foundation/BattleResult.h"
#include "foundation/StateMachineBase.h"

namespace eng {
class BoxCollider;
class Camera;
class Transform;
} // namespace eng
class Unit;
struct UnitConfig;

class UnitController : public StateMachineBase<UnitController> {
public:
    // Set in the scene.
    int maxUnitAllow = 100;
    eng::Ref<eng::Transform> unitContainer;
    eng::Ref<eng::BoxCollider> blueSpawnBox;
    eng::Ref<eng::BoxCollider> redSpawnBox;
    uint32_t unitLayer = 0;
    uint32_t groundLayer = 0;

    // The controller of the loaded gameplay scene (null when none).
    static UnitController* Instance() { return _instance.Get(); }

    uint32_t GroundLayer() const { return groundLayer; }
    uint32_t UnitLayer() const { return unitLayer; }
    const std::vector<eng::Ref<Unit>>& BlueUnits() const { return _blueUnits; }
    const std::vector<eng::Ref<Unit>>& RedUnits() const { return _redUnits; }
    // Every placed unit of both sides in the order they were placed (removed ones left out).
    const std::vector<eng::Ref<Unit>>& PlacementOrder() const { return _placed; }
    // The ground point the unit at `index` of PlacementOrder was placed at (where it stands
    // may have drifted since by a hair as its body settled).
    glm::vec3 PlacementPoint(size_t index) const {
        return index < _placedAt.size() ? _placedAt[index] : glm::vec3(0);
    }
    eng::BoxCollider* BlueSpawnBox() const { return blueSpawnBox.Get(); }
    eng::BoxCollider* RedSpawnBox() const { return redSpawnBox.Get(); }

    // Units of both teams on the field (the cap counts them together).
    int UnitCount() const { return static_cast<int>(_blueUnits.size() + _redUnits.size()); }
    // Places a unit of this type at a ground point inside a spawn zone, if the cap, the zone
    // and the clearance allow it; a point in a zone refused by the cap counts in FullRefusals.
    bool SpawnUnit(const UnitConfig& unitConfig, const glm::vec3& spawnPoint);
    void RemoveUnit(Unit& unit);
    void RemoveAllUnit();
    // How many times the field has been cleared (RemoveAllUnit) since the scene loaded: work
    // that lays fighters down later checks it did not move in between.
    int FieldClears() const { return _fieldClears; }
    void StartBattle();

    // Whether the battle on the field is one fought before, shown again ("watch again"):
    // whatever it gives was given the first time.
    bool IsReplay() const { return _isReplay; }
    void SetReplay(bool replay) { _isReplay = replay; }

    // What the fighters did in the battle started last (counting from StartBattle until
    // the result).
    const BattleStats& Stats() const { return _stats; }

    // How many placements in a zone the cap has refused since the scene loaded.
    int FullRefusals() const { return _fullRefusals; }
    // Raised with the result when a battle has ended (after the event hub's OnBattleEnd).
    eng::Relay<BattleResult> onBattleEnd;
    // The result the teams give now (the table of the end-of-battle check).
    BattleResult DecideResult() const;
    void CheckUnitDead(bool& isAllBlueUnitDead, bool& isAllRedUnitDead) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CheckEndGame();
    void Freeze();

    static inline eng::Ref<UnitController> _instance;
    std::vector<eng::Ref<Unit>> _blueUnits;
    std::vector<eng::Ref<Unit>> _redUnits;
    std::vector<eng::Ref<Unit>> _placed;
    std::vector<glm::vec3> _placedAt;
    BattleStats _stats;
    bool _isReplay = false;
    int _fullRefusals = 0;
    int _fieldClears = 0;
};

// Navigation mode: does nothing (the camera gestures are active).
class UCNavigateState : public StateBase<UnitController> {
public:
    using StateBase::StateBase;
};

// Placement of one unit type by held touches on the battlefield.
class UCSpawnUnitState : public StateBase<UnitController> {
public:
    UCSpawnUnitState(UnitController* context, const UnitConfig& unitConfig)
        : StateBase(context), _unitConfig(&unitConfig) {}
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd() override;
    const UnitConfig& Config() const { return *_unitConfig; }

    // The slope of a surface with this normal, in degrees (0 = flat).
    static float SlopeAngle(const glm::vec3& normal);

private:
    // NOTE: a record of the configuration manager's unit table, kept for the run.
    const UnitConfig* _unitConfig;
    eng::Ref<eng::Camera> _mainCamera;
};

// The eraser: removes every unit within 2 world units of the touched ground point.
class UCRemoveUnitState : public StateBase<UnitController> {
public:
    using StateBase::StateBase;
    static constexpr float kRadius = 2.0f;
    void OnStart() override;
    void OnUpdate() override;

private:
    eng::Ref<eng::Camera> _mainCamera;
};

// Shared by both touch states: the ground point under a held pointer not over the
// interface, if any.
bool TouchedGroundPoint(eng::Camera* camera, uint32_t groundLayer, glm::vec3& point, glm::vec3& normal);
