/*
 * Builds the GLSL text of the renderer's scene, shadow-map and sky passes as plain strings; it
 * makes no GL calls and keeps no state. Each public method picks a stage body, and Compose puts
 * the dialect's header before it, then a define and the shared attribute block where they are
 * wanted. The out variables of a vertex body must match the in variables of the fragment body it
 * is linked with in name and type, so edit them as a pair.
 */
#include "engine/render/ShaderSources.h"

namespace eng {
namespace {

// Per-vertex and per-instance attribute locations; the renderer binds its buffers to them.
constexpr const char* kInstancedInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
)";

// Example for the normal: with an x scale of 2, scale2.x is 4, so the normal's x is divided by 4
// and multiplied by 2, giving the inverse scale of one half. The 1e-12 floor avoids dividing by
// zero on a flattened axis, and a zero-length result becomes straight up. Only the shadow lookup
// uses the point pushed along the normal; gl_Position keeps the true one.
constexpr const char* kSceneVertex = R"(
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vShadowCoord;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals go through the inverse transpose; for rotation times scale that is the
    // model matrix applied to the normal divided by the squared scale of each axis.
    vec3 scale2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    vec3 n = mat3(model) * (aNormal / max(scale2, vec3(1e-12)));
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0, 1.0, 0.0);
    vWorldPosition = world.xyz;
    vNormal = n;
    vColor = aColor * aTint;
    vUv = aUv;
    vShadowCoord = uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Shadow() gives 1 for lit and 0 for shadowed, and points outside the map count as lit. Strength
// fades it: 0.6 in full shadow leaves mix(1, 0, 0.6) = 0.4 of the diffuse light, while ambient and
// emission are untouched. uToLight must be of unit length, as it goes straight into the dot
// product. Fog comes last, so it covers emission too: with a range of 20 to 100, a distance of 60
// gives half fog. Alpha is not fogged.
constexpr const char* kSceneFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vShadowCoord;

uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform int uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uShadowMode;
uniform float uShadowStrength;
uniform float uShadowBias;
uniform vec2 uShadowTexel;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec2 uFogRange;
uniform vec3 uFogColor;

out vec4 fragColor;

float Shadow() {
    vec3 c = vShadowCoord.xyz / vShadowCoord.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float reference = c.z - uShadowBias;
    if (uShadowMode == 1) return texture(uShadowMap, vec3(c.xy, reference));
    // Four taps of the hardware's 2x2 comparison filter half a texel apart: a 3x3-texel
    // tent, smooth enough for soft edges and cheap enough for phones.
    vec2 h = 0.5 * uShadowTexel;
    return 0.25 * (texture(uShadowMap, vec3(c.xy + vec2(-h.x, -h.y), reference)) +
                   texture(uShadowMap, vec3(c.xy + vec2(h.x, -h.y), reference)) +
                   texture(uShadowMap, vec3(c.xy + vec2(-h.x, h.y), reference)) +
                   texture(uShadowMap, vec3(c.xy + vec2(h.x, h.y), reference)));
}

void main() {
    vec4 base = uBaseColor * vColor;
#ifdef ROUND_PARTICLE
    // Only this variant may discard: a shader that can discard a fragment has its depth
    // tested after it runs, so the opaque variant keeps the early depth test.
    vec2 d = vUv * 2.0 - 1.0;
    float r2 = dot(d, d);
    if (r2 > 1.0) discard;
    base.a *= 1.0 - smoothstep(0.55, 1.0, r2);
#endif
    vec3 color = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
        float diffuse = max(dot(n, uToLight), 0.0);
        float lightness = 1.0;
        if (uShadowMode > 0 && diffuse > 0.0) lightness = mix(1.0, Shadow(), uShadowStrength);
        color = base.rgb * (ambient + uLightColor * (diffuse * lightness));
    }
    color += uEmission;
    if (uFog == 1) {
        float f = clamp((distance(vWorldPosition, uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Places vertices with the same model matrix as kSceneVertex, so shadows line up with the objects;
// a change to one transform belongs in both.
constexpr const char* kDepthVertex = R"(
uniform mat4 uViewProjection;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// The empty body is enough: depth is written from the rasterised position, and no colour output is
// declared.
constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Needs a draw of three vertices and no attributes. With z equal to w the depth is exactly 1.0, so
// against a buffer cleared to 1.0 the depth test must accept equal values.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;

out vec3 vDirection;

void main() {
    // One triangle covering the screen: (-1,-1), (3,-1), (-1,3), on the far plane, so that
    // drawn after the opaque objects it fills only what they left empty.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // The view ray from the near to the far plane: linear across the screen for a
    // perspective or orthographic view, so it is interpolated and normalised per pixel.
    vec4 a = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Below the horizon the bottom colour is reached in full at dir.y = -0.25. The branch also keeps
// pow away from a negative base, for which GLSL leaves the result undefined.
constexpr const char* kSkyFragment = R"(
in vec3 vDirection;

uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;

out vec4 fragColor;

void main() {
    vec3 dir = normalize(vDirection);
    vec3 color = dir.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(dir.y, 0.7))
                              : mix(uSkyHorizon, uSkyBottom, min(-dir.y * 4.0, 1.0));
    fragColor = vec4(color, 1.0);
}
)";

// The order matters: #version must precede everything but blanks and comments, and a define must
// come before the #ifdef that tests it. Null `inputs` or `defines` are skipped; `body` must not be
// null.
std::string Compose(ShaderDialect dialect, const char* inputs, const char* body,
                    const char* defines = nullptr) {
    std::string source = ShaderSources::Header(dialect);
    if (defines) source += defines;
    if (inputs) source += inputs;
    source += body;
    return source;
}

} // namespace

// Decided at compile time by platform, not by asking the current context.
ShaderDialect ShaderSources::NativeDialect() {
#if defined(__ANDROID__)
    return ShaderDialect::Es300;
#else
    return ShaderDialect::Desktop330;
#endif
}

std::string ShaderSources::Header(ShaderDialect dialect) {
    // GLSL ES has no default precision for floats in fragment shaders, nor for sampler2DShadow in
    // either stage, so the shared bodies would not compile without these lines.
    if (dialect == ShaderDialect::Es300)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
               "sampler2DShadow;\n";
    return "#version 330 core\n";
}

std::string ShaderSources::SceneVertex(ShaderDialect d) { return Compose(d, kInstancedInputs, kSceneVertex); }
std::string ShaderSources::SceneFragment(ShaderDialect d) { return Compose(d, nullptr, kSceneFragment); }
// The define turns on the disc code: uv (0.5, 0.5) maps to the centre and keeps its alpha, a
// corner has r2 = 2 and is discarded, and alpha fades from r2 = 0.55 to 1.
std::string ShaderSources::RoundParticleFragment(ShaderDialect d) {
    return Compose(d, nullptr, kSceneFragment, "#define ROUND_PARTICLE 1\n");
}
// Shares the scene's attribute block, so the same buffer bindings serve both passes.
std::string ShaderSources::DepthVertex(ShaderDialect d) { return Compose(d, kInstancedInputs, kDepthVertex); }
std::string ShaderSources::DepthFragment(ShaderDialect d) { return Compose(d, nullptr, kDepthFragment); }
std::string ShaderSources::SkyVertex(ShaderDialect d) { return Compose(d, nullptr, kSkyVertex); }
std::string ShaderSources::SkyFragment(ShaderDialect d) { return Compose(d, nullptr, kSkyFragment); }

} // namespace eng
