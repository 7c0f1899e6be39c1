#pragma once
// Internal: a sequence's timeline. Items (nested tweens and callbacks) are kept sorted by
// start time, ties in the order they were added, and are visited in that order going
// forward and in reverse going backward (Yoyo loops), so the earliest item has the last
// word on a shared target. Nested tweens are owned by the registry like any other tween
// and die with the sequence.
//
// Each loop of a Restart (or Incremental, played as Restart) sequence first rewinds its
// nested tweens to their start values, silently, in reverse order.
#include <vector>

#include "engine/tween/TweenCore.h"

namespace eng::detail {

class SequenceCore final : public TweenCore {
public:
    struct Item {
        double start = 0.0; // the nested tween's own delay included
        double span = 0.0;  // all its loops; 0 for a callback
        TweenCore* tween = nullptr;
        TweenCallback callback;
    };

    bool IsSequence() const override { return true; }

    // Layout. Each returns false (with a warning) when the sequence has already started,
    // is itself nested, or the tween cannot be nested.
    bool Insert(double atTime, TweenCore& tween, bool prepend = false);
    bool Append(TweenCore& tween);
    bool Join(TweenCore& tween);
    bool Prepend(TweenCore& tween);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);
    bool InsertCallback(double atTime, TweenCallback callback);

    std::vector<Item, TweenAllocator<Item>> items;

protected:
    void PlaySegment(int loop, double from, double to, bool inclusiveStart, bool silent) override;
    void BeginLoop(int loop) override;
    void EndLoopBackward(int loop) override;

private:
    bool CanEdit(const char* operation) const;
    bool Accept(TweenCore& tween) const;
    void AddItem(Item item, bool first);
    void Shift(double seconds);
    void Move(double from, double to, bool inclusiveStart, bool silent);
    void MoveDirect(double from, double to, bool inclusiveStart, bool silent);

    double _lastInsertTime = 0.0;
};

} // namespace eng::detail
