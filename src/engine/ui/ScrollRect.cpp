/*
 * Scrolls by writing the content's anchored y, and reads the current offset back from there.
 * During a drag OnDrag places the content and measures a smoothed speed; OnEndDrag keeps or drops
 * that speed, and Update then glides on it. Each move goes through SetOffset, which clamps to
 * 0..maxOffset.
 */
#include "engine/ui/ScrollRect.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// A finger that rests this long before letting go throws nothing.
constexpr double kRestBeforeRelease = 0.1;
}  // namespace

RectTransform* ScrollRect::Content() const {
    GameObject* c = gameObject().Find("Content");
    return c ? c->GetComponent<RectTransform>() : nullptr;
}

float ScrollRect::offset() const {
    const RectTransform* c = Content();
    return c ? c->anchoredPosition().y : 0.0f;
}

float ScrollRect::maxOffset() const {
    RectTransform* c = Content();
    if (!c)
        return 0.0f;
    float height = c->sizeDelta.y;
    if (const GridLayout* grid = c->gameObject().GetComponent<GridLayout>()) {
        int items = 0;
        for (size_t i = 0; i < c->gameObject().childCount(); ++i)
            items += c->gameObject().child(i).activeSelf() ? 1 : 0;
        // Rounds up to whole rows: 7 active items in 3 columns make (7 + 2) / 3 = 3 rows. With
        // cells 100 high and spacing 10 the height is 320, so a window of 200 leaves 120 to
        // scroll.
        const int cols = std::max(grid->columns, 1);
        const int rows = (items + cols - 1) / cols;
        height = rows > 0 ? static_cast<float>(rows) * grid->cellSize.y +
                                static_cast<float>(rows - 1) * grid->spacing.y
                          : 0.0f;
    }
    const float window = RectTransform::CanvasRect(gameObject()).size().y;
    return std::max(height - window, 0.0f);
}

void ScrollRect::SetOffset(float y) {
    if (RectTransform* c = Content()) {
        const glm::vec2 p = c->anchoredPosition();
        c->SetAnchoredPosition({p.x, std::clamp(y, 0.0f, maxOffset())});
    }
}

void ScrollRect::ScrollToTop() {
    dragging_ = false;
    velocity_ = 0.0f;
    SetOffset(0.0f);
}

void ScrollRect::KeepInRange() {
    SetOffset(offset());
}

void ScrollRect::OnBeginDrag(const PointerEvent& e, glm::vec2 pressPosition) {
    dragging_ = true;
    velocity_ = 0.0f;
    // The content follows the finger from where it came down: the threshold only decides
    // that this is a drag.
    pressY_ = pressPosition.y;
    startOffset_ = offset();
    lastY_ = pressPosition.y;
    lastTime_ = engine().time().unscaledTime;
    // Applies the distance covered since the press at once, without waiting for another move.
    OnDrag(e);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!dragging_)
        return;
    // Measured from the press, not added up, so a finger that went past an end must come back as
    // far before the list moves again.
    SetOffset(startOffset_ + (e.position.y - pressY_));
    const double now = engine().time().unscaledTime;
    const double dt = now - lastTime_;
    // For a shorter gap lastY_ and lastTime_ stay put, so the distance counts in the next sample
    // instead of being divided by almost nothing.
    if (dt > 1e-4) {
        const float speed = static_cast<float>((e.position.y - lastY_) / dt);
        // Smoothed, so one uneven sample does not decide the throw.
        velocity_ = velocity_ * 0.5f + speed * 0.5f;
        lastY_ = e.position.y;
        lastTime_ = now;
    }
}

void ScrollRect::OnEndDrag(const PointerEvent& e) {
    if (!dragging_)
        return;
    // The finger's last move, not the moment it lifts, says whether it threw the list.
    const bool rested = engine().time().unscaledTime - lastTime_ > kRestBeforeRelease;
    SetOffset(startOffset_ + (e.position.y - pressY_));
    dragging_ = false;
    if (rested)
        velocity_ = 0.0f;
}

void ScrollRect::Update() {
    if (dragging_ || velocity_ == 0.0f)
        return;
    const float dt = static_cast<float>(engine().time().unscaledDeltaTime);
    const float before = offset();
    SetOffset(before + velocity_ * dt);
    // The power makes the slowdown independent of frame rate: at 0.135, half a second leaves about
    // 0.37 of the speed however many frames it took.
    velocity_ *= std::pow(decelerationRate, dt);
    // Read back after clamping, so an unchanged offset reveals an end; the dt test keeps a frame
    // of zero length from passing for one.
    const float after = offset();
    // Stopped by an end, or slow enough to rest.
    if (std::abs(velocity_) < kStopSpeed || (after == before && dt > 0.0f))
        velocity_ = 0.0f;
}

void ScrollRect::Configure(const nlohmann::json& params) {
    if (auto it = params.find("decelerationRate"); it != params.end() && it->is_number())
        decelerationRate = std::clamp(it->get<float>(), 0.0f, 1.0f);
}

}  // namespace engine
