// Shader bodies without their #version line, which the backend puts first: "330 core" on
// desktops, "300 es" with precision lines on phones. Written to the common subset of both.
//
// The mesh shader is built in variants, one per look, by the defines the backend puts after the
// version line: TEXTURED, LIGHTMAPPED, LIT (ambient and sun), POINT_LIGHTS (0 to 4) and FOG. A
// rasteriser pays for both sides of a branch on a uniform (phones' GPUs and a software one run
// them under a mask), so every look runs only the code it needs.
//
// Faces are flat (one normal and one colour per triangle), so what depends on them alone is
// worked out per vertex and handed on unblended (`flat`, from the triangle's last vertex): the
// sun's light is exact that way. Fog follows distance, which is smooth: it is worked out per
// vertex and blended, and the clamp is left to each pixel, so a face crossing the fog's start
// carries no crease. Point lights fall off within a face and stay per pixel.
#pragma once

namespace platform::gl_shaders {

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
// Per instance: its pose (locations 4 to 7), colour and lightmap scale and offset.
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iLightmapST;
uniform mat4 uViewProj;
flat out vec4 vBase;  // tint x vertex colour, times the light when it is all per face
#ifdef TEXTURED
out vec2 vUV;
#endif
#ifdef LIGHTMAPPED
out vec2 vLightmapUV;
#endif
#ifdef LIT
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;  // colour x intensity
#endif
#if POINT_LIGHTS > 0
flat out vec3 vLight;   // ambient + sun, the point lights are added per pixel
flat out vec3 vNormal;
out vec3 vWorld;
#endif
#ifdef FOG
uniform vec3 uEye;
uniform vec2 uFog;      // start, 1 / (end - start)
out float vFog;         // unclamped: the pixel clamps
#endif
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    vec4 base = iColor * aColor;
#ifdef LIT
    vec3 n = normalize(mat3(iModel) * aNormal);
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);
#if POINT_LIGHTS > 0
    vLight = light;
    vNormal = n;
    vWorld = world.xyz;
#else
    base.rgb *= light;
#endif
#endif
    vBase = base;
#ifdef TEXTURED
    vUV = aUV;
#endif
#ifdef LIGHTMAPPED
    vLightmapUV = aUV * iLightmapST.xy + iLightmapST.zw;
#endif
#ifdef FOG
    vFog = (length(world.xyz - uEye) - uFog.x) * uFog.y;
#endif
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
flat in vec4 vBase;
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTex;
#endif
#ifdef LIGHTMAPPED
in vec2 vLightmapUV;
uniform sampler2D uLightmap;
#endif
#if POINT_LIGHTS > 0
flat in vec3 vLight;
flat in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uPointPos[POINT_LIGHTS];    // xyz position, w range
uniform vec4 uPointColor[POINT_LIGHTS];  // colour x intensity
#endif
#ifdef FOG
in float vFog;
uniform vec3 uFogColor;
#endif
out vec4 fragColor;
void main() {
    vec4 c = vBase;
#ifdef TEXTURED
    c *= texture(uTex, vUV);
#endif
#ifdef LIGHTMAPPED
    c.rgb *= texture(uLightmap, vLightmapUV).rgb;
#endif
#if POINT_LIGHTS > 0
    vec3 light = vLight;
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i].rgb * fall * fall * max(dot(vNormal, d / max(dist, 0.0001)), 0.0);
    }
    c.rgb *= light;
#endif
#ifdef FOG
    c.rgb = mix(c.rgb, uFogColor, clamp(vFog, 0.0, 1.0));
#endif
    fragColor = c;
}
)";

// The sky: a dome of rings round the eye, its gradient worked out at the rings' vertices
// (dense near the horizon, where it turns fastest) and blended between them, so a pixel only
// takes its colour. Drawn on the far plane after the opaque meshes, so covered pixels are
// never shaded.
inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aDir;  // a point of the unit sphere
uniform mat4 uTurnProj;             // projection x the view's turn, without its move
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec3 vColor;
void main() {
    float y = aDir.y;
    vColor = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uBottom, min(1.0, -y * 4.0));
    gl_Position = (uTurnProj * vec4(aDir, 1.0)).xyww;
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// The screen layers supply only x and y, and GL fills the missing z with 0.
inline constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The texture is always sampled, so plain quads rely on the white pixel. Pixels too faint to see
// are dropped: 1/255 is about 0.0039 and goes, 2/255 stays.
inline constexpr const char* kQuadFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUV) * vColor;
    if (c.a < 0.004) discard;
    fragColor = c;
}
)";

}  // namespace platform::gl_shaders
