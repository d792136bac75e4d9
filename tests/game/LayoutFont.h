// LayoutFont: the glyph metrics of the font the game draws its text with, read from the
// TrueType file at the size the renderer bakes it, so layout checks measure text as the player
// sees it. Each glyph's atlas coordinates hold its own index (s0 = index), which lets a check
// tell from a drawn quad which glyph it is and at what size it was drawn.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/ui/UiFontMetrics.h"

namespace layout_test {

// The game's default font (assets/settings.json, render.fontPath).
std::filesystem::path DefaultFontPath();
// nullopt when the file cannot be read as a font.
std::optional<engine::UiFontMetrics> LoadLayoutFont(const std::filesystem::path& file);

}  // namespace layout_test
