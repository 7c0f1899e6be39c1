/*
 * Formats numbers and countdowns, edits bit flags, hands out player names and does small scene and
 * interface jobs. The int overloads of the text functions widen to 64 bits, so each format is
 * written once. The name functions go through CurrentNamesList, which asks the installed provider
 * for a text, parses it and keeps either the list or the fact that the text was unusable.
 * Installing a provider clears both, so pointers into the old list must not be kept across that
 * call.
 */
#include "foundation/Utils.h"

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTweens.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

// The list and _namesListUnusable are never both set. With neither set, the next name request asks
// the provider.
std::optional<Utils::NamesList> Utils::_namesList;
Utils::NamesListProvider Utils::_namesListProvider;
bool Utils::_namesListUnusable = false;

namespace {

constexpr const char* kTooManyNames = "Asking for more random names than there actually are!";

// Puts a comma between groups of three digits of a plain digit string.
std::string Grouped(std::string_view digits, bool negative) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // digits.size() - i is the number of digits still to write. "1234567" gets its commas at i
        // = 1 and i = 4, giving "1,234,567"; the test on i keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// For short numeric formats only: snprintf returns the length of the full text even when it was
// cut, so the result must fit in 63 characters. The longest text asked for here, a 64-bit count as
// hours, minutes and seconds, has 22.
std::string Printf(const char* format, auto... values) {
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, format, values...);
    return std::string(buffer, static_cast<std::size_t>(length));
}

// Parses the names asset strictly. On failure answers nothing and sets `error` to what was wrong.
std::optional<Utils::NamesList> ParseNamesList(const std::string& text, std::string& error) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Not only parse_error: a number beyond double range ("1e500") is an out_of_range.
        error = std::string("not valid JSON (") + e.what() + ")";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = std::string("expected a JSON object, found ") + root.type_name();
        return std::nullopt;
    }
    // An unknown member only warns, so an asset with extra members still loads.
    for (const auto& [key, value] : root.items())
        if (key != "names") eng::Log::Warning("Names list asset: unknown member '" + key + "' ignored");
    const auto names = root.find("names");
    if (names == root.end()) {
        error = "missing member 'names' (an array of strings)";
        return std::nullopt;
    }
    if (!names->is_array()) {
        error = std::string("member 'names' must be an array of strings, found ") + names->type_name();
        return std::nullopt;
    }
    // GetNameByRank divides by the number of names, so an empty list must not get through.
    if (names->empty()) {
        error = "member 'names' is empty; at least one name is needed";
        return std::nullopt;
    }
    Utils::NamesList list;
    list.names.reserve(names->size());
    // One wrong entry rejects the whole list: ["A", 5] fails with "names[1] must be a string,
    // found number".
    for (std::size_t i = 0; i < names->size(); ++i) {
        const auto& entry = (*names)[i];
        if (!entry.is_string()) {
            error = "names[" + std::to_string(i) + "] must be a string, found " + entry.type_name();
            return std::nullopt;
        }
        list.names.push_back(entry.get<std::string>());
    }
    return list;
}

// The index must have passed ValidFlag, as a shift by 64 or more is undefined. The unsigned type
// makes bit 63 usable.
std::uint64_t Bit(int flagIdx) { return std::uint64_t{1} << flagIdx; }

bool ValidFlag(int flagIdx, int bits) {
    // The range is tested again after the assert, so a bad index still answers false if execution
    // goes on.
    BS_ASSERT(flagIdx >= 0 && flagIdx < bits);
    return flagIdx >= 0 && flagIdx < bits;
}

// With a scale of 10, 1.25 becomes 12.5, rounds to 13 and comes back as 1.3; -1.25 gives -1.3.
double RoundTo(double value, double scale) { return std::round(value * scale) / scale; }

} // namespace

std::string Utils::ToTimeFormat(int seconds) { return ToTimeFormat(static_cast<std::int64_t>(seconds)); }

