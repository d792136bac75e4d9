// The game's own screens as the UI pass would draw them: every icon they name exists, all text
// stays on the canvas, and no label runs into another object's label or icon, at home, in play
// and in the shop. Glyph widths are a plain stand-in for the real font's (0.6 of the size).
// Then every screen in each of its states, filled with the longest data a player can bring
// (long imported names and scores, the most coins, German texts), measured with the game's
// own font: each label stays in the picture and in its own rectangle, nothing overlaps, text
// a player reads is drawn at least 33 canvas units tall (11 CSS pixels on a 360-pixel-wide
// phone) and every button takes a touch over at least 132 units (44 CSS pixels) both ways.
// In German, no label a player sees on any of these screens still reads English.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/common.hpp>

#include "LayoutFont.h"
#include "engine/input/PointerTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFontMetrics.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/gameservices/sqlite/SqliteGameServices.h"
#include "platform/services/RatePrompt.h"
#include "progression/ZuUICharacterBuyConfirmPanel.h"
#include "progression/ZuUICharacterItemBtn.h"
#include "progression/ZuUICharacterScrollView.h"
#include "progression/ZuUICharacterTab.h"
#include "progression/ZuUICharacterUnlockSharePanel.h"
#include "services/ads/ZuADInterstitialManager.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "services/gameservices/ZuGameServiceManager.h"
#include "support/GameHarness.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUINaviBestScoreContainer.h"
#include "ui/ZuUINaviCoinContainer.h"
#include "ui/ZuUINaviContainer.h"
#include "ui/ZuUINaviRankContainer.h"
#include "ui/ZuUIResultContinueContainer.h"
#include "ui/ZuUIResultCurrScoreContainer.h"
#include "ui/ZuUIResultGIFShareContainerBtn.h"
#include "ui/ZuUIResultLeaderboardContainer.h"
#include "ui/ZuUIResultPanel.h"
#include "ui/ZuUISuddenRewardAdPanel.h"

namespace {

struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
    void Add(const engine::UiQuad& q) {
        min = glm::min(min, q.min);
        max = glm::max(max, q.max);
    }
    bool Overlaps(const Box& o, float slack) const {
        return min.x + slack < o.max.x && o.min.x + slack < max.x && min.y + slack < o.max.y &&
               o.min.y + slack < max.y;
    }
};

