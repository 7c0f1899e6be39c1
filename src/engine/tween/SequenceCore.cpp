/*
 * Lays out nested tweens and callbacks on a sorted timeline and plays stretches of it in either
 * direction. While building, edits pass CanEdit, tweens also pass Accept, and items go in through
 * AddItem, which keeps the order that playback relies on. During playback PlaySegment maps a
 * loop's time to timeline positions, Move cuts the stretch at item boundaries, and MoveDirect
 * applies one piece. Sequences share one scratch list of cuts, used like a stack.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenRegistry.h"

namespace eng::detail {

namespace {
// Matches TweenCore: positions summed from float deltas may fall this short of an item.
constexpr double kTimeEpsilon = 1e-5;

// Item boundaries crossed by the moves in progress, kept for its capacity.
std::vector<double>& Cuts() {
    static std::vector<double> cuts;
    return cuts;
}
} // namespace

// A delay that has begun to run counts as started, so the layout is already fixed during the
// delay.
bool SequenceCore::CanEdit(const char* operation) const {
    if (parent || started || delayElapsed > 0.0) {
        Log::Warning(std::string("Sequence::") + operation +
                     ": a sequence can only be built before it starts and while it is not nested; ignored");
        return false;
    }
    return true;
}

// Together with CanEdit this rules out cycles: the sequence being edited has no parent, so it
// cannot lie inside the tween being added.
bool SequenceCore::Accept(TweenCore& tween) const {
    if (&tween == this || tween.parent || tween.started || tween.delayElapsed > 0.0) {
        Log::Warning(
            "Sequence: only a tween that has not started and is not in a sequence can be added; ignored");
        return false;
    }
    return true;
}

// Decides ties: with items at 0, 1 and 1, a new item at 1 goes to index 1 when `first` is set and
// to index 3 otherwise.
void SequenceCore::AddItem(Item item, bool first) {
    const auto at = first ? std::lower_bound(items.begin(), items.end(), item.start,
                                             [](const Item& i, double start) { return i.start < start; })
                          : std::upper_bound(items.begin(), items.end(), item.start,
                                             [](double start, const Item& i) { return start < i.start; });
    items.insert(at, std::move(item));
}

// Equal shifts keep the items sorted. _lastInsertTime moves along so that a later Join still lines
// up with the same tween.
void SequenceCore::Shift(double seconds) {
    for (Item& item : items) item.start += seconds;
    duration += seconds;
    _lastInsertTime += seconds;
}

bool SequenceCore::Insert(double atTime, TweenCore& tween, bool prepend) {
    if (!CanEdit("Insert") || !Accept(tween)) return false;
    // Loops and speed mode are settled before TotalDuration is read below, since the span must be
    // finite and in seconds.
    if (tween.IsEndless()) {
        Log::Warning("Sequence: a nested tween cannot loop forever; it plays one loop");
        tween.loops = 1;
    }
    if (tween.speedBased) {
        Log::Warning("Sequence: a nested tween cannot be speed-based; its duration is taken as seconds");
        tween.speedBased = false;
    }
    atTime = std::max(atTime, 0.0);
    tween.paused = false; // from now on it plays whenever its sequence does
    tween.parent = this;
    TweenRegistry::Get().Detach(tween);
    Item item;
    // Inserting at 2 a tween with delay 0.5 and total length 1 gives start 2.5 and span 1, and the
    // sequence lasts at least 3.5.
    item.start = atTime + tween.delay;
    item.span = tween.TotalDuration();
    item.tween = &tween;
    duration = std::max(duration, item.start + item.span);
    // Stored without the delay, so a joined tween counts its own delay from 2 in that example, not
    // from 2.5.
    _lastInsertTime = atTime;
    AddItem(std::move(item), prepend);
    return true;
}

bool SequenceCore::Append(TweenCore& tween) { return Insert(duration, tween); }

// Before any insertion this time is 0. Callbacks and appended intervals do not change it.
bool SequenceCore::Join(TweenCore& tween) { return Insert(_lastInsertTime, tween); }

bool SequenceCore::Prepend(TweenCore& tween) {
    // Checked before shifting, because a refusal inside Insert would come after the other items
    // had already moved.
    if (!CanEdit("Prepend") || !Accept(tween)) return false;
    // An endless tween is measured as one loop, which is what Insert reduces it to.
    const double length = tween.delay + (tween.IsEndless() ? tween.duration : tween.TotalDuration());
    Shift(length);
    return Insert(0.0, tween, true);
}

bool SequenceCore::AppendInterval(double seconds) {
    if (!CanEdit("AppendInterval")) return false;
    duration += std::max(seconds, 0.0);
    return true;
}

bool SequenceCore::PrependInterval(double seconds) {
    if (!CanEdit("PrependInterval")) return false;
    Shift(std::max(seconds, 0.0));
    return true;
}

bool SequenceCore::InsertCallback(double atTime, TweenCallback callback) {
    if (!CanEdit("InsertCallback")) return false;
    Item item;
    // A callback past the end lengthens the sequence, so that playback can reach it.
    item.start = std::max(atTime, 0.0);
    item.callback = std::move(callback);
    duration = std::max(duration, item.start);
    AddItem(std::move(item), false);
    return true;
}

void SequenceCore::PlaySegment(int loop, double from, double to, bool inclusiveStart, bool silent) {
    if (IsMirrored(loop))
        Move(duration - from, duration - to, false, silent);
    else
        Move(from, to, inclusiveStart, silent);
}

// A Yoyo loop starts where the previous one ended, so it needs no rewind.
void SequenceCore::BeginLoop(int loop) {
    if (loopType != LoopType::Yoyo) Move(duration, 0.0, false, true);
}

// The reverse of BeginLoop: silently puts the nested tweens in their end state.
void SequenceCore::EndLoopBackward(int loop) {
    if (loopType != LoopType::Yoyo) Move(0.0, duration, false, true);
}

void SequenceCore::Move(double from, double to, bool inclusiveStart, bool silent) {
    // Silent moves run no callbacks, so there is no order to preserve by splitting.
    if (silent) {
        MoveDirect(from, to, false, true);
        return;
    }
    // Split at every item boundary crossed, so that callbacks run in time order even when
    // one update spans several items (a tween ending at 1 completes before a callback at 2).
    const double low = std::min(from, to) + kTimeEpsilon;
    // Boundaries at the two ends are left out: the last MoveDirect below reaches `to` itself.
    // Moving 0 to 3 over a tween on 0..1 and a callback at 2 gives the pieces 0-1, 1-2 and 2-3.
    const double high = std::max(from, to) - kTimeEpsilon;
    // Callbacks may move sequences (this one too) again: each call uses the part of the
    // shared list past what it found.
    std::vector<double>& cuts = Cuts();
    const size_t begin = cuts.size();
    for (const Item& item : items) {
        if (item.start > low && item.start < high) cuts.push_back(item.start);
        const double end = item.start + item.span;
        if (item.span > 0.0 && end > low && end < high) cuts.push_back(end);
    }
    const size_t end = cuts.size();
    if (to >= from)
        std::sort(cuts.begin() + begin, cuts.end());
    else
        std::sort(cuts.begin() + begin, cuts.end(), std::greater<double>());
    double position = from;
    for (size_t i = begin; i < end; ++i) {
        // Read by index on every pass, since a nested Move may grow the list and reallocate it.
        const double cut = cuts[i];
        // Items sharing a boundary leave equal cuts side by side; one stop is enough.
        if (cut == position) continue;
        MoveDirect(position, cut, inclusiveStart, false);
        if (dead) {
            cuts.resize(begin);
            return;
        }
        // Only the first piece may include its start; otherwise a callback on a cut would run
        // twice.
        inclusiveStart = false;
        position = cut;
    }
    cuts.resize(begin);
    MoveDirect(position, to, inclusiveStart, false);
}

void SequenceCore::MoveDirect(double from, double to, bool inclusiveStart, bool silent) {
    // Layout is frozen once started, so `items` does not change under these loops.
    if (to >= from) {
        for (Item& item : items) {
            // Items are sorted by start, so nothing further on has begun either.
            if (item.start > to + kTimeEpsilon) break;
            if (!item.tween) {
                if (!silent && (inclusiveStart || item.start > from + kTimeEpsilon) && !Fire(item.callback))
                    return;
                continue;
            }
            // Tweens that ended earlier are visited too and held at their span: start 1, span 2
            // and to = 4 give 2. On a shared target the later item therefore writes last.
            item.tween->SequencedGoto(std::clamp(to - item.start, 0.0, item.span), silent);
            if (dead) return;
        }
        return;
    }
    for (size_t i = items.size(); i-- > 0;) {
        Item& item = items[i];
        // Not a break: going backward, the items that start too late come first.
        if (item.start > from + kTimeEpsilon) continue;
        if (!item.tween) {
            // Includes `to` but not `from`, so moving 2 to 1 runs a callback at 1 and leaves out
            // one at 2, and adjoining pieces do not repeat it.
            if (!silent && item.start >= to - kTimeEpsilon && item.start < from - kTimeEpsilon &&
                !Fire(item.callback))
                return;
            continue;
        }
        if (!item.tween->seqEntered) continue;
        item.tween->SequencedGoto(std::clamp(to - item.start, 0.0, item.span), silent);
        if (dead) return;
    }
}

} // namespace eng::detail