std::string Utils::ToTimeFormat(std::int64_t seconds) {
    if (seconds < 1) return {};
    if (seconds < 60) return Printf("%" PRId64 "s", seconds);
    if (seconds < 3600) return Printf("%02" PRId64 "m %02" PRId64 "s", seconds / 60, seconds % 60);
    // 90060 seconds are 25 hours and 1 minute and give "1h 01m"; exactly one day gives "0h 00m".
    return Printf("%" PRId64 "h %02" PRId64 "m", seconds / 3600 % 24, seconds / 60 % 60);
}

std::string Utils::ToTimeFormatCompact(int seconds) {
    return ToTimeFormatCompact(static_cast<std::int64_t>(seconds));
}

std::string Utils::ToTimeFormatCompact(std::int64_t seconds) {
    if (seconds < 0) return {};
    // The hours appear only from one hour on: 3599 gives "59:59" and 3600 gives "1:00:00". Unlike
    // ToTimeFormat, zero has a text, "00:00".
    if (seconds < 3600) return Printf("%02" PRId64 ":%02" PRId64, seconds / 60, seconds % 60);
    return Printf("%" PRId64 ":%02" PRId64 ":%02" PRId64, seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string Utils::ToFormatString(int value) { return ToFormatString(static_cast<std::int64_t>(value)); }

std::string Utils::ToFormatString(std::int64_t value) {
    // The magnitude in unsigned arithmetic, so the most negative value has one too.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return Grouped(std::to_string(magnitude), value < 0);
}

std::string Utils::ToFormatString(double value) {
    // NaN and the infinities have no digits to group, so they are answered before the formatting.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Rounded before printing because "%.0f" alone takes ties to the even neighbour: 2.5 would
    // print as 2, while std::round gives 3.
    const double rounded = std::round(value);
    // -0.4 rounds to -0.0, which also equals 0.0, so it is written without a sign.
    if (rounded == 0.0) return "0";
    char digits[400]; // the largest double has 309 integer digits
    const int length = std::snprintf(digits, sizeof digits, "%.0f", std::fabs(rounded));
    return Grouped(std::string_view(digits, static_cast<std::size_t>(length)), rounded < 0);
}

std::string Utils::ToQuantityString(int value) { return "x" + ToFormatString(value); }
std::string Utils::ToQuantityString(std::int64_t value) { return "x" + ToFormatString(value); }
std::string Utils::ToQuantityString(double value) { return "x" + ToFormatString(value); }

std::string Utils::ToCountFormat(std::int64_t value, int digits) {
    std::string text = std::to_string(value);
    // Compared as int, so a zero or negative `digits` leaves the text as it is. 7 with three
    // digits becomes "007".
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    return text;
}

std::string Utils::GetRomanNumeralsForShipTier(int value) {
    switch (value) {
        case 0:
            return "I";
        case 1:
            return "II";
        case 2:
            return "III";
        case 3:
            return "IV";
        default:
            return {};
    }
}

int Utils::RaiseFlag(int value, int flagIdx) {
    if (!ValidFlag(flagIdx, 32)) return value;
    // The work is done on unsigned values so that bit 31, the sign bit, can be set like the
    // others.
    return static_cast<int>(static_cast<std::uint32_t>(value) | static_cast<std::uint32_t>(Bit(flagIdx)));
}

std::int64_t Utils::RaiseFlag(std::int64_t value, int flagIdx) {
    if (!ValidFlag(flagIdx, 64)) return value;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(value) | Bit(flagIdx));
}

int Utils::DownFlag(int value, int flagIdx) {
    if (!ValidFlag(flagIdx, 32)) return value;
    // Inverting the bit gives a mask that keeps the other bits: clearing bit 1 of 7 leaves 5.
    return static_cast<int>(static_cast<std::uint32_t>(value) & ~static_cast<std::uint32_t>(Bit(flagIdx)));
}

std::int64_t Utils::DownFlag(std::int64_t value, int flagIdx) {
    if (!ValidFlag(flagIdx, 64)) return value;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & ~Bit(flagIdx));
}

