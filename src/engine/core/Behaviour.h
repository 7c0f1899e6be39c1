#pragma once
// A component that can own routines. Game components derive from it.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {

class Behaviour : public Component {
public:
    ~Behaviour() override;

    // Starts `routine` at once (it runs up to its first wait). Refused with a warning when
    // this component's object is inactive in the hierarchy or being destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;
    int RunningRoutineCount() const { return _routineCount; }

private:
    friend class RoutineScheduler;
    int _routineCount = 0;
};

} // namespace eng