engine::UiFontMetrics PlainFont() {
    engine::UiFontMetrics f;
    f.pixelHeight = 100.0f;
    f.ascent = 76.0f;
    f.descent = 24.0f;
    f.lineHeight = 116.0f;
    for (auto& g : f.glyphs)
        g = {60.0f, 4.0f, -72.0f, 56.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    f.glyphs[0] = {35.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    return f;
}

void CheckScreen(GameHarness& game, const char* screen) {
    SCOPED_TRACE(screen);
    const engine::GameObject* canvas = nullptr;
    for (size_t i = 0; i < game.engine().sceneRoot().childCount(); ++i) {
        const engine::GameObject& o = game.engine().sceneRoot().child(i);
        if (o.GetComponent<engine::Canvas>())
            canvas = &o;
    }
    ASSERT_NE(canvas, nullptr);
    const engine::UiFontMetrics font = PlainFont();
    engine::UiDrawList list;
    list.SetFont(&font);
    list.AddCanvas(*canvas, 1080, 1920);
    EXPECT_EQ(list.stats().unknownIcons, 0);

    std::map<const engine::GameObject*, Box> text, icons;
    for (const engine::UiQuad& q : list.quads()) {
        if (q.kind == engine::UiQuadKind::Glyph) {
            text[q.source].Add(q);
            EXPECT_GE(q.min.x, 0.0f) << q.source->Path();
            EXPECT_LE(q.max.x, 1080.0f) << q.source->Path();
        } else if (q.kind == engine::UiQuadKind::Icon) {
            icons[q.source].Add(q);
        }
    }
    ASSERT_FALSE(text.empty());
    for (const auto& [a, box] : text) {
        for (const auto& [b, other] : text) {
            if (a < b) {
                EXPECT_FALSE(box.Overlaps(other, 2.0f)) << a->Path() << " / " << b->Path();
            }
        }
        for (const auto& [b, icon] : icons) {
            // The music credit's icon is placed by the home panel from its own estimate of
            // the title's width, which this stand-in font does not share.
            if (a->name() == "BGM Title" && b->name() == "BGM Icon")
                continue;
            EXPECT_FALSE(box.Overlaps(icon, 2.0f)) << a->Path() << " / " << b->Path();
        }
    }
}

TEST(ScreenLayoutDrawTest, LabelsAndIconsKeepClearOfEachOther) {
    GameHarness::Options o;
    o.script = "3.0 tap Play Btn\n6.0 call StartPlayDeadBeginState\n";
    GameHarness game(o);
    ASSERT_TRUE(game.RunUntil(ZuGameState::Home));
    ASSERT_TRUE(game.RunSeconds(1.6));  // the splash and the home panel's fade are over
    CheckScreen(game, "home");
    ASSERT_TRUE(game.RunUntil(ZuGameState::Play));
    ASSERT_TRUE(game.RunSeconds(0.5));
    CheckScreen(game, "play");
}

TEST(ScreenLayoutDrawTest, TheShopKeepsClearOfTheNavigationBar) {
    GameHarness::Options o;
    o.script = "3.0 tap Shop Btn\n";
    GameHarness game(o);
    ASSERT_TRUE(game.RunUntil(ZuGameState::Home));
    ASSERT_TRUE(game.RunSeconds(2.8));
    CheckScreen(game, "shop");
}

// ---- Screens filled with the longest data, in the game's own font ----

constexpr float kMinTextUnits = 33.0f;    // 11 CSS px at 1080 units over 360 px
constexpr float kMinTouchUnits = 132.0f;  // 44 CSS px

const engine::GameObject* UiCanvas(GameHarness& game) {
    for (size_t i = 0; i < game.engine().sceneRoot().childCount(); ++i) {
        const engine::GameObject& o = game.engine().sceneRoot().child(i);
        if (o.GetComponent<engine::Canvas>())
            return &o;
    }
    return nullptr;
}

// Relative luminance of an sRGB colour and the contrast ratio of two of them, as the web's
// accessibility guidelines measure them (1 to 21).
float Luminance(const glm::vec3& c) {
    auto lin = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(const glm::vec3& a, const glm::vec3& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// What the guidelines ask of bold text; all of the game's text is bold and shadowed.
constexpr float kMinTextContrast = 3.0f;
// Under less cover than this, a label stands on the world and its shadow carries it.
constexpr float kPlateCover = 0.7f;

bool IsAncestor(const engine::GameObject* a, const engine::GameObject* b) {
    for (const engine::GameObject* o = b ? b->parent() : nullptr; o; o = o->parent())
        if (o == a)
            return true;
    return false;
}

bool Visible(const engine::GameObject& o) {
    return o.activeInHierarchy() && !o.isDestroyed();
}

struct Viewport {
    const char* name;
    int width, height;
};

// The whole game built for a phone's screen, as it would be on the device.
GameHarness::Options BuiltFor(const Viewport& screen) {
    return GameHarness::ForScreen(screen.width, screen.height);
}

bool IsWordChar(char c) {
    // Bytes beyond ASCII belong to letters such as "ä" in UTF-8.
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) != 0 || u >= 0x80;
}

// The words of two letters or more in a text (letters only, lower case).
std::set<std::string> WordsOf(const std::string& text) {
    std::set<std::string> words;
    std::string w;
    auto flush = [&] {
        size_t letters = 0;
        for (char ch : w)
            letters += std::isdigit(static_cast<unsigned char>(ch)) ? 0 : 1;
        if (letters >= 2)
            words.insert(w);
        w.clear();
    };
    for (char ch : text) {
        if (IsWordChar(ch))
            w += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        else
            flush();
    }
    flush();
    return words;
}

// Pieces of a text a label may show on their own: split at {placeholders} and commas.
std::vector<std::string> PiecesOf(const std::string& text) {
    std::vector<std::string> pieces;
    std::string piece;
    auto flush = [&] {
        const size_t a = piece.find_first_not_of(' ');
        const size_t b = piece.find_last_not_of(' ');
        if (a != std::string::npos)
            pieces.push_back(piece.substr(a, b - a + 1));
        piece.clear();
    };
    bool inPlaceholder = false;
    for (char ch : text) {
        if (ch == '{') {
            flush();
            inPlaceholder = true;
        } else if (ch == '}') {
            inPlaceholder = false;
        } else if (!inPlaceholder && ch == ',') {
            flush();
        } else if (!inPlaceholder) {
            piece += ch;
        }
    }
    flush();
    return pieces;
}

// What English looks like on these screens: the pieces of the localization table's English
// texts and of the texts written into the layouts that hold a word German never uses.
std::vector<std::string> EnglishOnlyPieces() {
    std::vector<std::string> english;
    std::set<std::string> germanWords;
    const std::string assets = QB_TEST_ASSETS_DIR;
    for (const auto& entry : std::filesystem::directory_iterator(assets + "/localization")) {
        std::ifstream in(entry.path());
        const auto file = nlohmann::json::parse(in);
        for (const auto& term : file["terms"].items()) {
            for (const auto& text : term.value().items()) {
                if (!text.value().is_string())
                    continue;
                const std::string t = text.value().get<std::string>();
                if (text.key() == "en")
                    english.push_back(t);
                else if (text.key() == "de")
                    for (const std::string& w : WordsOf(t))
                        germanWords.insert(w);
            }
        }
    }
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        for (const auto& c : node.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "TextLabel" && c.contains("text"))
                english.push_back(c["text"].get<std::string>());
        for (const auto& child : node.value("children", nlohmann::json::array()))
            walk(child);
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets + "/Prefabs")) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        walk(nlohmann::json::parse(in));
    }
    std::set<std::string> pieces;
    for (const std::string& text : english)
        for (const std::string& piece : PiecesOf(text))
            for (const std::string& w : WordsOf(piece))
                if (germanWords.count(w) == 0)
                    pieces.insert(piece);
    return {pieces.begin(), pieces.end()};
}

