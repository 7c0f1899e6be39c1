/*
 * Reads the interface faces from font files, rasterises them at their baked sizes into one ImGui
 * atlas, and answers questions of text width, ascent and font choice from the result. The state
 * lives in one static Library. A query that needs the atlas or a face goes through Built(), whose
 * first call creates the atlas, runs LoadFace for each face and builds the texture. Override files
 * therefore have to be set before the first such query. A face's fonts keep the order of its
 * BakedSizes, so Pick can turn a size's index into a font.
 */
#include "engine/ui/FontLibrary.h"

#include <array>
#include <cfloat>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/ImGuiFonts.h"

namespace eng {
namespace {

// Below this pixel size glyphs are rasterised at twice the horizontal resolution, so text
// placed between pixels stays sharp; larger glyphs do not need it.
constexpr float kOversampleBelow = 30.0f;

// Latin-1 plus the punctuation and symbols interface texts use (dashes, quotes, bullet,
// ellipsis, arrows, star, check mark).
const ImWchar kTextRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x2193,
                               0x2605, 0x2605, 0x2713, 0x2713, 0};
// Titles get Latin-1 only, so an arrow or star in title text has no glyph of its own. Like
// kTextRanges, this is a zero-terminated list of first/last pairs that ImGui reads through the
// pointer until the atlas is built, so it has to be static.
const ImWchar kTitleRanges[] = {0x0020, 0x00FF, 0};

const char* const kRegularFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const char* const kBoldFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
const char* const kTitleFiles[] = {"/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
                                   "/usr/share/fonts/truetype/league-spartan/LeagueSpartan-Bold.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// Indexed in Library::faces by the FontFace value. Once LoadFace has passed data's address to the
// atlas, the vector must not be resized or refilled.
struct FaceState {
    std::filesystem::path overrideFile;
    std::filesystem::path source;
    std::vector<char> data;     // kept alive for the atlas, which does not own it
    std::vector<ImFont*> fonts; // one per baked size, ascending
};

struct Library {
    std::unique_ptr<ImFontAtlas> atlas;
    std::array<FaceState, FontLibrary::kFaceCount> faces;
    bool built = false;
};

// Constructed on first use, so SetFontFile can be called at any point of start-up.
Library& Lib() {
    static Library lib;
    return lib;
}

// Replaces whatever `out` held. An empty file counts as unreadable, so the caller moves on to its
// next candidate.
bool ReadFile(const std::filesystem::path& path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

std::vector<const char*> Candidates(FontFace face) {
    switch (face) {
        case FontFace::Regular:
            return {std::begin(kRegularFiles), std::end(kRegularFiles)};
        case FontFace::Bold:
            return {std::begin(kBoldFiles), std::end(kBoldFiles)};
        case FontFace::Title:
            return {std::begin(kTitleFiles), std::end(kTitleFiles)};
    }
    return {};
}

void LoadFace(Library& lib, FontFace face) {
    FaceState& state = lib.faces[static_cast<int>(face)];
    std::vector<std::filesystem::path> tried;
    // An override replaces the search list rather than heading it: if it cannot be read, the face
    // falls back to the built-in font, not to the system files.
    if (!state.overrideFile.empty())
        tried.push_back(state.overrideFile);
    else
        for (const char* file : Candidates(face)) tried.emplace_back(file);
    for (const std::filesystem::path& file : tried) {
        if (ReadFile(file, state.data)) {
            state.source = file;
            break;
        }
    }
    const ImWchar* ranges = face == FontFace::Title ? kTitleRanges : kTextRanges;
    for (float size : FontLibrary::BakedSizes(face)) {
        ImFontConfig config;
        config.SizePixels = size;
        // The comparison is strict: 16 and 22 are oversampled, 30 and up are not.
        config.OversampleH = size < kOversampleBelow ? 2 : 1;
        config.OversampleV = 1;
        // All sizes of a face share the one buffer in state.data. With ownership left to the
        // atlas, it would free memory that belongs to the vector.
        config.FontDataOwnedByAtlas = false;
        ImFont* font = nullptr;
        if (!state.data.empty())
            font = lib.atlas->AddFontFromMemoryTTF(state.data.data(), static_cast<int>(state.data.size()),
                                                   size, &config, ranges);
        // Reached with no font when no candidate was readable. The substitute is made at the same
        // size, so the face still has one entry per baked size.
        if (!font) {
            ImFontConfig fallback;
            fallback.SizePixels = size;
            font = lib.atlas->AddFontDefault(&fallback);
        }
        // Pushed once per size whatever happened above; Pick and the back() calls depend on this
        // list being as long as BakedSizes.
        state.fonts.push_back(font);
    }
    if (state.source.empty()) {
        std::string list;
        // Builds a quoted list, such as 'a.ttf', 'b.ttf', so the log names each path that was
        // tried.
        for (const auto& f : tried) list += (list.empty() ? "'" : ", '") + f.string() + "'";
        Log::Error("interface font: none of " + list + " could be read; using the built-in font");
    }
}

Library& Built() {
    Library& lib = Lib();
    if (lib.built) return lib;
    // Set before the work and not reset on failure, so loading runs once and later calls get the
    // same atlas even if Build() reported an error.
    lib.built = true;
    lib.atlas = std::make_unique<ImFontAtlas>();
    lib.atlas->TexDesiredWidth = 2048;
    // Lets the texture end at the height the glyphs need instead of rounding it up to a power of
    // two.
    lib.atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    for (int f = 0; f < FontLibrary::kFaceCount; ++f) LoadFace(lib, static_cast<FontFace>(f));
    if (!lib.atlas->Build()) Log::Error("interface font: the font atlas could not be built");
    return lib;
}

const FaceState& Face(FontFace face) { return Built().faces[static_cast<int>(face)]; }

} // namespace

void FontLibrary::SetFontFile(FontFace face, std::filesystem::path file) {
    Library& lib = Lib();
    BS_ASSERT(!lib.built);
    // Past this point the glyphs are already rasterised, so a late call changes nothing. An empty
    // path set earlier brings back the search list.
    if (lib.built) return;
    lib.faces[static_cast<int>(face)].overrideFile = std::move(file);
}

void FontLibrary::Load() { Built(); }

const std::filesystem::path& FontLibrary::SourceFile(FontFace face) { return Face(face).source; }

const std::vector<float>& FontLibrary::BakedSizes(FontFace face) {
    static const std::vector<float> regular = {16, 22, 30, 42, 58};
    static const std::vector<float> bold = {16, 22, 30, 42, 58, 80};
    static const std::vector<float> title = {30, 42, 58, 80, 110};
    switch (face) {
        case FontFace::Regular:
            return regular;
        case FontFace::Bold:
            return bold;
        case FontFace::Title:
            return title;
    }
    return regular;
}

glm::ivec2 FontLibrary::AtlasSize() {
    const ImFontAtlas& atlas = *Built().atlas;
    return {atlas.TexWidth, atlas.TexHeight};
}

float FontLibrary::TextWidth(FontFace face, float size, std::string_view text) {
    if (text.empty() || size <= 0) return 0;
    // The largest baked font measures: its advances carry the most precision.
    ImFont* font = Face(face).fonts.back();
    if (!font) return 0;
    // ImGui scales the advances by size / baked size: text 400 wide in the 80 pixel bold font
    // measures 100 at size 20. FLT_MAX and the 0 wrap width leave the line unlimited and
    // unwrapped.
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

// Every face is rasterised so that its ascent to descent spans the pixel size.
float FontLibrary::LineHeight(FontFace, float size) { return size; }

float FontLibrary::Ascent(FontFace face, float size) {
    const ImFont* font = Face(face).fonts.back();
    if (!font || font->FontSize <= 0) return size * 0.8f;
    // Scales the baked ascent linearly: 44 at a baked size of 58 becomes 22 at size 29. Without a
    // usable font, the line above assumes 0.8 of the size.
    return font->Ascent * size / font->FontSize;
}

namespace imgui_fonts {

ImFontAtlas& Atlas() { return *Built().atlas; }

ImFont* Pick(FontFace face, float pixelSize) {
    const FaceState& state = Face(face);
    const std::vector<float>& sizes = FontLibrary::BakedSizes(face);
    // Relies on the sizes being ascending. For Regular, 24 skips 16 and 22 and picks 30, while 60
    // is above them all and falls through to 58.
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] >= pixelSize) return state.fonts[i];
    return state.fonts.back();
}

} // namespace imgui_fonts
} // namespace eng
