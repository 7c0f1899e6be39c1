/*
 * Owns the tweens in reusable slots and drives, finds and kills them. A kill marks the tween dead
 * and raises its slot's generation at once, while the memory goes only when the last BusyScope
 * closes, so pointers held by running code stay valid. Until that cleanup the active list may
 * still hold dead or nested entries, which is why the loops over it test for them.
 */
#include "engine/tween/TweenRegistry.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"

namespace eng::detail {

TweenRegistry& TweenRegistry::Get() {
    static TweenRegistry registry;
    return registry;
}

TweenRegistry::BusyScope::BusyScope() { ++Get()._busy; }

TweenRegistry::BusyScope::~BusyScope() {
    TweenRegistry& registry = Get();
    if (--registry._busy == 0) registry.Reclaim();
}

TweenId TweenRegistry::Add(std::unique_ptr<TweenCore> tween) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    tween->id = TweenId{index, slot.generation};
    slot.tween = std::move(tween);
    _active.push_back(index);
    return slot.tween->id;
}

TweenCore* TweenRegistry::Resolve(TweenId id) const {
    if (id.index == 0 || id.index >= _slots.size()) return nullptr;
    const Slot& slot = _slots[id.index];
    if (slot.generation != id.generation || !slot.tween || slot.tween->dead) return nullptr;
    return slot.tween.get();
}

void TweenRegistry::MarkDead(TweenCore& tween, std::vector<TweenCore*>& killed) {
    if (tween.dead) return;
    tween.dead = true;
    Slot& slot = _slots[tween.id.index];
    // Old ids stop matching from here on: after a kill in slot 5 at generation 1, the next tween
    // there gets {5, 2}. A wrap to 0 goes on to 1.
    if (++slot.generation == 0) slot.generation = 1;
    _dead.push_back(tween.id.index);
    if (!tween.parent) _activeDirty = true;
    killed.push_back(&tween);
    if (tween.IsSequence())
        for (const SequenceCore::Item& item : static_cast<SequenceCore&>(tween).items)
            if (item.tween) MarkDead(*item.tween, killed);
}

void TweenRegistry::Kill(TweenCore& tween) {
    if (tween.dead) return;
    BusyScope busy;
    // OnKill may kill further tweens: each call uses the part of the list past what it found.
    const size_t begin = _killed.size();
    // The whole tree is dead before the first OnKill runs, so a callback finds none of it through
    // a handle.
    MarkDead(tween, _killed);
    const size_t end = _killed.size();
    // A nested Kill appends past end and cuts the list back to end, so these entries stay. Access
    // goes by index because the append may reallocate.
    for (size_t i = begin; i < end; ++i) TweenCore::Invoke(_killed[i]->onKill);
    _killed.resize(begin);
}

void TweenRegistry::CompleteOrKill(TweenCore& tween, bool complete) {
    BusyScope busy;
    if (complete) {
        // A tween already in its final callbacks dies by itself after OnComplete.
        if (tween.complete) return;
        tween.CompleteNow();
    }
    if (!tween.dead) Kill(tween);
}

void TweenRegistry::Detach(TweenCore& tween) {
    // Nothing is removed here: the cleanup drops entries whose parent is set. The parent must
    // therefore be set before this call, as the cleanup may run at once and clear the flag.
    _activeDirty = true;
    if (_busy == 0) Reclaim();
}

void TweenRegistry::Update(double deltaTime, double unscaledDeltaTime) {
    BS_ASSERT(!_updating);
    if (_updating) return;
    _updating = true;
    {
        BusyScope busy;
        // Tweens created by callbacks during this update are appended past `count`: they
        // first advance next update.
        const size_t count = _active.size();
        for (size_t i = 0; i < count; ++i) {
            TweenCore* tween = _slots[_active[i]].tween.get();
            if (!tween || tween->dead || tween->parent) continue;
            tween->Advance(tween->unscaled ? unscaledDeltaTime : deltaTime);
        }
    }
    // Cleared after the scope has closed, so an Update called from a destructor during cleanup is
    // turned away too.
    _updating = false;
}

void TweenRegistry::Collect(const void* target, bool matchAll) {
    for (uint32_t index : _active) {
        const TweenCore* tween = _slots[index].tween.get();
        if (!tween || tween->dead || tween->parent) continue;
        if (matchAll || tween->target == target) _collected.push_back(tween->id);
    }
}

int TweenRegistry::KillCollected(const void* target, bool matchAll, bool complete) {
    BusyScope busy;
    // Callbacks may kill by target again: each call uses the part of the list past what it found.
    const size_t begin = _collected.size();
    Collect(target, matchAll);
    const size_t end = _collected.size();
    int count = 0;
    for (size_t i = begin; i < end; ++i) {
        // Looked up again because an earlier callback may have killed it. Of three matches, if the
        // first one's OnKill kills the third, the result is 2.
        TweenCore* tween = Resolve(_collected[i]);
        if (!tween) continue;
        ++count;
        CompleteOrKill(*tween, complete);
    }
    _collected.resize(begin);
    return count;
}

int TweenRegistry::KillTarget(const void* target, bool complete) {
    // Tweens without a target hold null, so a null search would match all of them.
    if (!target) return 0;
    return KillCollected(target, false, complete);
}

int TweenRegistry::KillAll(bool complete) { return KillCollected(nullptr, true, complete); }

int TweenRegistry::ActiveCount() const {
    int count = 0;
    for (uint32_t index : _active) {
        const TweenCore* tween = _slots[index].tween.get();
        if (tween && !tween->dead && !tween->parent) ++count;
    }
    return count;
}

bool TweenRegistry::IsTweening(const void* target) const {
    if (!target) return false;
    for (uint32_t index : _active) {
        const TweenCore* tween = _slots[index].tween.get();
        if (tween && !tween->dead && !tween->parent && tween->target == target) return true;
    }
    return false;
}

void TweenRegistry::Reclaim() {
    // This comes before slots are freed: an entry left behind for a reused slot would list the new
    // tween twice and advance it twice per frame.
    if (_activeDirty) {
        std::erase_if(_active, [this](uint32_t index) {
            const TweenCore* tween = _slots[index].tween.get();
            return !tween || tween->dead || tween->parent;
        });
        _activeDirty = false;
    }
    // A kill inside a destructor comes back here; it returns and leaves the new dead to the loop
    // of the outer call.
    if (_dead.empty() || _reclaiming) return;
    // Destroy after the bookkeeping is consistent: a captured object's destructor may
    // call back into the tween API. Tweens it kills are reclaimed by the next round here.
    _reclaiming = true;
    while (!_dead.empty()) {
        for (uint32_t index : _dead) {
            _doomed.push_back(std::move(_slots[index].tween));
            // Freed before the destructor runs, so a tween created there may take this slot; the
            // generation has already moved on.
            _free.push_back(index);
        }
        _dead.clear();
        for (std::unique_ptr<TweenCore>& tween : _doomed) tween.reset();
        _doomed.clear();
    }
    _reclaiming = false;
}

} // namespace eng::detail
