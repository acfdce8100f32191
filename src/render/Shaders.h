/*
 * Holds the GLSL text of four shader pairs: lit scene, silhouette, depth from the light, and 2D
 * UI. The scene, silhouette and depth pairs read the instance matrix from the same locations, 2 to
 * 5, so one instance layout serves them all. Shadows tie two pairs together: the depth pair has to
 * fill the map first, and the scene pair then looks it up through u_lightViewProj, which must be
 * the same matrix in both or the shadows land in the wrong place. Scene and UI write colours
 * already multiplied by alpha, so blending must not multiply by it again.
 */
#pragma once
// GLSL of the renderer, written once for GLSL 3.30 core and GLSL ES 3.00 (the first line
// is added per context).

namespace render::shaders {

// The scene's shaders come in two variants: with SHADOWS defined they look the fragment up
// in the shadow map (one hardware-compared, linearly filtered tap); without it the shadow
// code is not there at all, which is what a weak GPU wants when shadows are off.
inline constexpr const char* kSceneVs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_m0;
layout(location = 3) in vec4 i_m1;
layout(location = 4) in vec4 i_m2;
layout(location = 5) in vec4 i_m3;
layout(location = 6) in vec4 i_color;
uniform mat4 u_viewProj;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_sky;
uniform vec3 u_ground;
#ifdef SHADOWS
uniform mat4 u_lightViewProj;
out vec3 v_sun;    // the part of the sunlight that the shadow takes away (0 facing away)
out vec3 v_light;  // where in the shadow map, the depth already biased
#endif
// Lit per vertex: our shapes are flat-faced or small, so per pixel would look the same
// and cost a weak GPU (or the CPU of a software renderer) much more.
out vec3 v_base;  // colour times the sky light and the sunlight that reaches into shadows
out float v_alpha;
void main() {
    mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
    vec4 wp = m * vec4(a_pos, 1.0);
    // Cofactor matrix: the normal transform that survives flattened (zero-size) axes.
    vec3 c0 = i_m0.xyz, c1 = i_m1.xyz, c2 = i_m2.xyz;
    mat3 cof = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    vec3 n = cof * a_normal;
    float len = length(n);
    n = len > 1e-12 ? n / len : vec3(0.0, 1.0, 0.0);
    float ndl = max(dot(n, u_lightDir), 0.0);
    vec3 c = i_color.rgb * i_color.a;  // premultiplied
    vec3 ambient = c * mix(u_ground, u_sky, n.y * 0.5 + 0.5);
    vec3 direct = c * u_lightColor * ndl;
    v_alpha = i_color.a;
#ifdef SHADOWS
    // A quarter of the sunlight still reaches into a shadow.
    v_base = ambient + direct * 0.25;
    v_sun = direct * 0.75;
    // Faces at a slant to the sun need more bias against acne; the bias is linear in ndl,
    // so working it out here is the same as per pixel.
    vec4 lp = u_lightViewProj * wp;
    v_light = vec3(lp.xy * 0.5 + 0.5, lp.z * 0.5 + 0.5 - (0.0015 + 0.004 * (1.0 - ndl)));
#else
    v_base = ambient + direct;
#endif
    gl_Position = u_viewProj * wp;
}
)";

// The tap gives the share of light that gets through, so the result runs from v_base in full
// shadow to v_base + v_sun in full light. With a direct term of 0.8, that is ambient + 0.2 up to
// ambient + 0.8. The min keeps a point behind the map's far end at depth 1.0, the furthest the map
// can hold.
inline constexpr const char* kSceneFs = R"(
precision highp float;
in vec3 v_base;
in float v_alpha;
#ifdef SHADOWS
precision highp sampler2DShadow;
in vec3 v_sun;
in vec3 v_light;
uniform sampler2DShadow u_shadow;
#endif
out vec4 o_color;
void main() {
    vec3 c = v_base;
#ifdef SHADOWS
    // The map covers what the camera sees (the renderer fits it so), so no bounds test;
    // where no sunlight falls (faces turned from the sun, black ones) there is nothing for
    // a shadow to take away, so no lookup.
    if (v_sun.r + v_sun.g + v_sun.b > 0.0)
        c += v_sun * textureLod(u_shadow, vec3(v_light.xy, min(v_light.z, 1.0)), 0.0);
#endif
    o_color = vec4(c, v_alpha);
}
)";

