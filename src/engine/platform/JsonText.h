#pragma once
// JSON text with member order kept and every floating-point number written at single
// precision in its shortest round-trip form with ".0" on integral values (1 as 1.0, 0 as
// 0.0): compactly for stored documents, or laid out for files people edit.
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class JsonText {
public:
    // `value` as compact text. Floating-point numbers are taken as floats; invalid UTF-8 in
    // strings is replaced by U+FFFD.
    static std::string DumpCompact(const nlohmann::ordered_json& value);
    // `value` laid out for people, numbers formatted as in DumpCompact: an object or array
    // whose members are all scalars stays on one line when it fits in 100 columns; anything
    // else puts one member per line, indented by `indent` spaces per level. No final newline.
    static std::string DumpPretty(const nlohmann::ordered_json& value, int indent = 2);
    // The shortest digits that read back to `value`, fixed-point for magnitudes from 1e-5
    // up to 1e15 and exponent form outside, with ".0" added when the text would read as an
    // integer. A non-finite value (which JSON cannot hold) is written 0.0, with a warning.
    static std::string FormatFloat(float value);
};

} // namespace eng