// The English piece that `text` shows as a whole (at word boundaries, case as written), or
// an empty string.
std::string EnglishIn(const std::string& text, const std::vector<std::string>& englishOnly) {
    for (const std::string& piece : englishOnly) {
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
            const size_t end = at + piece.size();
            const bool startsWord = at == 0 || !IsWordChar(text[at - 1]) || !IsWordChar(piece[0]);
            const bool endsWord =
                end == text.size() || !IsWordChar(text[end]) || !IsWordChar(piece.back());
            if (startsWord && endsWord)
                return piece;
        }
    }
    return {};
}

// A grid of choices under a row of tabs is no wider than the row, on every screen shape: the
// tabs head the grid, and a grid sticking out past them reads as a misplaced piece.
void CheckGridsUnderTabs(const engine::UiDrawList& list) {
    std::set<const engine::GameObject*> drawn;
    for (const engine::UiQuad& q : list.quads())
        drawn.insert(q.source);
    float tabsMin = 1e9f, tabsMax = -1e9f;
    std::vector<const engine::GameObject*> grids;
    for (const engine::GameObject* o : drawn) {
        if (o->GetComponent<ZuUICharacterTab>()) {
            const engine::UIRect r = engine::RectTransform::CanvasRect(*o);
            tabsMin = std::min(tabsMin, r.min.x);
            tabsMax = std::max(tabsMax, r.max.x);
        }
        // A grid draws nothing itself: it is seen through its cells.
        for (const engine::GameObject* a = o; a; a = a->parent())
            if (a->GetComponent<engine::GridLayout>() &&
                std::find(grids.begin(), grids.end(), a) == grids.end())
                grids.push_back(a);
    }
    if (tabsMin > tabsMax)
        return;
    for (const engine::GameObject* g : grids) {
        const engine::UIRect r = engine::RectTransform::CanvasRect(*g);
        EXPECT_TRUE(r.min.x >= tabsMin - 0.5f && r.max.x <= tabsMax + 0.5f)
            << g->Path() << " [" << r.min.x << ".." << r.max.x << "] is wider than its tabs ["
            << tabsMin << ".." << tabsMax << "]";
    }
}

