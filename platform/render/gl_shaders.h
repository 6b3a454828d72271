// Shader bodies without their #version line, which the backend puts first: "330 core" on
// desktops, "300 es" with precision lines on phones. Written to the common subset of both.
#pragma once

namespace platform::gl_shaders {

// Holds the GLSL for three programs: meshes, the sky, and the quads that the screen layers also go
// through. The link to the C++ side is by number and by name: attribute locations must match the
// backend's attribute calls, and uniform names the strings it looks up. A uniform that doesn't
// match is ignored without an error.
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
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
flat out vec4 vTint;
flat out vec4 vLightmapST;
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iModel) * aNormal;
    vUV = aUV;
    vColor = aColor;
    vTint = iColor;
    vLightmapST = iLightmapST;
    gl_Position = uViewProj * world;
}
)";

// A lightmap replaces the live lights, and an unlit mesh keeps light at 1. A point light fades
// with the square of what is left of its range: at distance 5 with range 10, fall is 0.5 and the
// light counts for a quarter. Fog from 10 to 30 is half mixed in at distance 20 from the eye and
// leaves alpha alone.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
flat in vec4 vTint;
flat in vec4 vLightmapST;
uniform sampler2D uTex;
uniform sampler2D uLightmap;
uniform vec3 uModes;          // x: textured, y: lit, z: lightmapped
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;       // colour x intensity
uniform vec4 uPointPos[4];    // xyz position, w range
uniform vec4 uPointColor[4];  // colour x intensity
uniform int uPointCount;
uniform vec3 uEye;
uniform vec3 uFog;            // start, end, on
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = vTint * vColor;
    if (uModes.x > 0.5) base *= texture(uTex, vUV);
    vec3 light = vec3(1.0);
    if (uModes.z > 0.5) {
        light = texture(uLightmap, vUV * vLightmapST.xy + vLightmapST.zw).rgb;
    } else if (uModes.y > 0.5) {
        vec3 n = normalize(vNormal);
        light = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);
        for (int i = 0; i < 4; ++i) {
            if (i >= uPointCount) break;
            vec3 d = uPointPos[i].xyz - vWorld;
            float dist = length(d);
            float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
            light += uPointColor[i].rgb * fall * fall * max(dot(n, d / max(dist, 0.0001)), 0.0);
        }
    }
    vec3 c = base.rgb * light;
    if (uFog.z > 0.5) c = mix(c, uFogColor, clamp((length(vWorld - uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0));
    fragColor = vec4(c, base.a);
}
)";

// One triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole view, so no vertex
// buffer is needed.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.999, 1.0);
}
)";

// Colours depend only on the ray's height. Above the horizon, the power makes the change quick at
// first: at 0.1 the mix is already about 0.25 towards the top. Below it, the bottom colour is
// reached in full at -0.25.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;   // scaled by the half-width at depth 1
uniform vec3 uUp;      // scaled by the half-height at depth 1
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    vec3 ray = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
    vec3 c = ray.y >= 0.0 ? mix(uHorizon, uTop, pow(ray.y, 0.6)) : mix(uHorizon, uBottom, min(1.0, -ray.y * 4.0));
    fragColor = vec4(c, 1.0);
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
