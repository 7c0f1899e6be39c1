#pragma once
// The World's table of running routines (see Routine.h for the semantics).
#include <coroutine>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until, While, Child };

struct RoutineEntry {
    uint32_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    ObjectId ownerId;
    RoutineEntry* parent = nullptr; // waiting on this one
    RoutineEntry* child = nullptr;  // this one waits on it
    WaitKind wait = WaitKind::None;
    double until = 0;
    int64_t stamp = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopped = false;
    bool startingChild = false; // inside StartChild: a finished child must not resume it
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Behaviour& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const { return _live; }

    // Phase hooks called by the World.
    void AfterUpdate();
    void AfterFixedStep();
    void EndOfFrame();
    void StopAll();

    // Used by the awaiters.
    void Suspend(RoutineEntry& entry, WaitKind kind);
    bool StartChild(RoutineEntry& parent, Routine::Handle child);

private:
    void Resume(RoutineEntry& entry);
    void Finish(RoutineEntry& entry);
    void Kill(RoutineEntry& entry);
    bool Due(const RoutineEntry& entry, WaitKind phase) const;
    void RunPhase(WaitKind phase);
    void Compact();
    RoutineEntry* Find(uint32_t id) const;

    std::vector<std::unique_ptr<RoutineEntry>> _entries;
    uint32_t _nextId = 1;
    size_t _live = 0;
    int64_t _endOfFrameCount = 0;
    int _depth = 0;
};

} // namespace eng