// Checks one screen as drawn into `vp`; `what` names it in failures. With `englishOnly`, the
// screen is in another language and no label in view may show one of those pieces.
void CheckReadable(GameHarness& game, const engine::UiFontMetrics& font, const Viewport& vp,
                   const std::string& what, const std::vector<std::string>* englishOnly = nullptr) {
    SCOPED_TRACE(what + " at " + vp.name);
    const engine::GameObject* canvas = UiCanvas(game);
    ASSERT_NE(canvas, nullptr);
    engine::UiDrawList list;
    list.SetFont(&font);
    list.textShadow = false;  // the shadow is decoration; the letters are what must fit
    list.AddCanvas(*canvas, vp.width, vp.height);
    EXPECT_EQ(list.stats().unknownIcons, 0);
    CheckGridsUnderTabs(list);
    const float s = list.scale();
    const glm::vec2 pictureMin = list.offset();
    const glm::vec2 pictureMax = pictureMin + engine::Canvas::Fit(vp.width, vp.height).size * s;

    // What a later, nearly opaque fill across the whole picture covers (a screen in front of
    // the others) is not seen, so it cannot be misread.
    size_t firstSeen = 0;
    for (size_t i = 0; i < list.quads().size(); ++i) {
        const engine::UiQuad& q = list.quads()[i];
        if (q.kind == engine::UiQuadKind::Solid && q.color.a >= 0.85f &&
            q.min.x <= pictureMin.x + 0.5f && q.min.y <= pictureMin.y + 0.5f &&
            q.max.x >= pictureMax.x - 0.5f && q.max.y >= pictureMax.y - 0.5f)
            firstSeen = i + 1;
    }
    std::map<const engine::GameObject*, Box> text, icons;
    std::map<const engine::GameObject*, float> drawnSize;
    for (size_t i = firstSeen; i < list.quads().size(); ++i) {
        const engine::UiQuad& q = list.quads()[i];
        if (q.kind == engine::UiQuadKind::Glyph) {
            text[q.source].Add(q);
            // The glyph's index sits in its atlas coordinates (LayoutFont): its drawn height
            // over its baked height gives the size the label was drawn at.
            const int index = static_cast<int>(std::min(q.uvMin.x, q.uvMax.x) + 0.25f);
            const engine::UiGlyph& g = font.glyphs[static_cast<size_t>(index)];
            if (g.y1 - g.y0 > 4.0f) {
                const float units = (q.max.y - q.min.y) / (g.y1 - g.y0) * font.pixelHeight / s;
                float& d = drawnSize[q.source];
                d = d == 0.0f ? units : std::min(d, units);
            }
        } else if (q.kind == engine::UiQuadKind::Icon) {
            icons[q.source].Add(q);
        }
    }
    ASSERT_FALSE(text.empty());
    // A label in the UI's white or black on a plate contrasts with it: the plain fills drawn
    // before its first letter under its middle, laid over the brightest and the darkest sky,
    // against its own colour. (Coloured marks, such as the rank change, speak by their hue.)
    std::map<const engine::GameObject*, size_t> firstGlyph;
    for (size_t i = firstSeen; i < list.quads().size(); ++i)
        if (list.quads()[i].kind == engine::UiQuadKind::Glyph)
            firstGlyph.emplace(list.quads()[i].source, i);
    for (const auto& [label, at] : firstGlyph) {
        const Box& box = text[label];
        const glm::vec2 mid = (box.min + box.max) * 0.5f;
        const glm::vec4 ink = list.quads()[at].color;
        if (std::max({ink.r, ink.g, ink.b}) - std::min({ink.r, ink.g, ink.b}) > 0.1f)
            continue;
        float minContrast = 21.0f, uncovered = 1.0f;
        for (const glm::vec3 sky : {glm::vec3(1.0f), glm::vec3(0.0f)}) {
            glm::vec3 ground = sky;
            uncovered = 1.0f;
            // From the fill that hides everything behind it, which the label stands on.
            for (size_t i = firstSeen > 0 ? firstSeen - 1 : 0; i < at; ++i) {
                const engine::UiQuad& q = list.quads()[i];
                if (q.kind != engine::UiQuadKind::Solid || q.rotation != 0.0f || mid.x < q.min.x ||
                    mid.x > q.max.x || mid.y < q.min.y || mid.y > q.max.y)
                    continue;
                ground = glm::mix(ground, glm::vec3(q.color), q.color.a);
                uncovered *= 1.0f - q.color.a;
            }
            const glm::vec3 letters = glm::mix(ground, glm::vec3(ink), ink.a);
            minContrast = std::min(minContrast, Contrast(letters, ground));
        }
        if (1.0f - uncovered >= kPlateCover) {
            EXPECT_GE(minContrast, kMinTextContrast)
                << label->Path() << " \"" << label->GetComponent<engine::TextLabel>()->text()
                << "\" is faint against its plate";
        }
    }
    for (const auto& [label, box] : text) {
        const std::string path = label->Path();
        const auto* tl = label->GetComponent<engine::TextLabel>();
        const std::string shown = tl ? tl->text() : std::string();
        if (englishOnly) {
            const std::string english = EnglishIn(shown, *englishOnly);
            EXPECT_TRUE(english.empty())
                << path << " \"" << shown << "\" reads English (\"" << english << "\")";
        }
        EXPECT_GE(box.min.x, pictureMin.x - 0.5f) << path << " \"" << shown << "\"";
        EXPECT_LE(box.max.x, pictureMax.x + 0.5f) << path << " \"" << shown << "\"";
        EXPECT_GE(box.min.y, pictureMin.y - 0.5f) << path << " \"" << shown << "\"";
        EXPECT_LE(box.max.y, pictureMax.y + 0.5f) << path << " \"" << shown << "\"";
        // Inside its own rectangle, with a little room for a letter's overhang.
        const engine::UIRect r = engine::RectTransform::CanvasRect(*label);
        // Drawn pieces are cut at the picture's edges and at masks, so a label cut there shows
        // only by its rectangle: that must lie in the picture, and across inside every mask
        // above it (a list may hide rows above and below, never a column's end).
        const glm::vec2 canvasSize = (pictureMax - pictureMin) / s;
        bool masked = false;
        for (const engine::GameObject* o = label->parent(); o; o = o->parent()) {
            if (!o->GetComponent<engine::RectMask>())
                continue;
            masked = true;
            const engine::UIRect m = engine::RectTransform::CanvasRect(*o);
            EXPECT_TRUE(r.min.x >= m.min.x - 0.5f && r.max.x <= m.max.x + 0.5f)
                << path << " \"" << shown << "\" is cut by " << o->Path();
        }
        EXPECT_TRUE(r.min.x >= -0.5f && r.max.x <= canvasSize.x + 0.5f &&
                    (masked || (r.min.y >= -0.5f && r.max.y <= canvasSize.y + 0.5f)))
            << path << " \"" << shown << "\" is cut by the picture's edge";
        const glm::vec2 rmin = pictureMin + r.min * s, rmax = pictureMin + r.max * s;
        const float slack = 3.0f * s;
        EXPECT_TRUE(box.min.x >= rmin.x - slack && box.max.x <= rmax.x + slack &&
                    box.min.y >= rmin.y - slack && box.max.y <= rmax.y + slack)
            << path << " \"" << shown << "\" spills out of its rectangle";
        if (auto it = drawnSize.find(label); it != drawnSize.end()) {
            EXPECT_GE(it->second, kMinTextUnits - 0.5f)
                << path << " \"" << shown << "\" is drawn too small to read";
        }
        for (const auto& [other, otherBox] : text) {
            if (label < other) {
                EXPECT_FALSE(box.Overlaps(otherBox, 2.0f * s)) << path << " / " << other->Path();
            }
        }
        for (const auto& [icon, iconBox] : icons)
            EXPECT_FALSE(box.Overlaps(iconBox, 2.0f * s))
                << path << " \"" << shown << "\" [" << box.min.x / s << ".." << box.max.x / s
                << "] / " << icon->Path() << " [" << iconBox.min.x / s << ".." << iconBox.max.x / s
                << "]";
    }
    for (const auto& [a, boxA] : icons)
        for (const auto& [b, boxB] : icons)
            if (a < b && !IsAncestor(a, b) && !IsAncestor(b, a)) {
                EXPECT_FALSE(boxA.Overlaps(boxB, 2.0f * s)) << a->Path() << " / " << b->Path();
            }

    // Every button a finger can reach on this screen takes it over 44 CSS pixels both ways.
    std::set<const engine::GameObject*> seen;
    for (size_t i = firstSeen; i < list.quads().size(); ++i)
        seen.insert(list.quads()[i].source);
    std::vector<std::pair<const engine::GameObject*, engine::UIRect>> buttons;
    std::vector<const engine::GameObject*> stack{canvas};
    while (!stack.empty()) {
        const engine::GameObject* o = stack.back();
        stack.pop_back();
        if (!Visible(*o))
            continue;
        for (size_t i = 0; i < o->childCount(); ++i)
            stack.push_back(&o->child(i));
        bool target = false;
        for (size_t k = 0; k < o->componentCount(); ++k)
            target |= o->component(k).enabled() &&
                      dynamic_cast<const engine::PointerTarget*>(&o->component(k)) != nullptr;
        const auto* img = o->GetComponent<engine::Image>();
        if (!target || !img || !img->enabled() || !img->raycastTarget)
            continue;
        const engine::UIRect r = engine::RectTransform::CanvasRect(*o);
        // Full-screen touch areas and those the picture does not show are not buttons.
        if (r.size().x >= engine::Canvas::Fit(vp.width, vp.height).size.x - 1.0f ||
            r.size().x <= 1.0f)
            continue;
        EXPECT_GE(std::min(r.size().x, r.size().y), kMinTouchUnits - 0.5f)
            << o->Path() << " is too small to hit (" << r.size().x << " x " << r.size().y << ")";
        if (seen.count(o) == 0)
            continue;
        // Where a list's window hides part of a button, that part takes no touch.
        engine::UIRect hit = r;
        for (const engine::GameObject* a = o->parent(); a; a = a->parent()) {
            if (a->GetComponent<engine::RectMask>()) {
                const engine::UIRect m = engine::RectTransform::CanvasRect(*a);
                hit.min = glm::max(hit.min, m.min);
                hit.max = glm::min(hit.max, m.max);
            }
        }
        if (hit.min.x < hit.max.x && hit.min.y < hit.max.y)
            buttons.emplace_back(o, hit);
    }
    // Two buttons in view never share ground a finger could land on.
    for (size_t i = 0; i < buttons.size(); ++i) {
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const auto& [a, ra] = buttons[i];
            const auto& [b, rb] = buttons[j];
            if (IsAncestor(a, b) || IsAncestor(b, a))
                continue;
            const glm::vec2 lo = glm::max(ra.min, rb.min), hi = glm::min(ra.max, rb.max);
            EXPECT_FALSE(hi.x - lo.x > 1.0f && hi.y - lo.y > 1.0f)
                << a->Path() << " and " << b->Path() << " overlap where a finger lands";
        }
    }
}