bool Utils::CheckFlag(int value, int flagIdx) {
    // ValidFlag comes first so that Bit is not evaluated for an index outside the range.
    return ValidFlag(flagIdx, 32) && (static_cast<std::uint32_t>(value) & Bit(flagIdx)) != 0;
}

bool Utils::CheckFlag(std::int64_t value, int flagIdx) {
    return ValidFlag(flagIdx, 64) && (static_cast<std::uint64_t>(value) & Bit(flagIdx)) != 0;
}

glm::vec2 Utils::Round(glm::vec2 value, int decimals) {
    // Two decimals give a scale of 100. A negative count rounds to the left of the point: 17 with
    // -1 gives 20.
    const double scale = std::pow(10.0, decimals);
    return {static_cast<float>(RoundTo(value.x, scale)), static_cast<float>(RoundTo(value.y, scale))};
}

glm::vec3 Utils::Round(glm::vec3 value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return {static_cast<float>(RoundTo(value.x, scale)), static_cast<float>(RoundTo(value.y, scale)),
            static_cast<float>(RoundTo(value.z, scale))};
}

float Utils::ClampAngle(float degrees, float min, float max) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one turn added or taken off
    // is enough. 270 becomes -90, and -180 becomes 180.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped > 180.0f) wrapped -= 360.0f;
    if (wrapped <= -180.0f) wrapped += 360.0f;
    // The clamp acts on the wrapped angle: 270 with limits -45 and 45 gives -45. If min is greater
    // than max, the answer is max.
    return std::fmin(std::fmax(wrapped, min), max);
}

void Utils::SetNameListProvider(NamesListProvider provider) {
    _namesListProvider = std::move(provider);
    // Both results of the old source are dropped, so a new one is tried even after an unusable
    // text.
    _namesList.reset();
    _namesListUnusable = false;
}

const Utils::NamesList* Utils::CurrentNamesList() {
    if (_namesList) return &*_namesList;
    if (_namesListUnusable) return nullptr;
    // An empty std::function throws when called, so no provider is treated like a missing asset.
    const std::string* text = _namesListProvider ? _namesListProvider() : nullptr;
    if (!text) {
        // Not remembered: the configuration may provide the asset later.
        eng::Log::Error("Names list asset is missing: no generated player names are available");
        return nullptr;
    }
    std::string error;
    _namesList = ParseNamesList(*text, error);
    if (!_namesList) {
        // Remembered so that the same bad text is not parsed and logged again on every name
        // request.
        _namesListUnusable = true;
        eng::Log::Error("Names list asset is unusable: " + error);
        return nullptr;
    }
    return &*_namesList;
}

std::string Utils::GetNameByRank(int rank) {
    const NamesList* list = CurrentNamesList();
    if (!list) return {};
    const int count = static_cast<int>(list->names.size());
    // The remainder has the sign of `rank`, so count is added and the remainder taken again. With
    // 5 names, rank 7 gives index 2 and rank -1 gives index 4.
    const int index = (rank % count + count) % count;
    return list->names[static_cast<std::size_t>(index)];
}

std::string Utils::GetRandomName() {
    const NamesList* list = CurrentNamesList();
    if (!list) return {};
    return list->names[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(list->names.size())))];
}

std::vector<std::string> Utils::GetRandomNames(int nbNames) {
    const NamesList* list = CurrentNamesList();
    if (!list) return {};
    if (nbNames > static_cast<int>(list->names.size())) {
        eng::Log::Error(kTooManyNames);
        throw std::invalid_argument(kTooManyNames);
    }
    // Picks come from a copy, so the shared list stays whole. Each picked entry is erased and
    // cannot be drawn again, but a name listed twice can appear twice.
    std::vector<std::string> remaining = list->names;
    std::vector<std::string> picked;
    picked.reserve(static_cast<std::size_t>(std::max(nbNames, 0)));
    for (int i = 0; i < nbNames; ++i) {
        const auto index =
            static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(remaining.size())));
        picked.push_back(std::move(remaining[index]));
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return picked;
}

