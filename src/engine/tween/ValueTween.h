#pragma once
// Internal: a tween of one value through a getter and a setter. Traits say how a value type
// is stored, combined and interpolated:
//   Stored Read(Value)              start value from the getter
//   Stored Add(Stored, Stored)      start plus a relative offset
//   Stored Change(start, end, relative)  what Evaluate needs besides the start
//   Value  Evaluate(start, change, loops, eased)  value after `loops` whole Incremental
//                                   loops plus eased progress of the current one
//   Value  Output(Stored)           the value a From tween jumps to
//   double Distance(start, change)  for speed-based durations
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"

namespace eng::detail {

template <class Traits>
class ValueTween final : public TweenCore {
public:
    using Value = typename Traits::Value;
    using Stored = typename Traits::Stored;

    ValueTween(std::function<Value()> getter, std::function<void(Value)> setter, Stored endValue,
               Traits traits = {})
        : _getter(std::move(getter)), _setter(std::move(setter)), _value(endValue), _traits(traits) {}

    bool SupportsValueOptions() const override { return true; }

    void SetupFrom(bool fromRelative) override {
        const Stored current = _traits.Read(_getter());
        _end = current;
        _start = fromRelative ? _traits.Add(current, _value) : _value;
        isFrom = true;
        _fromRelative = fromRelative;
        if (_setter) _setter(_traits.Output(_start));
    }

    void Startup() override {
        if (!isFrom) {
            _start = _traits.Read(_getter());
            _end = relative ? _traits.Add(_start, _value) : _value;
        }
        _change = _traits.Change(_start, _end, isFrom ? _fromRelative : relative);
        if (speedBased) {
            const double speed = duration;
            if (speed > 0.0) {
                duration = _traits.Distance(_start, _change) / speed;
            } else {
                Log::Warning("speed-based tween: the speed must be positive; it ends at once");
                duration = 0.0;
            }
        }
    }

protected:
    void ApplyAt(int loop, double time) override {
        const int whole = loopType == LoopType::Incremental ? loop : 0;
        _setter(_traits.Evaluate(_start, _change, whole, EasedFraction(loop, time)));
    }

private:
    std::function<Value()> _getter;
    std::function<void(Value)> _setter;
    Stored _value; // the end value (or offset, or From value) as given
    Stored _start{};
    Stored _end{};
    Stored _change{};
    bool _fromRelative = false;
    Traits _traits;
};

} // namespace eng::detail