// A finger's tap at the object's centre through the event system.
void TapAt(GameHarness& game, const std::string& path) {
    engine::GameObject* o = nullptr;
    game.engine().ForEachObject([&](engine::GameObject& g) {
        const std::string p = g.Path();
        if (Visible(g) && p.size() >= path.size() &&
            p.compare(p.size() - path.size(), path.size(), path) == 0)
            o = &g;
    });
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(game.TapCentre(*o));
}

std::string LongName(char c) {
    return std::string(64, c);
}

struct ScreenCase {
    const char* language;
    Viewport screen;
};

struct LongestData : ::testing::TestWithParam<ScreenCase> {};

TEST_P(LongestData, EveryScreenReadsWithTheLongestData) {
    const auto font = layout_test::LoadLayoutFont(layout_test::DefaultFontPath());
    if (!font)
        GTEST_SKIP() << "the game's font is not installed";
    const ScreenCase& c = GetParam();
    GameHarness::Options o = BuiltFor(c.screen);
    o.language = c.language;
    GameHarness game(o);
    ASSERT_TRUE(game.RunUntil(ZuGameState::Home));
    ASSERT_TRUE(game.RunSeconds(1.6));
    ZuDataManager& data = *ZuDataManager::Instance;
    auto mostCoins = [&data] {
        const int add = 999999 - data.GetCurrCoin();
        data.AddCoin(add);
        ZuUINaviCoinContainer::Instance->SetCoinCount(data.GetCurrCoin(), add);
    };
    mostCoins();
    data.SetBestScore(9999999);
    if (ZuUINaviContainer::Instance) {
        ZuUINaviContainer::Instance->bestScoreContainer->UpdateScore(false);
        ZuUINaviContainer::Instance->rankContainer->SetRank(1);
        ZuUINaviContainer::Instance->rankContainer->SetRank(999998);
    }
    ASSERT_TRUE(game.RunSeconds(4.0));  // the coin count-up and the floating gain are over
    const std::vector<std::string> englishOnly =
        std::string(c.language) == "en" ? std::vector<std::string>() : EnglishOnlyPieces();
    auto check = [&](const std::string& what) {
        CheckReadable(game, *font, c.screen, what, englishOnly.empty() ? nullptr : &englishOnly);
    };
    auto back = [&] {
        ZuGameManager::Instance->BackNavigation();
        ASSERT_TRUE(game.RunSeconds(1.0));
    };
    check("home");

    // The service's own screens, with the longest names and scores beside the player's.
    auto* services = dynamic_cast<platform::SqliteGameServices*>(
        ZuGameManager::Instance->platform().gameServices);
    ASSERT_NE(services, nullptr);
    std::string importError;
    const engine::DateTime now = game.engine().clock().Now();
    ASSERT_TRUE(
        services->Import({{"quillbop.score", "p:w", LongName('W'), INT64_MAX, now, 1},
                          {"quillbop.score", "p:m", "Bob Builder " + LongName('M').substr(12),
                           1234567890123LL, now, 2}},
                         &importError))
        << importError;
    ZuGameServiceManager::Instance->ShowLeaderboardScore();
    ASSERT_TRUE(game.RunSeconds(1.0));
    check("game services leaderboard");
    TapAt(game, "Game Services Leaderboard/Close Btn");
    ZuGameServiceManager::Instance->ShowAchievements();
    ASSERT_TRUE(game.RunSeconds(1.0));
    check("game services achievements");
    TapAt(game, "Game Services Achievements/Close Btn");
    ASSERT_TRUE(game.RunSeconds(4.0));  // past the screen block the achievements button leaves

    ZuGameManager::Instance->platform().ratePrompt->ShowNow(now);
    ASSERT_TRUE(game.RunSeconds(0.5));
    check("rate prompt");
    TapAt(game, "Rate Prompt/Remind Btn");
    ASSERT_TRUE(game.RunSeconds(0.5));

    ZuADInterstitialManager::Instance->ShowAd();
    ASSERT_TRUE(game.RunSeconds(5.0));  // past the delay before it may be closed
    check("interstitial");
    TapAt(game, "Ad Interstitial/Ad Close Btn");
    ASSERT_TRUE(game.RunSeconds(1.0));

    TapAt(game, "Settings Btn");
    ASSERT_TRUE(game.RunSeconds(1.0));
    check("settings");
    back();

    TapAt(game, "Navigation Bar/Coin Container/Shop Btn");
    ASSERT_TRUE(game.RunSeconds(1.0));
    check("shop");
    ZuADRewardVideoManager::Instance->ShowAd(true, ZuAdRewardType::ShopCoin);
    ASSERT_TRUE(game.RunSeconds(1.0));
    check("rewarded video");
    TapAt(game, "Ad Rewarded Video/Ad Close Btn");
    ASSERT_TRUE(game.RunSeconds(4.0));
    back();

    TapAt(game, "Character Btn");
    ASSERT_TRUE(game.RunSeconds(1.0));
    check("characters");
    ZuUICharacterItemBtn* locked = nullptr;
    for (ZuUICharacterItemBtn* b : ZuUICharacterScrollView::Instance->arrItemBtn)
        if (b->gameObject().activeSelf() && !data.IsCharacterPurchased(b->GetCharacterName()))
            locked = b;
    ASSERT_NE(locked, nullptr);
    ZuUIContainer::Instance->HideLastShownScenePanel(false);
    ZuUICharacterBuyConfirmPanel::Instance->Show(locked);
    ASSERT_TRUE(game.RunSeconds(1.0));
    check("purchase confirmation");
    ZuUIContainer::Instance->HideLastShownScenePanel(false);
    ZuUICharacterUnlockSharePanel::Instance->Show(locked->GetSprite());
    ASSERT_TRUE(game.RunSeconds(1.0));
    check("unlock share");
    back();
    back();
    back();

    TapAt(game, "Daily Reward Btn");
    ASSERT_TRUE(game.RunSeconds(1.0));
    check("daily rewards, ready, reminders not allowed");
    TapAt(game, "Noti Permission Container/Yes Btn");
    for (int i = 0; i < 3; ++i)
        TapAt(game, "Reward Content Item " + std::to_string(i) + "/Content Btn");
    ASSERT_TRUE(game.RunSeconds(1.0));
    mostCoins();  // again, after the rewards
    ASSERT_TRUE(game.RunSeconds(4.0));
    check("daily rewards, waiting, reminders on");
    back();

    ZuUIContainer::Instance->HideLastShownScenePanel(false);
    ZuUISuddenRewardAdPanel::Instance->Show();
    ASSERT_TRUE(game.RunSeconds(1.0));
    check("sudden reward offer");
    back();

    // A run and its result, with the longest names and scores of the weekly top three.
    ZuGameManager::Instance->StartHomeEndState();
    ASSERT_TRUE(game.RunUntil(ZuGameState::Play));
    ASSERT_TRUE(game.RunSeconds(0.5));
    check("play");
    ZuGameManager::Instance->PausePlayState(true);
    ASSERT_TRUE(game.RunSeconds(0.5));
    check("play, paused");
    ZuGameManager::Instance->ResumePlayState();
    ASSERT_TRUE(game.RunSeconds(0.5));
    data.lLeaderboardGlobalTopUserDataWeekly = {
        {"p:w", LongName('W'), 1, INT64_MAX},
        {"p:m", "Bob Builder " + LongName('M').substr(12), 2, 1234567890123LL},
        {"p:i", "Ada", 3, 7},
    };
    data.AddCurrentScore(9999999, ZuScoreReason::Wall);
    ZuGameManager::Instance->StartPlayDeadBeginState();
    ASSERT_TRUE(game.RunUntil(ZuGameState::Result));
    ASSERT_TRUE(game.RunSeconds(5.0));
    check("result");

    // The offer again after a coin continue (one used, a dearer price), the continue video,
    // and the offer after the video continue (its button covered).
    TapAt(game, "Continue Container/Coin Btn");
    ASSERT_TRUE(game.RunUntil(ZuGameState::Play));
    ASSERT_TRUE(game.RunSeconds(0.5));
    ZuGameManager::Instance->StartPlayDeadBeginState();
    ASSERT_TRUE(game.RunUntil(ZuGameState::Result));
    ASSERT_TRUE(game.RunSeconds(5.0));
    check("result after a coin continue");
    TapAt(game, "Continue Container/Reward Video Btn");
    ASSERT_TRUE(game.RunSeconds(1.0));
    check("continue video");
    ASSERT_TRUE(ZuADRewardVideoManager::Instance->isShown);
    ASSERT_TRUE(ZuGameManager::Instance->platform().adNetwork->CompleteOpenAd());
    ASSERT_TRUE(game.RunUntil(ZuGameState::Play));
    ASSERT_TRUE(game.RunSeconds(0.5));
    ZuGameManager::Instance->StartPlayDeadBeginState();
    ASSERT_TRUE(game.RunUntil(ZuGameState::Result));
    ASSERT_TRUE(game.RunSeconds(5.0));
    check("result after a video continue");
}

