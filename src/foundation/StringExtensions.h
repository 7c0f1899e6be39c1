#pragma once
// Splitting of "prefix_content" names at their first underscore.
#include <string>
#include <string_view>

class StringExtensions {
public:
    // The text before the first underscore; empty when there is none.
    static std::string GetPrefix(std::string_view text);
    // The text after the first underscore; empty when there is none.
    static std::string GetContent(std::string_view text);
};
