// GlShaderSources: the renderer's GLSL ES 3.00 programs, written for this game. Lighting, fog
// and the water's facets are worked out per vertex, so fragments only fetch and write: that
// keeps a software rasteriser at full frame rate.
#pragma once

namespace engine::glsl {

// Meshes, ribbons, particles and text. A zero normal means unlit.
inline constexpr const char* kSurfaceVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec4 uTint;
uniform vec3 uLightDir;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, strength
out vec4 vColor;
out vec2 vUV;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vec4 c = aColor * uTint;
    if (dot(aNormal, aNormal) > 0.25) {
        vec3 n = normalize(uNormalMat * aNormal);
        c.rgb *= 0.56 + 0.44 * max(dot(n, uLightDir), 0.0);
        float d = distance(world.xyz, uCamPos);
        c.rgb = mix(c.rgb, uFogColor, clamp((d - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) * uFog.z);
    }
    vColor = c;
    vUV = aUV;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kTexturedFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    oColor = vColor * texture(uTex, vUV);
}
)";

inline constexpr const char* kColorFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

// The screen UI's layer blended over the picture: one texel per pixel (the layer is the
// viewport's size and drawn over all of it), premultiplied.
inline constexpr const char* kLayerVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
out vec2 vUV;
void main() {
    vUV = aPos * 0.5 + 0.5;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

inline constexpr const char* kLayerFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uLayer;
in vec2 vUV;
out vec4 oColor;
void main() {
    oColor = texture(uLayer, vUV);
}
)";

// One colour per triangle (its last vertex's): the sea's facets. Not interpolating it spares a
// software rasteriser work at every pixel.
inline constexpr const char* kFlatColorFragment = R"(#version 300 es
precision mediump float;
flat in vec4 vColor;
out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

// Geometry already in clip space with a colour per vertex: the sky's bands.
inline constexpr const char* kClipVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aColor;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPos, 1.0);
}
)";

// The sea: every vertex knows its triangle's three corners (its own in aPos, the others in
// aOther1 and aOther2), lifts all three by two crossing waves and shades the face, so each
// facet comes out one flat colour. Brighter toward the horizon, where a sea mirrors the sky.
inline constexpr const char* kWaterVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aOther1;
layout(location = 3) in vec4 aOther2;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uWave;  // height, 2*pi/length, phase (radians), unused
uniform vec4 uFresColor;
uniform vec3 uLightDir;
uniform vec3 uCamPos;
uniform vec3 uHorizon;
uniform vec3 uFog;
flat out vec4 vColor;
vec3 Lift(vec3 p) {
    vec4 w = uModel * vec4(p, 1.0);
    float a = w.x * uWave.y + uWave.z;
    float b = (w.z * 0.8 - w.x * 0.45) * uWave.y * 1.3 - uWave.z * 0.7;
    w.y += uWave.x * (0.6 * sin(a) + 0.4 * sin(b));
    return w.xyz;
}
void main() {
    vec3 a = Lift(aPos);
    vec3 b = Lift(aOther1);
    vec3 c = Lift(aOther2.xyz);
    vec3 n = normalize(cross(b - a, c - a));
    n *= sign(n.y + 1e-6);
    vec3 mid = (a + b + c) / 3.0;
    vec3 toEye = normalize(uCamPos - mid);
    float fres = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 4.0);
    float light = max(dot(n, uLightDir), 0.0);
    vec3 col = uFresColor.rgb * (0.75 + 0.5 * light);
    col = mix(col, uHorizon, fres * 0.35);
    float d = distance(mid, uCamPos);
    col = mix(col, uHorizon, clamp((d - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) * uFog.z * 0.6);
    vColor = vec4(col, 1.0);
    gl_Position = uViewProj * vec4(a, 1.0);
}
)";

