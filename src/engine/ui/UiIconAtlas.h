// UiIconAtlas: the built-in icons of the screen UI, drawn by this code alone. Each icon is a
// signed distance field in one square cell of an atlas made once at start, so a shader can
// draw it crisp at any size with a smooth edge; soft icons (glows, rays) hold plain coverage.
// Names are the contract with the layouts (Image "icon"); docs/ui-drawing.md lists them.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class UiIcon : uint8_t {
    None,
    Coin,
    MusicNote,
    Lock,
    SelectMark,
    Clock,
    Video,
    Camera,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    SettingsGear,
    BackArrow,
    SoundOn,
    SoundOff,
    Share,
    Home,
    Trophy,
    Leaderboard,
    Star,
    Play,
    Close,
    Check,
    Gift,
    Bell,
    Circle,
    Rays,
    Glow,
    LetterF,
    Bird,
    ChatBubble,
    Bag,
    Globe,
    Heart,
    Exit,
    Face,
    Flag,
    Pattern,
    Pole,
    Cube,
    BellOff,
    Count
};

class UiIconAtlas {
  public:
    static constexpr int kCell = 128;
    static constexpr int kColumns = 8;
    static constexpr int kRows = (static_cast<int>(UiIcon::Count) + kColumns - 1) / kColumns;
    static constexpr int kWidth = kCell * kColumns;
    static constexpr int kHeight = kCell * kRows;
    // How far, in cell pixels, the field reaches either side of an edge.
    static constexpr float kSpread = 10.0f;

    // The icon of a layout name ("coin", "sound off", ...); None for an unknown name.
    static UiIcon Find(std::string_view name);
    // Every name an icon answers to (several names may share a shape).
    static size_t NameCount();
    static std::string_view NameAt(size_t i);
    // Atlas coordinates of the icon's cell: (s0, t0) at its bottom left, (s1, t1) top right.
    static glm::vec4 CellUv(UiIcon icon);
    // Coverage instead of a distance field.
    static bool Soft(UiIcon icon);
    // Signed distance from p (cell space, -1..1 both ways, y up) to the icon's edge, in cell
    // space units; negative inside. Meaningful for icons that are not soft.
    static float Distance(UiIcon icon, glm::vec2 p);
    // What the atlas holds at p: 0.5 on an edge, more inside; a soft icon's coverage.
    static float Value(UiIcon icon, glm::vec2 p);

    // The whole atlas, RGBA (white, the field or coverage in alpha), rows from the top.
    static std::vector<unsigned char> Rasterize();
};

}  // namespace engine
