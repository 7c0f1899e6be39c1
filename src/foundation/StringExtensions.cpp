/*
 * Both halves are cut at the same first underscore, which belongs to neither: "a_b_c" gives the
 * prefix "a" and the content "b_c".
 */
#include "foundation/StringExtensions.h"

std::string StringExtensions::GetPrefix(std::string_view text) {
    const std::size_t underscore = text.find('_');
    if (underscore == std::string_view::npos) return {};
    return std::string(text.substr(0, underscore));
}

std::string StringExtensions::GetContent(std::string_view text) {
    const std::size_t underscore = text.find('_');
    if (underscore == std::string_view::npos) return {};
    return std::string(text.substr(underscore + 1));
}
