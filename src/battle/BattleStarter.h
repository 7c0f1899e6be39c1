#pragma once
// Starts a recorded battle at the start of the next frame, before its physics steps: the
// same moment whoever asks (the start control, "watch again", the headless simulator), so
// every start of one record plays the same battle. At its start hook it restarts the fixed
// step's phase, places the record's fighters through the battle controller's placement rules
// (the field must hold none of them), seeds the random source, starts the battle, runs
// onStarted and removes itself.
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleRecord.h"
#include "engine/core/Behaviour.h"

struct UnitConfigGroup;

class BattleStarter : public eng::Behaviour {
public:
    BattleRecord record;
    // A battle fought before, shown again (see UnitController::IsReplay).
    bool replay = false;
    // Not owned; must outlive the start.
    const UnitConfigGroup* types = nullptr;
    // With what could not be placed (see BattleRecord::Place).
    std::function<void(const std::vector<std::string>& skipped)> onStarted;

    // A starter object in the active scene for `record`.
    static BattleStarter& Create(BattleRecord record, const UnitConfigGroup& types,
                                 std::function<void(const std::vector<std::string>&)> onStarted,
                                 bool replay = false);

public: // engine hooks
    void Start() override;
};
