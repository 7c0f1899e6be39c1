#pragma once
// The ImGui side of FontLibrary, for the toolkit's drawing code only (this header brings in
// imgui.h, which nothing outside src/engine/ui includes).
#include <imgui.h>

#include "engine/ui/FontLibrary.h"

namespace eng::imgui_fonts {

// The process's font atlas, built on the CPU.
ImFontAtlas& Atlas();
// The baked font of `face` best suited to drawing at `pixelSize`: the smallest baked size
// at or above it, else the largest.
ImFont* Pick(FontFace face, float pixelSize);

} // namespace eng::imgui_fonts