// The screen UI: quads in viewport pixels. aShape is (kind, corner radius, half width, half
// height) with kinds as UiQuadKind: 0 colour, 1 texture, 2 tiled texture (uv in texels),
// 3 font coverage, 4 icon distance field, 5 icon coverage. aLocal is the pixel's place from
// the shape's centre, for rounded corners and the radial fill (aRadial, 1: whole).
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in float aRadial;
uniform vec2 uViewport;
out vec2 vUV;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
flat out float vRadial;
flat out vec4 vMask;  // what of the one texture a plain quad takes: none, all, or its alpha
void main() {
    vUV = aUV;
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    vRadial = aRadial;
    int kind = int(aShape.x + 0.5);
    vMask = kind == 0 ? vec4(0.0) : kind == 1 ? vec4(1.0) : vec4(0.0, 0.0, 0.0, 1.0);
    gl_Position = vec4(aPos / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A software rasteriser runs every branch of a shader for every pixel, so the quads that need
// neither rounded corners, nor a radial fill, nor tiling take programs of their own: a plain
// one with a single texture read (a fill, an image, a glyph or a soft icon, by vMask) and one
// for the icons' distance field. Each gives exactly what the full program gives such a quad.
inline constexpr const char* kUiPlainFragment = R"(#version 300 es
precision highp float;
in vec2 vUV;
in vec4 vColor;
flat in vec4 vMask;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    vec4 c = vColor * (texture(uTex, vUV) * vMask + (1.0 - vMask));
    if (c.a <= 0.002)
        discard;
    oColor = c;
}
)";

inline constexpr const char* kUiIconFragment = R"(#version 300 es
precision highp float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    vec4 c = vColor;
    float d = texture(uTex, vUV).a;
    float w = max(fwidth(d) * 0.7, 0.004);
    c.a *= smoothstep(0.5 - w, 0.5 + w, d);
    if (c.a <= 0.002)
        discard;
    oColor = c;
}
)";

// A fill with rounded corners (a button's plate), without the full program's other branches.
inline constexpr const char* kUiRoundedFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
out vec4 oColor;
void main() {
    vec4 c = vColor;
    float r = vShape.y;
    vec2 q = abs(vLocal) - vShape.zw + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
    if (c.a <= 0.002)
        discard;
    oColor = c;
}
)";

// Everything else: every kind, rounded corners and the radial fill.
inline constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUV;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
flat in float vRadial;
uniform sampler2D uImage;
uniform sampler2D uFont;
uniform sampler2D uIcons;
out vec4 oColor;
void main() {
    int kind = int(vShape.x + 0.5);
    vec4 c = vColor;
    if (kind == 1) {
        c *= texture(uImage, vUV);
    } else if (kind == 2) {
        vec2 uv = vUV / vec2(textureSize(uImage, 0));
        c *= textureGrad(uImage, fract(uv), dFdx(uv), dFdy(uv));
    } else if (kind == 3) {
        c.a *= texture(uFont, vUV).a;
    } else if (kind == 4) {
        float d = texture(uIcons, vUV).a;
        float w = max(fwidth(d) * 0.7, 0.004);
        c.a *= smoothstep(0.5 - w, 0.5 + w, d);
    } else if (kind == 5) {
        c.a *= texture(uIcons, vUV).a;
    }
    float r = vShape.y;
    if (r > 0.0) {
        vec2 q = abs(vLocal) - vShape.zw + vec2(r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (vRadial < 1.0) {
        // Clockwise from the top: 0 at twelve o'clock, 1 all the way round. The distance to
        // the nearer straight edge, along the arc in pixels, gives that edge a smooth step.
        float t = fract(atan(vLocal.x, vLocal.y) / 6.2831853 + 1.0);
        float turn = t <= vRadial ? min(t, vRadial - t) : -min(t - vRadial, 1.0 - t);
        c.a *= clamp(turn * 6.2831853 * length(vLocal) + 0.5, 0.0, 1.0);
    }
    if (c.a <= 0.002)
        discard;
    oColor = c;
}
)";

}  // namespace engine::glsl
