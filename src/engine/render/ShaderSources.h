#pragma once
// The renderer's GLSL, written once in the subset shared by desktop GLSL 3.30 core and
// GLSL ES 3.00: only the header line (version and default precision) differs.
#include <string>

namespace eng {

enum class ShaderDialect {
    Desktop330, // "#version 330 core"
    Es300,      // "#version 300 es" with precision qualifiers
};

class ShaderSources {
public:
    // The dialect of the platform this is built for.
    static ShaderDialect NativeDialect();
    // The header line(s) of a shader in `dialect`.
    static std::string Header(ShaderDialect dialect);

    // Lit and unlit meshes and particles, instanced, with shadows and fog.
    static std::string SceneVertex(ShaderDialect dialect);
    static std::string SceneFragment(ShaderDialect dialect);
    // The scene's fragment shader cutting a particle's quad into a soft disc (for materials
    // with roundParticle; the scene's own never discards, so it keeps the early depth test).
    static std::string RoundParticleFragment(ShaderDialect dialect);
    // Depth only, for the shadow map.
    static std::string DepthVertex(ShaderDialect dialect);
    static std::string DepthFragment(ShaderDialect dialect);
    // A full-screen triangle on the far plane painting the sky gradient where nothing was drawn.
    static std::string SkyVertex(ShaderDialect dialect);
    static std::string SkyFragment(ShaderDialect dialect);
};

} // namespace eng
