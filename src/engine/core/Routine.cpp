/*
 * Runs coroutines as cooperative tasks owned by Behaviour objects. A co_await passes through
 * await_transform, which records the wait in the routine's entry before the coroutine suspends;
 * the phase hooks then walk the entries and resume those that are due. A finished child resumes
 * its waiting parent directly, while a stopped child takes its parent down with it. An entry with
 * an empty handle is dead, but it stays in the table until Compact runs with no Resume or phase
 * walk in progress, since those hold references and indices into the table.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng {

// ---- awaiters ----

void Routine::promise_type::unhandled_exception() noexcept {
    // Rethrowing the exception in flight gives access to its type. It is swallowed here, so the
    // coroutine goes on to its final suspend point and counts as finished; a parent waiting on it
    // continues as usual.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

// Runs while the coroutine is still executing, so the entry already describes the wait when
// control returns to Resume.
Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) noexcept {
    entry->scheduler->Suspend(*entry, WaitKind::NextFrame);
    return {entry};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(const WaitForSeconds& w) noexcept {
    entry->until = Time::TimeAsDouble() + w.seconds;
    entry->scheduler->Suspend(*entry, WaitKind::Seconds);
    return {entry};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(const WaitForSecondsRealtime& w) noexcept {
    entry->until = Time::UnscaledTimeAsDouble() + w.seconds;
    entry->scheduler->Suspend(*entry, WaitKind::RealSeconds);
    return {entry};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForFixedUpdate) noexcept {
    entry->scheduler->Suspend(*entry, WaitKind::FixedStep);
    return {entry};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) noexcept {
    entry->scheduler->Suspend(*entry, WaitKind::EndOfFrame);
    return {entry};
}
// The predicate moves into the entry because RunPhase polls it while the coroutine is suspended.
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) noexcept {
    entry->predicate = std::move(w.predicate);
    entry->scheduler->Suspend(*entry, WaitKind::Until);
    return {entry};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) noexcept {
    entry->predicate = std::move(w.predicate);
    entry->scheduler->Suspend(*entry, WaitKind::While);
    return {entry};
}
// Release leaves the Routine temporary empty, so its destructor does not destroy the frame that
// StartChild puts into an entry.
Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) noexcept {
    return {this, child.Release()};
}

// Returning false lets the parent carry on at once, without a trip through the scheduler.
bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    return parent->entry->scheduler->StartChild(*parent->entry, child);
}

// ---- scheduler ----

namespace {
constexpr double kTimeEpsilon = 1e-6; // absorbs the rounding of summed frame deltas
}

RoutineScheduler::RoutineScheduler() = default;

// An entry holds a raw coroutine handle, which does not destroy its frame by itself, so the frames
// must be destroyed explicitly.
RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto entry = std::make_unique<RoutineEntry>();
    RoutineEntry& e = *entry;
    e.id = _nextId++;
    e.scheduler = this;
    e.handle = h;
    e.owner = &owner;
    e.ownerId = owner.GetId();
    h.promise().entry = &e;
    _entries.push_back(std::move(entry));
    ++_live;
    ++owner._routineCount;
    // Copied before Resume so the result does not depend on the entry afterwards. The routine may
    // already have finished by the time its handle is returned.
    const uint32_t id = e.id;
    Resume(e);
    return RoutineHandle{id};
}

bool RoutineScheduler::StartChild(RoutineEntry& parent, Routine::Handle child) {
    auto entry = std::make_unique<RoutineEntry>();
    RoutineEntry& e = *entry;
    e.id = _nextId++;
    e.scheduler = this;
    e.handle = child;
    e.owner = parent.owner;
    e.ownerId = parent.ownerId;
    e.parent = &parent;
    child.promise().entry = &e;
    _entries.push_back(std::move(entry));
    ++_live;
    if (Object::IsAlive(e.ownerId)) ++e.owner->_routineCount;
    parent.wait = WaitKind::Child;
    parent.child = &e;
    // If the child finishes inside this Resume, Finish clears parent.child but leaves the parent
    // alone, as it is still in the middle of its co_await; the false result then lets it continue.
    parent.startingChild = true;
    Resume(e);
    parent.startingChild = false;
    // Stay suspended while the child runs (or when the chain was stopped meanwhile).
    return parent.child != nullptr || parent.stopped;
}

// The stamp is the counter value at which the wait began, and Due demands a larger one. A
// NextFrame wait begun in frame 10 is skipped by that frame's AfterUpdate and resumes in frame 11.
void RoutineScheduler::Suspend(RoutineEntry& entry, WaitKind kind) {
    entry.wait = kind;
    switch (kind) {
        case WaitKind::FixedStep:
            entry.stamp = Time::FixedStepCount();
            break;
        case WaitKind::EndOfFrame:
            entry.stamp = _endOfFrameCount;
            break;
        default:
            entry.stamp = Time::FrameCount();
            break;
    }
}

void RoutineScheduler::Resume(RoutineEntry& entry) {
    entry.running = true;
    // Cleared before resuming, because the coroutine sets its next wait during the call.
    entry.wait = WaitKind::None;
    ++_depth;
    entry.handle.resume();
    --_depth;
    entry.running = false;
    // A routine stopped while it was running was only marked by Kill; now that it has suspended,
    // its frame can be destroyed.
    if (entry.stopped) {
        Kill(entry);
    } else if (entry.handle.done()) {
        Finish(entry);
    }
}

void RoutineScheduler::Finish(RoutineEntry& entry) {
    RoutineEntry* parent = entry.parent;
    entry.handle.destroy();
    entry.handle = {};
    entry.parent = nullptr;
    --_live;
    // The owner may be gone before its routine, so the id is checked before the pointer is used.
    if (Object::IsAlive(entry.ownerId)) --entry.owner->_routineCount;
    if (parent) {
        parent->child = nullptr;
        if (!parent->startingChild && !parent->stopped) Resume(*parent);
    }
}

// Stops a whole chain. If A waits on B and B on C, killing B destroys C, then B, then A. Each link
// is cut before the recursive call, so C's kill does not climb back into B.
void RoutineScheduler::Kill(RoutineEntry& entry) {
    if (!entry.handle) return;
    entry.stopped = true;
    if (entry.running || entry.startingChild) return; // finished off once it suspends
    if (RoutineEntry* child = entry.child) {
        entry.child = nullptr;
        child->parent = nullptr;
        Kill(*child);
    }
    RoutineEntry* parent = entry.parent;
    entry.parent = nullptr;
    entry.handle.destroy();
    entry.handle = {};
    entry.predicate = nullptr;
    --_live;
    if (Object::IsAlive(entry.ownerId)) --entry.owner->_routineCount;
    if (parent) {
        // A routine waiting on a stopped child cannot go on: it stops as well.
        parent->child = nullptr;
        Kill(*parent);
    }
}

RoutineEntry* RoutineScheduler::Find(uint32_t id) const {
    if (id == 0) return nullptr;
    // Finished entries can linger until Compact, so a matching id with an empty handle counts as
    // not found.
    for (const auto& e : _entries)
        if (e->id == id) return e->handle ? e.get() : nullptr;
    return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (RoutineEntry* e = Find(handle.id)) Kill(*e);
    Compact();
}

void RoutineScheduler::StopAllOf(const Behaviour& owner) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        RoutineEntry& e = *_entries[i];
        if (e.handle && e.owner == &owner && !e.stopped) Kill(e);
    }
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const RoutineEntry* e = Find(handle.id);
    return e && !e->stopped;
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i]->handle) Kill(*_entries[i]);
    Compact();
}

bool RoutineScheduler::Due(const RoutineEntry& e, WaitKind phase) const {
    switch (e.wait) {
        case WaitKind::NextFrame:
            return phase == WaitKind::NextFrame && Time::FrameCount() > e.stamp;
        // With a wait of 0.5 begun at time 2.0, until is 2.5 and a clock reading 2.4999995 is
        // enough. A wait of zero still needs a later frame.
        case WaitKind::Seconds:
            return phase == WaitKind::NextFrame && Time::FrameCount() > e.stamp &&
                   Time::TimeAsDouble() + kTimeEpsilon >= e.until;
        case WaitKind::RealSeconds:
            return phase == WaitKind::NextFrame && Time::FrameCount() > e.stamp &&
                   Time::UnscaledTimeAsDouble() + kTimeEpsilon >= e.until;
        // The predicate comes last, so it is not called in the frame the wait began. An empty
        // predicate never completes this wait, whereas it completes WaitWhile on the next frame.
        case WaitKind::Until:
            return phase == WaitKind::NextFrame && Time::FrameCount() > e.stamp && e.predicate &&
                   e.predicate();
        case WaitKind::While:
            return phase == WaitKind::NextFrame && Time::FrameCount() > e.stamp &&
                   !(e.predicate && e.predicate());
        case WaitKind::FixedStep:
            return phase == WaitKind::FixedStep && Time::FixedStepCount() > e.stamp;
        case WaitKind::EndOfFrame:
            return phase == WaitKind::EndOfFrame && _endOfFrameCount > e.stamp;
        // A parent waiting on a child lands here: Finish resumes it, not a phase.
        default:
            return false;
    }
}

void RoutineScheduler::RunPhase(WaitKind phase) {
    // Routines started during the walk are appended past this bound and are not visited until a
    // later phase.
    const size_t n = _entries.size();
    ++_depth; // no compaction while walking
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *_entries[i];
        if (!e.handle || e.running || e.stopped) continue;
        if (!Object::IsAlive(e.ownerId)) {
            Kill(e);
            continue;
        }
        if (Due(e, phase)) {
            // Dropped before Resume, since the routine may install a new predicate while it runs.
            if (e.wait == WaitKind::Until || e.wait == WaitKind::While) e.predicate = nullptr;
            Resume(e);
        }
    }
    --_depth;
    Compact();
}

void RoutineScheduler::AfterUpdate() { RunPhase(WaitKind::NextFrame); }
void RoutineScheduler::AfterFixedStep() { RunPhase(WaitKind::FixedStep); }
void RoutineScheduler::EndOfFrame() {
    // Counted up before the walk: a wait stamped 4 during the frame is due at 5, while one begun
    // inside this walk is stamped 5 and waits for 6.
    ++_endOfFrameCount;
    RunPhase(WaitKind::EndOfFrame);
}

void RoutineScheduler::Compact() {
    if (_depth != 0) return;
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->handle; }),
                   _entries.end());
}

// ---- Behaviour ----

Behaviour::~Behaviour() {
    if (_routineCount > 0 && World::HasCurrent()) World::Current().Routines().StopAllOf(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!World::HasCurrent()) return {};
    // On refusal the routine parameter destroys the coroutine frame. None of its body has run,
    // because it starts suspended.
    if (!GetGameObject().IsActiveInHierarchy() || GetGameObject().IsDestroying()) {
        Log::Warning("routine on '" + GetGameObject().GetName() +
                     "' not started: its object is inactive or being destroyed");
        return {};
    }
    return World::Current().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (World::HasCurrent()) World::Current().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (_routineCount > 0 && World::HasCurrent()) World::Current().Routines().StopAllOf(*this);
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
    return World::HasCurrent() && World::Current().Routines().IsRunning(handle);
}

} // namespace eng
