// RectTransform: the rectangle of a screen-UI object, laid out in its parent's rectangle by
// anchors, a pivot and a size. The anchored position is the transform's local x and y, and the
// local scale scales the rectangle about its pivot, so position and scale tweens move UI too.
// Canvas units: the canvas grown from 1080x1920 to the screen's shape (see Canvas), origin at
// the bottom left, y up.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    // Product of the scales down to this object: how much one local unit spans on the canvas.
    glm::vec2 scale{1.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    // With equal anchors the size; otherwise added to the span of the anchors.
    glm::vec2 sizeDelta{100.0f};

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& p);

    // The rectangle on the canvas; an object without a RectTransform spans its parent's, and
    // the root of the chain is the canvas at the device screen's size.
    static UIRect CanvasRect(const GameObject& object);
    // The rectangle of `object` inside its parent's rectangle `parent`: one step of CanvasRect,
    // for walks that go down the tree once.
    static UIRect ChildRect(const UIRect& parent, const GameObject& object);

    // Template parameters: "anchorMin", "anchorMax", "pivot", "size" ([x, y] each),
    // "anchor": "stretch" (both anchors 0..1) as a shorthand; the position is the object's.
    void Configure(const nlohmann::json& params) override;
};

}  // namespace engine