// English and German (the longer texts) on every shape of phone and in a landscape window.
INSTANTIATE_TEST_SUITE_P(
    Screens, LongestData,
    ::testing::Values(ScreenCase{"en", {"9:16", 1080, 1920}},
                      ScreenCase{"de", {"9:16", 1080, 1920}}, ScreenCase{"en", {"3:4", 1440, 1920}},
                      ScreenCase{"de", {"3:4", 1440, 1920}}, ScreenCase{"en", {"9:20", 1080, 2400}},
                      ScreenCase{"de", {"9:20", 1080, 2400}},
                      ScreenCase{"en", {"16:9", 1920, 1080}},
                      ScreenCase{"de", {"16:9", 1920, 1080}}),
    [](const auto& info) {
        std::string name = std::string(info.param.language) + "_" + info.param.screen.name;
        for (char& ch : name)
            if (ch == ':')
                ch = 'x';
        return name;
    });

// ---- The result screen reads as one column, with or without the week's top three ----

// The box around what `part` and everything under it draw, in canvas units.
engine::UIRect DrawnSpan(const engine::UiDrawList& list, const engine::GameObject& part) {
    engine::UIRect span{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const engine::UiQuad& q : list.quads()) {
        if (q.source != &part && !IsAncestor(&part, q.source))
            continue;
        span.min = glm::min(span.min, (q.min - list.offset()) / list.scale());
        span.max = glm::max(span.max, (q.max - list.offset()) / list.scale());
    }
    return span;
}