// Silhouettes: the shape's outline in one flat colour, pulled `u_pull` (clip depth) toward
// the camera, so that a character's own parts never count as standing in front of it.
inline constexpr const char* kSilhouetteVs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 2) in vec4 i_m0;
layout(location = 3) in vec4 i_m1;
layout(location = 4) in vec4 i_m2;
layout(location = 5) in vec4 i_m3;
uniform mat4 u_viewProj;
uniform float u_pull;
void main() {
    gl_Position = u_viewProj * (mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0));
    gl_Position.z -= u_pull * gl_Position.w;
}
)";

// Writes u_color as it was set; unlike the scene and UI shaders it does not multiply by alpha, so
// that is up to whoever sets the uniform.
inline constexpr const char* kSilhouetteFs = R"(
precision mediump float;
uniform vec4 u_color;
out vec4 o_color;
void main() { o_color = u_color; }
)";

// Takes positions through the instance matrix just as kSceneVs does, so both agree on where a
// surface lies. Normal and colour (locations 1 and 6) are left out, since neither changes depth.
inline constexpr const char* kDepthVs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 2) in vec4 i_m0;
layout(location = 3) in vec4 i_m1;
layout(location = 4) in vec4 i_m2;
layout(location = 5) in vec4 i_m3;
uniform mat4 u_lightViewProj;
void main() {
    gl_Position = u_lightViewProj * (mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0));
}
)";

// The fixed pipeline writes the depth by itself, so there is no colour output and nothing to
// compute.
inline constexpr const char* kDepthFs = R"(
precision mediump float;
void main() {}
)";

// Takes a_pos.xy in pixels from the top left with y down, and a_pos.z as a finished clip depth. On
// a 1280 x 720 screen, pixel (640, 180) becomes (0, 0.5). As w is 1, depth and the other values
// run linearly across a triangle.
inline constexpr const char* kUiVs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_color2;
layout(location = 4) in vec4 a_p;
layout(location = 5) in vec4 a_q;
layout(location = 6) in vec4 a_r;
uniform vec2 u_screen;
out vec2 v_local;
out vec4 v_color;
out vec4 v_color2;
out vec4 v_p;
out vec4 v_q;
out float v_dir;
void main() {
    v_local = a_local;
    v_color = a_color;
    v_color2 = a_color2;
    v_p = a_p;
    v_q = a_q;
    v_dir = a_r.x;
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, a_pos.z, 1.0);
}
)";

// One program draws letters and shapes, chosen by v_q.x, so both can share a draw call. A letter's
// fill starts at distance 0.5 in the atlas; its rim starts at v_p.x, so a lower value gives a
// wider rim. A shape is a rounded box with half size v_p.xy, radius v_p.z and border v_p.w, and
// dist is negative inside: for half size (50, 20) and radius 10 it is 0 at (50, 0) and -20 at the
// centre. v_q.y is the share of a turn shown; a full one skips the angle test, so no seam appears.
inline constexpr const char* kUiFs = R"(
precision highp float;
in vec2 v_local;
in vec4 v_color;
in vec4 v_color2;
in vec4 v_p;
in vec4 v_q;
in float v_dir;
uniform sampler2D u_atlas;
out vec4 o_color;
vec4 premul(vec4 c) { return vec4(c.rgb * c.a, c.a); }
void main() {
    if (v_q.x > 0.5) {
        float d = texture(u_atlas, v_local).r;
        float aa = max(fwidth(d) * 0.7, 0.002);
        float fill = smoothstep(0.5 - aa, 0.5 + aa, d);
        float edge = smoothstep(v_p.x - aa, v_p.x + aa, d);
        vec4 f = premul(v_color) * fill;
        o_color = f + premul(v_color2) * edge * (1.0 - f.a);
        return;
    }
    vec2 h = v_p.xy;
    float r = v_p.z;
    vec2 q = abs(v_local) - (h - vec2(r));
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float aa = max(fwidth(dist) * 0.5, 0.35) + v_q.w;
    float cover = 1.0 - smoothstep(-aa, aa, dist);
    if (v_q.y < 0.9999) {
        // Clockwise from 12 o'clock in layout space (y grows downwards), from the start angle.
        float a = (atan(v_local.x, -v_local.y) - v_q.z) * v_dir;
        a = mod(a, 6.2831853);
        cover *= step(a / 6.2831853, v_q.y);
    }
    vec4 c = premul(v_color);
    if (v_p.w > 0.0) {
        float border = smoothstep(-v_p.w - aa, -v_p.w + aa, dist);
        c = mix(c, premul(v_color2), border);
    }
    o_color = c * cover;
}
)";

}  // namespace render::shaders
