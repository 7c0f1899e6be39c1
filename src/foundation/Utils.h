#pragma once
// Static helpers of the game: countdown and number texts, the generated player names of
// the leaderboard, bit flags, random picks from collections and a few vector helpers.
// Main thread only; the only state is the names list, parsed once.
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

namespace eng {
class BoxCollider;
class RectTransform;
class ScrollRect;
class Transform;
} // namespace eng

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

class Utils {
public:
    // The parsed names asset: a JSON object whose member "names" is an array of strings.
    struct NamesList {
        std::vector<std::string> names;
    };
    // Answers the text of the names asset, or nullptr while there is none.
    using NamesListProvider = std::function<const std::string*()>;

    // Countdown as "7s", "01m 05s" or "1h 00m" (hours of the day: whole days are dropped);
    // empty below one second.
    static std::string ToTimeFormat(int seconds);
    static std::string ToTimeFormat(std::int64_t seconds);
    // Countdown as "01:05" or "25:01:01" (total hours); empty below zero.
    static std::string ToTimeFormatCompact(int seconds);
    static std::string ToTimeFormatCompact(std::int64_t seconds);

    // The number with a comma between groups of three digits and no decimals ("-1,234").
    // A double is rounded half away from zero; a value that rounds to zero is written 0.
    static std::string ToFormatString(int value);
    static std::string ToFormatString(std::int64_t value);
    static std::string ToFormatString(double value);
    // "x" followed by ToFormatString ("x1,500").
    static std::string ToQuantityString(int value);
    static std::string ToQuantityString(std::int64_t value);
    static std::string ToQuantityString(double value);
    // The decimal text of `value` with "0" put in front until it has `digits` characters.
    // NOTE: the zeros go before the sign of a negative value ("0-5"), as the text is padded as is.
    static std::string ToCountFormat(std::int64_t value, int digits);
    // "I" to "IV" for the tiers 0 to 3; empty for any other value.
    static std::string GetRomanNumeralsForShipTier(int value);

    // `value` with bit `flagIdx` set, cleared, or tested. An index outside the integer's bits
    // asserts and leaves the value unchanged (tests answer false).
    static int RaiseFlag(int value, int flagIdx);
    static std::int64_t RaiseFlag(std::int64_t value, int flagIdx);
    static int DownFlag(int value, int flagIdx);
    static std::int64_t DownFlag(std::int64_t value, int flagIdx);
    static bool CheckFlag(int value, int flagIdx);
    static bool CheckFlag(std::int64_t value, int flagIdx);

    // Each component rounded half away from zero to `decimals` decimal places.
    static glm::vec2 Round(glm::vec2 value, int decimals);
    static glm::vec3 Round(glm::vec3 value, int decimals);
    // An angle in degrees brought into (-180, 180], then clamped to [min, max].
    static float ClampAngle(float degrees, float min, float max);

    // Scene objects.
    // True when `point` (world space) lies strictly inside the box of the given centre and
    // size in the local space of `box` (its position, rotation and scale undone); a point on
    // a face is outside.
    static bool IsInsideBound(const glm::vec3& point, const eng::Transform& box, const glm::vec3& center,
                              const glm::vec3& size);
    // The same for the volume of a box collider (its centre and size on its object).
    static bool IsInsideBound(const glm::vec3& point, const eng::BoxCollider& box);
    // Puts `trans`'s object and, depth first, every descendant on the layer named `layerName`.
    static void SetLayerRecursively(eng::Transform& trans, std::string_view layerName);
    // The same for `trans`'s object alone. An unknown name is logged and changes nothing.
    static void SetLayer(eng::Transform& trans, std::string_view layerName);
    // Destroys (deferred, end of frame) every child of `parent`, last child first.
    static void DestroyChildren(eng::Transform& parent);

    // Interface.
    // Whether an interface element other than one on the "Ignore Raycast" layer lies under
    // the mouse pointer (a ray cast of the current event system at Input::MousePosition());
    // false without an event system.
    static bool HasElementAtMousePos();
    // Scrolls `scroller` so that `child`, an entry of its content, sits where the content's
    // origin is: on each axis the view scrolls along, the content's anchored position becomes
    // the content's position minus the child's, both in the scroll view's own space. With
    // `duration` > 0 it tweens there (default easing) after `delay` seconds and then runs
    // `onComplete`, and the tween is returned (chain SetUnscaledTime on it for a frozen game);
    // otherwise it moves at once, runs `onComplete` (`delay` is ignored) and returns a null
    // handle.
    static eng::Tween SnapTo(eng::ScrollRect& scroller, eng::RectTransform& child, float duration,
                             float delay, std::function<void()> onComplete = {});

    // The last element, or nullptr when the list is empty.
    template <class List>
    static auto GetLast(List& list) -> decltype(&*std::ranges::begin(list)) {
        if (std::ranges::empty(list)) return nullptr;
        return &*std::ranges::prev(std::ranges::end(list));
    }
    // The element at an index drawn from the engine's random source in [0, count); walks to it
    // when the collection has no random access. The collection must not be empty: that asserts
    // and answers nullptr.
    template <std::ranges::forward_range Collection>
    static auto GetRandom(Collection& collection) -> decltype(&*std::ranges::begin(collection)) {
        const auto count = std::ranges::distance(collection);
        BS_ASSERT(count > 0);
        if (count <= 0) return nullptr;
        const int index = eng::Random::Range(0, static_cast<int>(count));
        return &*std::ranges::next(std::ranges::begin(collection), index);
    }

    // Installs where the names asset comes from (the configuration manager) and forgets any
    // list parsed from an earlier source. The asset is asked for on the first name request
    // and, once parsed, never read again.
    static void SetNameListProvider(NamesListProvider provider);
    // The name for a leaderboard rank: names[rank mod count], so names repeat every count ranks.
    // NOTE: a negative rank wraps from the end of the list (-1 is the last name).
    // Empty, with a logged error, while the names list is unavailable.
    static std::string GetNameByRank(int rank);
    // A name drawn uniformly from the list; empty, with a logged error, while it is unavailable.
    static std::string GetRandomName();
    // `nbNames` different entries of the list in random order; none for nbNames <= 0.
    // Throws std::invalid_argument (after logging it) when more names are asked for than the
    // list holds. Empty, with a logged error, while the list is unavailable.
    static std::vector<std::string> GetRandomNames(int nbNames);

private:
    // The parsed names list, parsing the asset on first use; nullptr (error logged) when the
    // asset is missing or unusable.
    static const NamesList* CurrentNamesList();

    static std::optional<NamesList> _namesList;
    static NamesListProvider _namesListProvider;
    // The current source gave a text that cannot be used; it was reported once.
    static bool _namesListUnusable;
};