// Between two parts of the column there is room for a breath, not for a missing part.
constexpr float kMostColumnGap = 160.0f;

struct ColumnCase {
    Viewport screen;
    bool topThree;
};

struct ResultColumn : ::testing::TestWithParam<ColumnCase> {};

TEST_P(ResultColumn, ThePartsFollowEachOtherBelowTheNavigationBar) {
    const ColumnCase& c = GetParam();
    GameHarness game(BuiltFor(c.screen));
    ASSERT_TRUE(game.RunUntil(ZuGameState::Home));
    ASSERT_TRUE(game.RunSeconds(1.6));
    if (c.topThree) {
        // Two other players this week; the run's score makes the third.
        auto* services = dynamic_cast<platform::SqliteGameServices*>(
            ZuGameManager::Instance->platform().gameServices);
        ASSERT_NE(services, nullptr);
        std::string error;
        const engine::DateTime now = game.engine().clock().Now();
        ASSERT_TRUE(services->Import({{"quillbop.score", "p:w", LongName('W'), INT64_MAX, now, 1},
                                      {"quillbop.score", "p:a", "Ada", 7, now, 2}},
                                     &error))
            << error;
    }
    ZuGameManager::Instance->StartHomeEndState();
    ASSERT_TRUE(game.RunUntil(ZuGameState::Play));
    ASSERT_TRUE(game.RunSeconds(0.5));
    ZuDataManager::Instance->AddCurrentScore(9999999, ZuScoreReason::Wall);
    ZuGameManager::Instance->StartPlayDeadBeginState();
    ASSERT_TRUE(game.RunUntil(ZuGameState::Result));
    ASSERT_TRUE(game.RunSeconds(5.0));  // every part has entered

    const auto font = layout_test::LoadLayoutFont(layout_test::DefaultFontPath());
    const engine::UiFontMetrics plain = PlainFont();
    engine::UiDrawList list;
    list.SetFont(font ? &*font : &plain);
    list.textShadow = false;
    list.AddCanvas(*UiCanvas(game), c.screen.width, c.screen.height);

    const ZuUIResultPanel& panel = *ZuUIResultPanel::Instance;
    ASSERT_EQ(panel.leaderboardContainer->IsShowing(), c.topThree);
    std::vector<std::pair<std::string, engine::UIRect>> parts{
        {"score", DrawnSpan(list, panel.currScoreContainer->gameObject())},
        {"continue offer", DrawnSpan(list, panel.continueContainer->gameObject())}};
    if (c.topThree)
        parts.emplace_back("top three", DrawnSpan(list, panel.leaderboardContainer->gameObject()));
    parts.emplace_back("GIF preview", DrawnSpan(list, panel.shareBtn->gameObject()));

    engine::GameObject* bar = nullptr;
    game.engine().ForEachObject([&bar](engine::GameObject& g) {
        if (g.name() == "Navigation Bar" && !bar)
            bar = &g;
    });
    ASSERT_NE(bar, nullptr);
    const engine::UIRect barSpan = DrawnSpan(list, *bar);
    EXPECT_LE(parts.front().second.max.y, barSpan.min.y) << "the score runs into the bar";
    EXPECT_GE(parts.back().second.min.y, 0.0f) << "the GIF preview leaves the picture";
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const float gap = parts[i].second.min.y - parts[i + 1].second.max.y;
        EXPECT_GE(gap, 0.0f) << parts[i].first << " runs into " << parts[i + 1].first;
        EXPECT_LE(gap, kMostColumnGap) << "a hole of " << gap << " units between " << parts[i].first
                                       << " and " << parts[i + 1].first;
    }

    if (font)
        CheckReadable(game, *font, c.screen,
                      c.topThree ? "result with the top three" : "result without the top three");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ResultColumn,
                         ::testing::Values(ColumnCase{{"9:16", 1080, 1920}, false},
                                           ColumnCase{{"9:16", 1080, 1920}, true},
                                           ColumnCase{{"9:20", 1080, 2400}, false},
                                           ColumnCase{{"9:20", 1080, 2400}, true},
                                           ColumnCase{{"3:4", 1440, 1920}, false},
                                           ColumnCase{{"3:4", 1440, 1920}, true},
                                           ColumnCase{{"16:9", 1920, 1080}, false},
                                           ColumnCase{{"16:9", 1920, 1080}, true}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.screen.name) +
                                                (info.param.topThree ? "_topThree" : "_none");
                             for (char& ch : name)
                                 if (ch == ':')
                                     ch = 'x';
                             return name;
                         });

}  // namespace
