// MakeIcon: draws Quillbop's application icon, a bright cube resting on a pillar under a
// sunset gradient, into a square PNG. Drawn here from plain shapes so the icon is our own.
// The maskable form (for phones' home screens, which cut icons to their own shapes) fills the
// whole square and keeps the cube and pillar top inside the central circle of 80 % that
// survives every mask.
//   qb_make_icon OUT.png [SIZE] [maskable]
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

struct Vec {
    float x, y;
};
struct Color {
    float r, g, b, a;
};

// Inside a convex polygon given in either winding.
bool Inside(const Vec* p, int n, float x, float y) {
    bool pos = false, neg = false;
    for (int i = 0; i < n; ++i) {
        const Vec a = p[i], b = p[(i + 1) % n];
        const float c = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        pos = pos || c > 0.0f;
        neg = neg || c < 0.0f;
    }
    return !(pos && neg);
}

Color Over(Color dst, Color src) {
    const float a = src.a + dst.a * (1.0f - src.a);
    if (a <= 0.0f)
        return {0, 0, 0, 0};
    auto mix = [&](float d, float s) { return (s * src.a + d * dst.a * (1.0f - src.a)) / a; };
    return {mix(dst.r, src.r), mix(dst.g, src.g), mix(dst.b, src.b), a};
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The share of the maskable icon's side that the picture is drawn in.
constexpr float kMaskableScale = 0.8f;

// One sample of the picture in a unit square (0,0 top left).
Color Sample(float u, float v, bool maskable) {
    // A sky that runs from deep teal to a warm pale bottom: a rounded square, or the whole
    // square for the maskable form.
    if (!maskable) {
        const float r = 0.18f;
        const float dx = std::max(std::abs(u - 0.5f) - (0.5f - r), 0.0f);
        const float dy = std::max(std::abs(v - 0.5f) - (0.5f - r), 0.0f);
        if (dx * dx + dy * dy > r * r)
            return {0, 0, 0, 0};
    }
    Color c = Lerp({0.05f, 0.42f, 0.5f, 1}, {1.0f, 0.86f, 0.72f, 1}, std::pow(v, 1.3f));
    if (maskable) {
        u = 0.5f + (u - 0.5f) / kMaskableScale;
        v = 0.5f + (v - 0.5f) / kMaskableScale;
    }

    // The pillar under the cube.
    const float s = 0.2f, k = 0.866f;
    const Vec top{0.5f, 0.56f};
    const Vec pillarFront[4] = {{top.x - s * k * 1.2f, top.y + s * 0.6f},
                                {top.x, top.y + s * 1.2f},
                                {top.x, 1.2f},
                                {top.x - s * k * 1.2f, 1.2f}};
    const Vec pillarSide[4] = {{top.x, top.y + s * 1.2f},
                               {top.x + s * k * 1.2f, top.y + s * 0.6f},
                               {top.x + s * k * 1.2f, 1.2f},
                               {top.x, 1.2f}};
    const Vec pillarTop[4] = {{top.x, top.y},
                              {top.x + s * k * 1.2f, top.y + s * 0.6f},
                              {top.x, top.y + s * 1.2f},
                              {top.x - s * k * 1.2f, top.y + s * 0.6f}};
    if (Inside(pillarTop, 4, u, v))
        c = {1.0f, 0.42f, 0.55f, 1};
    if (Inside(pillarFront, 4, u, v))
        c = {0.86f, 0.22f, 0.4f, 1};
    if (Inside(pillarSide, 4, u, v))
        c = {0.7f, 0.14f, 0.33f, 1};

    // A soft shadow on the pillar top, then the cube, lifted a little as if mid-hop.
    const float sx = (u - top.x) / (s * k * 1.1f), sy = (v - (top.y + s * 0.6f)) / (s * 0.55f);
    const float shadow = 1.0f - std::min(1.0f, std::sqrt(sx * sx + sy * sy));
    if (shadow > 0.0f && Inside(pillarTop, 4, u, v))
        c = Over(c, {0, 0, 0, 0.35f * shadow});
    const Vec o{0.5f, 0.2f};
    const Vec cubeTop[4] = {
        {o.x, o.y}, {o.x + s * k, o.y + s * 0.5f}, {o.x, o.y + s}, {o.x - s * k, o.y + s * 0.5f}};
    const Vec cubeLeft[4] = {{o.x - s * k, o.y + s * 0.5f},
                             {o.x, o.y + s},
                             {o.x, o.y + s * 2.0f},
                             {o.x - s * k, o.y + s * 1.5f}};
    const Vec cubeRight[4] = {{o.x, o.y + s},
                              {o.x + s * k, o.y + s * 0.5f},
                              {o.x + s * k, o.y + s * 1.5f},
                              {o.x, o.y + s * 2.0f}};
    if (Inside(cubeTop, 4, u, v))
        c = {1.0f, 1.0f, 1.0f, 1};
    if (Inside(cubeLeft, 4, u, v))
        c = {0.93f, 0.93f, 0.9f, 1};
    if (Inside(cubeRight, 4, u, v))
        c = {0.78f, 0.79f, 0.8f, 1};
    // Two dark eyes on the cube's left face.
    for (float ex : {0.36f, 0.64f}) {
        const float cx = o.x - s * k * (1.0f - ex), cy = o.y + s * (1.05f + 0.5f * ex);
        const float ddx = (u - cx) / 0.018f, ddy = (v - cy) / 0.03f;
        if (ddx * ddx + ddy * ddy < 1.0f)
            c = {0.1f, 0.1f, 0.14f, 1};
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [SIZE] [maskable]\n", argv[0]);
        return 2;
    }
    const int size = argc > 2 ? std::max(16, std::atoi(argv[2])) : 256;
    const bool maskable = argc > 3 && std::string_view(argv[3]) == "maskable";
    constexpr int kSub = 4;  // samples per pixel side, for smooth edges
    std::vector<unsigned char> rgba(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Color sum{0, 0, 0, 0};
            for (int j = 0; j < kSub; ++j) {
                for (int i = 0; i < kSub; ++i) {
                    const Color c = Sample((x + (i + 0.5f) / kSub) / size,
                                           (y + (j + 0.5f) / kSub) / size, maskable);
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            }
            unsigned char* px = &rgba[static_cast<size_t>((y * size + x) * 4)];
            const float a = sum.a / (kSub * kSub);
            const float inv = sum.a > 0.0f ? 1.0f / sum.a : 0.0f;
            px[0] = static_cast<unsigned char>(std::clamp(sum.r * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
            px[1] = static_cast<unsigned char>(std::clamp(sum.g * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
            px[2] = static_cast<unsigned char>(std::clamp(sum.b * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
            px[3] = static_cast<unsigned char>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    if (!stbi_write_png(argv[1], size, size, 4, rgba.data(), size * 4)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
