#pragma once
// Internal: owner of every tween. Slots hold the tweens; a handle's generation must match
// its slot's. Killing bumps the generation at once (so handles go inactive immediately)
// but memory is reclaimed only when no tween code is on the stack.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace eng::detail {

class TweenRegistry {
public:
    static TweenRegistry& Get();

    // Takes ownership; the tween joins the top-level list and first advances next Update.
    TweenId Add(std::unique_ptr<TweenCore> tween);
    // The live tween with this id, or null.
    TweenCore* Resolve(TweenId id) const;
    // Marks the tween (and everything nested in it) dead, then runs their OnKill.
    void Kill(TweenCore& tween);
    // Kills a top-level tween; with complete it first jumps to the end and runs OnComplete.
    void CompleteOrKill(TweenCore& tween, bool complete);
    // The tween moved into a sequence; it leaves the top-level list.
    void Detach(TweenCore& tween);

    void Update(double deltaTime, double unscaledDeltaTime);
    int KillTarget(const void* target, bool complete);
    int KillAll(bool complete);
    int ActiveCount() const;
    bool IsTweening(const void* target) const;

    // Held while tween code runs user callbacks; reclamation waits for the outermost one.
    class BusyScope {
    public:
        BusyScope();
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
    };

private:
    struct Slot {
        uint32_t generation = 1;
        std::unique_ptr<TweenCore> tween;
    };

    void MarkDead(TweenCore& tween, std::vector<TweenCore*>& killed);
    void Reclaim();
    // Appends the ids of the live top-level tweens matching target (all when matchAll).
    void Collect(const void* target, bool matchAll);
    // KillTarget and KillAll: CompleteOrKill on each match; returns how many there were.
    int KillCollected(const void* target, bool matchAll, bool complete);

    std::vector<Slot> _slots = std::vector<Slot>(1); // slot 0 is the null id
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _active; // top-level tweens in creation order
    std::vector<uint32_t> _dead;
    // Scratch lists kept for their capacity.
    std::vector<TweenCore*> _killed;
    std::vector<TweenId> _collected;
    std::vector<std::unique_ptr<TweenCore>> _doomed;
    bool _reclaiming = false;
    int _busy = 0;
    bool _activeDirty = false;
    bool _updating = false;
};

} // namespace eng::detail
