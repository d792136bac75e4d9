// TextLabel: text drawn with a colour, a font size and an alignment; on the screen UI it wraps
// to its rectangle and shrinks when it still does not fit (docs/ui-drawing.md). The text keeps
// its storage: setting a text that fits the current capacity never allocates, so labels that
// change every frame (scores, timers) cost nothing in steady play.
#pragma once

#include <glm/vec4.hpp>

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
// What a label does with text too wide for its rectangle: wrap and shrink (down to half its
// size), or stay one line at its size and end with "..." where the room ends (names of any
// length that must stay readable).
enum class TextOverflow { Shrink, Ellipsis };

class TextLabel : public Component {
  public:
    // Room for any number the game shows without growing.
    static constexpr size_t kReservedChars = 32;

    glm::vec4 color{1.0f};
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::Center;
    TextOverflow overflow = TextOverflow::Shrink;

    TextLabel() { text_.reserve(kReservedChars); }

    const std::string& text() const { return text_; }
    void SetText(std::string_view text) { text_.assign(text.data(), text.size()); }

    // Template parameters: "text", "color": [r,g,b,a], "fontSize", "alignment":
    // "left" | "center" | "right", "overflow": "shrink" | "ellipsis".
    void Configure(const nlohmann::json& params) override;

  private:
    std::string text_;
};

}  // namespace engine