bool Utils::IsInsideBound(const glm::vec3& point, const eng::Transform& box, const glm::vec3& center,
                          const glm::vec3& size) {
    const glm::vec3 d = box.InverseTransformPoint(point) - center;
    for (int i = 0; i < 3; ++i)
        if (!(-size[i] / 2 < d[i] && d[i] < size[i] / 2)) return false;
    return true;
}

bool Utils::IsInsideBound(const glm::vec3& point, const eng::BoxCollider& box) {
    return IsInsideBound(point, box.GetTransform(), box.center, box.size);
}

void Utils::SetLayer(eng::Transform& trans, std::string_view layerName) {
    const int layer = eng::Layers::NameToLayer(layerName);
    if (layer < 0) {
        eng::Log::Error("unknown layer '" + std::string(layerName) + "'");
        return;
    }
    trans.GetGameObject().SetLayer(layer);
}

void Utils::SetLayerRecursively(eng::Transform& trans, std::string_view layerName) {
    // Each object looks the name up anew, so an unknown layer name is logged once per object of
    // the tree.
    SetLayer(trans, layerName);
    for (int i = 0; i < trans.ChildCount(); ++i) SetLayerRecursively(*trans.GetChild(i), layerName);
}

void Utils::DestroyChildren(eng::Transform& parent) {
    // Counting down keeps the indices still to visit valid, whether or not Destroy detaches a
    // child at once.
    for (int i = parent.ChildCount() - 1; i >= 0; --i) eng::Destroy(parent.GetChild(i)->GetGameObject());
}

bool Utils::HasElementAtMousePos() {
    eng::EventSystem* events = eng::EventSystem::Current();
    if (!events) return false;
    eng::PointerEventData pointer(events);
    pointer.position = eng::Input::MousePosition();
    std::vector<eng::RaycastResult> hits;
    events->RaycastAll(pointer, hits);
    const int ignoreRaycast = eng::Layers::NameToLayer("Ignore Raycast");
    // Drops hits whose object no longer exists as well as those on the ignored layer; one hit left
    // is enough for true.
    std::erase_if(hits, [ignoreRaycast](const eng::RaycastResult& hit) {
        const eng::GameObject* object = hit.gameObject.Get();
        return !object || object->GetLayer() == ignoreRaycast;
    });
    return !hits.empty();
}

eng::Tween Utils::SnapTo(eng::ScrollRect& scroller, eng::RectTransform& child, float duration, float delay,
                         std::function<void()> onComplete) {
    eng::RectTransform* content = scroller.content.Get();
    // Without content there is nothing to move: the handle is null and `onComplete` is not run.
    if (!content) return {};
    const eng::Transform& view = scroller.GetTransform();
    const glm::vec2 c(view.InverseTransformPoint(content->GetTransform().GetPosition()));
    const glm::vec2 p(view.InverseTransformPoint(child.GetTransform().GetPosition()));
    glm::vec2 target = c;
    // With the content at x = 0 and the child at x = 300 in the view's space, the target is -300,
    // which shifts the content left by the child's distance.
    if (scroller.horizontal) target.x = c.x - p.x;
    if (scroller.vertical) target.y = c.y - p.y;
    if (duration > 0) {
        eng::Tween tween = eng::DoAnchorPos(*content, target, duration).SetDelay(delay);
        if (onComplete) tween.OnComplete(std::move(onComplete));
        return tween;
    }
    // Position and transform are brought up to date before `onComplete` runs, so the callback
    // comes after the move as it does with a tween.
    content->anchoredPosition = target;
    content->SyncTransform();
    if (onComplete) onComplete();
    return {};
}
