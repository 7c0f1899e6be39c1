/*
 * Writes JSON text with its own number format, in a compact or an indented layout. Both layouts
 * walk the value recursively and append to one string, sending keys through Key and other values
 * through Scalar, which leaves floating-point numbers to FormatFloat. The pretty layout first
 * tries each container on one line and breaks it up only if that fails.
 */
#include "engine/platform/JsonText.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"

namespace eng {
namespace {

using Json = nlohmann::ordered_json;

constexpr size_t kPrettyWidth = 100;

// Dumping the key as a JSON string adds the quotes and escapes. The replace handler matters
// because dump would otherwise throw on invalid UTF-8.
std::string Key(const std::string& key) {
    return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Scalar(const Json& value) {
    // Narrowing to float first gives the short form: a stored 0.1 comes out as 0.1, without the
    // extra digits a float widened to double would show. Integers skip this and keep their plain
    // form.
    if (value.is_number_float()) return JsonText::FormatFloat(static_cast<float>(value.get<double>()));
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool IsContainer(const Json& value) { return value.is_object() || value.is_array(); }

// The one-line form of a container of scalars ("[1, 2]", {"a": 1}); empty when a member is
// itself a container.
std::string InlineForm(const Json& value) {
    std::string out(1, value.is_object() ? '{' : '[');
    bool first = true;
    for (const auto& item : value.items()) {
        if (IsContainer(item.value())) return {};
        if (!first) out += ", ";
        first = false;
        if (value.is_object()) out += Key(item.key()) + ": ";
        out += Scalar(item.value());
    }
    out += value.is_object() ? '}' : ']';
    return out;
}

// Appends `value` at the current end of `out`; the caller has already written the indentation and
// key. `prefixWidth` is the width of that key with its colon and space, 0 for array elements and
// the root.
void AppendPretty(std::string& out, const Json& value, int indent, int depth, size_t prefixWidth) {
    if (!IsContainer(value)) {
        out += Scalar(value);
        return;
    }
    if (value.empty()) {
        out += value.is_object() ? "{}" : "[]";
        return;
    }
    const size_t column = static_cast<size_t>(indent * depth) + prefixWidth;
    // The extra 1 leaves room for a comma after the value. With indent 2, depth 1 and the key "a",
    // the prefix takes 5, the column is 7, and a line of up to 92 fits. Widths are counted in
    // bytes, so non-ASCII text reaches the limit sooner.
    if (std::string line = InlineForm(value); !line.empty() && column + line.size() + 1 <= kPrettyWidth) {
        out += line;
        return;
    }
    const std::string inner(static_cast<size_t>(indent * (depth + 1)), ' ');
    out += value.is_object() ? "{\n" : "[\n";
    bool first = true;
    for (const auto& item : value.items()) {
        if (!first) out += ",\n";
        first = false;
        out += inner;
        size_t prefix = 0;
        if (value.is_object()) {
            const std::string key = Key(item.key()) + ": ";
            out += key;
            prefix = key.size();
        }
        AppendPretty(out, item.value(), indent, depth + 1, prefix);
    }
    // The closing bracket lines up with the line that opened the container, one level left of its
    // members.
    out += "\n" + std::string(static_cast<size_t>(indent * depth), ' ') + (value.is_object() ? '}' : ']');
}

void AppendCompact(std::string& out, const Json& value) {
    if (!IsContainer(value)) {
        out += Scalar(value);
        return;
    }
    out += value.is_object() ? '{' : '[';
    bool first = true;
    for (const auto& item : value.items()) {
        if (!first) out += ',';
        first = false;
        if (value.is_object()) out += Key(item.key()) + ':';
        AppendCompact(out, item.value());
    }
    out += value.is_object() ? '}' : ']';
}

} // namespace

std::string JsonText::DumpCompact(const nlohmann::ordered_json& value) {
    std::string out;
    AppendCompact(out, value);
    return out;
}

std::string JsonText::DumpPretty(const nlohmann::ordered_json& value, int indent) {
    std::string out;
    AppendPretty(out, value, indent, 0, 0);
    return out;
}

// Takes the shortest scientific form apart into sign, digits and exponent, then places the decimal
// point itself. Always returns text with a point or an exponent, so a reader sees a floating-point
// number.
std::string JsonText::FormatFloat(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("JSON cannot hold the number " + std::to_string(value) + "; written as 0.0");
        return "0.0";
    }
    // The shortest round-trip digits, as d.ddde±x.
    char buffer[64];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string_view scientific(buffer, static_cast<size_t>(end - buffer));
    const size_t e = scientific.find('e');
    const bool negative = scientific[0] == '-';
    std::string digits;
    // Drops the sign and point: "-1.2345e+03" leaves "12345".
    for (char c : scientific.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    int exponent = 0;
    // from_chars accepts a minus but no plus, so a plus is stepped over.
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1), end, exponent);

    std::string text;
    // The reference runtime writes these magnitudes in fixed-point form, others with an exponent.
    if (value == 0.0f || (exponent >= -5 && exponent < 15)) {
        if (negative) text += '-';
        // The integral part has exponent + 1 digits. For 100, digits "1" and exponent 2 are padded
        // to "100"; for 1234.5, digits "12345" and exponent 3 split into "1234.5".
        if (exponent >= 0) {
            const size_t integral = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= integral) {
                text += digits + std::string(integral - digits.size(), '0');
            } else {
                text += digits.substr(0, integral) + "." + digits.substr(integral);
            }
        } else {
            // For 0.00025, digits "25" and exponent -4 give three zeros after the point, then 25.
            text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        }
    } else {
        text.assign(scientific);
    }
    // Whole numbers from the padded branch have no point yet: "100" becomes "100.0". Zero passes
    // here too, and negative zero keeps its sign as "-0.0".
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

} // namespace eng
