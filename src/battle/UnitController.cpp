/*
 * Turns held touches into placed or erased units and carries a battle from its start to its
 * result. The active state polls TouchedGroundPoint and calls SpawnUnit or RemoveUnit, which keep
 * the team lists and the placement record in step. StartBattle starts the statistics and wakes the
 * units; from then on each unit's onDead leads to CheckEndGame, which freezes time once a side has
 * nobody left. The result is worked out only when that freeze completes.
 */
#include "battle/UnitController.h"

#include <algorithm>
#include <cmath>

#include "battle/TimeManager.h"
#include "battle/Unit.h"
#include "battle/UnitTemplateData.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/EventGlobalManager.h"
#include "foundation/Utils.h"
#include "game/UnitConfig.h"
#include "ui/AudioAssistant.h"

void UnitController::Awake() {
    _instance = this;
    // The zones are switched on only while UCSpawnUnitState is active.
    if (auto* b = blueSpawnBox.Get()) b->GetGameObject().SetActive(false);
    if (auto* r = redSpawnBox.Get()) r->GetGameObject().SetActive(false);
}

void UnitController::Start() { ChangeState(std::make_unique<UCNavigateState>(this)); }

void UnitController::OnDestroy() {
    _stats.Stop();
    // Another controller may have registered itself before this one is destroyed; its registration
    // must survive.
    if (_instance.Get() == this) _instance.Reset();
}

// Checks run from zone to cap to template to clearance, and a failure in any of them places
// nothing. Where the two zones overlap, blue wins.
bool UnitController::SpawnUnit(const UnitConfig& unitConfig, const glm::vec3& spawnPoint) {
    UnitSide side;
    eng::BoxCollider* zone = nullptr;
    if (blueSpawnBox && Utils::IsInsideBound(spawnPoint, *blueSpawnBox)) {
        side = UnitSide::Blue;
        zone = blueSpawnBox.Get();
    } else if (redSpawnBox && Utils::IsInsideBound(spawnPoint, *redSpawnBox)) {
        side = UnitSide::Red;
        zone = redSpawnBox.Get();
    } else {
        return false;
    }
    // Tested after the zone, so touches outside both zones do not count as refusals.
    if (UnitCount() >= maxUnitAllow) {
        ++_fullRefusals;
        return false;
    }
    const eng::Template* templ = unitConfig.GetUnitTemplate();
    if (!templ) return false;
    const UnitTemplateData* data = templ->Data<UnitTemplateData>();
    const float clearance = data ? data->size : 0.5f;
    // Only `unitLayer` is tested. This is also what keeps a pointer held still from stacking a new
    // unit on the last one at every update.
    if (eng::Physics::CheckSphere(spawnPoint, clearance, unitLayer)) return false;
    eng::GameObject& instance =
        templ->Instantiate(spawnPoint, zone->GetTransform().GetRotation(), unitContainer.Get());
    Unit* unit = instance.GetComponent<Unit>();
    if (!unit) {
        eng::Log::Error("template '" + templ->GetName() + "' has no Unit component");
        eng::Destroy(instance);
        return false;
    }
    // Init comes before the unit is listed, because it sets the side by which RemoveUnit later
    // picks the list.
    unit->Init(unitConfig, side);
    unit->onDead.AddListener(this, &UnitController::CheckEndGame);
    (side == UnitSide::Blue ? _blueUnits : _redUnits).emplace_back(unit);
    // `_placed` and `_placedAt` are parallel: entry i of one belongs to entry i of the other, so
    // they must grow and shrink together.
    _placed.emplace_back(unit);
    _placedAt.push_back(spawnPoint);
    // Queries later this frame (the next placement of a held drag) must see the new unit.
    eng::Physics::SyncTransforms();
    return true;
}

