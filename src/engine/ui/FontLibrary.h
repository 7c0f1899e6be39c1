#pragma once
// The interface's fonts: three faces read from TrueType/OpenType files at run time and
// rasterised on the CPU into one atlas at a few pixel sizes each (no GPU needed, so text is
// measured the same way headless). Drawing picks the baked size nearest above the wanted
// one and scales it; measuring is exact at any size, since advances scale linearly.
//
// Faces and where they come from (first file that exists):
//   Regular  DejaVu Sans (fonts-dejavu-core)
//   Bold     DejaVu Sans Bold
//   Title    League Spartan Bold (fonts-league-spartan), else DejaVu Sans Bold
// When no file of a face can be read, an error is logged and ImGui's small built-in font
// stands in, so measuring and drawing keep working.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

enum class FontFace { Regular = 0, Bold = 1, Title = 2 };

class FontLibrary {
public:
    static constexpr int kFaceCount = 3;

    // Uses `file` for `face` instead of the search list (a bundled font on Android). Only
    // before the atlas is built.
    static void SetFontFile(FontFace face, std::filesystem::path file);
    // Builds the atlas if it is not built yet. Every other call does this on first use.
    static void Load();
    // The file a face was read from; empty when the built-in font stands in.
    static const std::filesystem::path& SourceFile(FontFace face);
    // Pixel sizes baked for a face, ascending: body text stops at a medium size, titles start
    // at one, which keeps the atlas small.
    static const std::vector<float>& BakedSizes(FontFace face);
    // Width and height in pixels of the atlas texture.
    static glm::ivec2 AtlasSize();

    // Width of one line of `text` (no markup, no line breaks) at font size `size`.
    static float TextWidth(FontFace face, float size, std::string_view text);
    // Distance between two baselines at font size `size`.
    static float LineHeight(FontFace face, float size);
    // Distance from the top of a line to its baseline at font size `size`.
    static float Ascent(FontFace face, float size);
};

} // namespace eng