// Takes the unit out of its team list and the placement record before destroying it, so the cap
// frees a place at once. It raises no death event and does not check for the end of the battle.
void UnitController::RemoveUnit(Unit& unit) {
    auto& list = unit.Side() == UnitSide::Blue ? _blueUnits : _redUnits;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const eng::Ref<Unit>& r) { return r.Get() == &unit; });
    if (it != list.end()) list.erase(it);
    for (size_t i = 0; i < _placed.size(); ++i)
        if (_placed[i].Get() == &unit) {
            _placed.erase(_placed.begin() + static_cast<std::ptrdiff_t>(i));
            _placedAt.erase(_placedAt.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    eng::Destroy(unit.GetGameObject());
}

void UnitController::RemoveAllUnit() {
    for (auto& r : _blueUnits)
        if (Unit* u = r.Get()) eng::Destroy(u->GetGameObject());
    for (auto& r : _redUnits)
        if (Unit* u = r.Get()) eng::Destroy(u->GetGameObject());
    _blueUnits.clear();
    _redUnits.clear();
    _placed.clear();
    _placedAt.clear();
    // Counts every call, even on an empty field.
    ++_fieldClears;
}

void UnitController::StartBattle() {
    // Counting begins before any unit's AI is switched on, so no early hit is missed.
    _stats.Begin(_blueUnits, _redUnits);
    for (auto& r : _blueUnits)
        if (Unit* u = r.Get()) u->StartBattle();
    for (auto& r : _redUnits)
        if (Unit* u = r.Get()) u->StartBattle();
}

void UnitController::CheckUnitDead(bool& isAllBlueUnitDead, bool& isAllRedUnitDead) const {
    // An empty list counts as all dead, and so does a handle whose unit has been destroyed.
    auto allDead = [](const std::vector<eng::Ref<Unit>>& list) {
        return std::none_of(list.begin(), list.end(),
                            [](const eng::Ref<Unit>& r) { return r && r->Health() > 0; });
    };
    isAllBlueUnitDead = allDead(_blueUnits);
    isAllRedUnitDead = allDead(_redUnits);
}

BattleResult UnitController::DecideResult() const {
    bool blueDead = false, redDead = false;
    CheckUnitDead(blueDead, redDead);
    if (!blueDead && redDead) return BattleResult::BlueWin;
    if (blueDead && !redDead) return BattleResult::RedWin;
    // Reached when both sides are dead, and also when both still have someone alive.
    return BattleResult::Draw;
}

void UnitController::CheckEndGame() {
    bool blueDead = false, redDead = false;
    CheckUnitDead(blueDead, redDead);
    if (blueDead || redDead) Freeze();
}

void UnitController::Freeze() {
    TimeManager* tm = TimeManager::Instance();
    if (!tm) return;
    eng::Ref<UnitController> self(this);
    // Further deaths during the 0.8 seconds call this again, but DoTimeScale drops a request while
    // one is running, so the result is sent once.
    tm->DoTimeScale(0, 0.8f, [self] {
        UnitController* c = self.Get();
        if (!c) return;
        if (AudioAssistant* audio = AudioAssistant::Instance()) audio->Shot(TypeSound::BattleEnd);
        // Decided now and not at the death that began the freeze: if the last red falls and the
        // last blue follows half a second later, the battle is a draw.
        const BattleResult result = c->DecideResult();
        // Stopped before the events go out, so their listeners read final figures.
        c->_stats.Stop();
        if (EventGlobalManager* hub = EventGlobalManager::Instance()) hub->OnBattleEnd.Dispatch(result);
        c->onBattleEnd.Dispatch(result);
    });
}

// ---- touch states ----

bool TouchedGroundPoint(eng::Camera* camera, uint32_t groundLayer, glm::vec3& point, glm::vec3& normal) {
    if (!camera || !eng::Input::GetMouseButton(eng::Input::kPrimaryButton) || Utils::HasElementAtMousePos())
        return false;
    // A desktop drag that leaves the window still reports the pointer: nothing is placed
    // where the player cannot see it.
    const glm::vec2 mouse = eng::Input::MousePosition();
    const glm::ivec4 rect = camera->PixelRect();
    // The rectangle holds x, y, width and height, and its far edges are exclusive: with x 0 and
    // width 800, 799 is inside and 800 is not.
    if (mouse.x < rect.x || mouse.y < rect.y || mouse.x >= rect.x + rect.z || mouse.y >= rect.y + rect.w)
        return false;
    const eng::Ray ray = camera->ScreenPointToRay(mouse);
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(ray.origin, ray.direction, hit, eng::Physics::kInfinity, groundLayer))
        return false;
    point = hit.point;
    normal = hit.normal;
    return true;
}

// Uses the angle between the normal and straight up: (0.6, 0.8, 0) gives about 37 degrees, which
// placement accepts, and (0.8, 0.6, 0) about 53, which it refuses. A zero normal counts as flat.
float UCSpawnUnitState::SlopeAngle(const glm::vec3& normal) {
    const glm::vec3 up(0, 1, 0);
    const float lengths = glm::length(up) * glm::length(normal);
    if (lengths < 1e-15f) return 0;
    return std::acos(std::clamp(glm::dot(up, normal) / lengths, -1.0f, 1.0f)) * 57.29578f;
}

void UCSpawnUnitState::OnStart() {
    _mainCamera = eng::Camera::Main();
    if (auto* b = context->BlueSpawnBox()) b->GetGameObject().SetActive(true);
    if (auto* r = context->RedSpawnBox()) r->GetGameObject().SetActive(true);
}

void UCSpawnUnitState::OnUpdate() {
    glm::vec3 point, normal;
    if (!TouchedGroundPoint(_mainCamera.Get(), context->GroundLayer(), point, normal)) return;
    if (SlopeAngle(normal) >= 45) return;
    // The outcome is ignored: a refused point just places nothing, and the next update tries again
    // under the pointer.
    context->SpawnUnit(*_unitConfig, point);
}

void UCSpawnUnitState::OnEnd() {
    if (auto* b = context->BlueSpawnBox()) b->GetGameObject().SetActive(false);
    if (auto* r = context->RedSpawnBox()) r->GetGameObject().SetActive(false);
}

void UCRemoveUnitState::OnStart() { _mainCamera = eng::Camera::Main(); }

void UCRemoveUnitState::OnUpdate() {
    glm::vec3 point, normal;
    if (!TouchedGroundPoint(_mainCamera.Get(), context->GroundLayer(), point, normal)) return;
    std::vector<eng::Collider*> hits;
    eng::Physics::OverlapSphere(point, kRadius, hits, context->UnitLayer());
    // A unit can own several of the colliders found, so each is noted once. Removal waits until
    // the loop ends, because destroying units inside it could invalidate colliders still to be
    // visited.
    std::vector<eng::Ref<Unit>> units;
    for (eng::Collider* c : hits) {
        if (!c) continue;
        Unit* u = c->GetComponentInParent<Unit>();
        if (u &&
            std::none_of(units.begin(), units.end(), [u](const eng::Ref<Unit>& r) { return r.Get() == u; }))
            units.emplace_back(u);
    }
    for (auto& r : units)
        if (Unit* u = r.Get()) context->RemoveUnit(*u);
}
