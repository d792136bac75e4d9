/*
 * Finds the rectangle to redraw by comparing two frames' quad lists. Update skips their common
 * head and tail, joins the bounds of the quads left between, then stores the new list and has
 * Cover rebuild the cell map. Damage and cells both use Bounds, so they share the same margin.
 */
#include "engine/ui/UiDamage.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine {

namespace {

// A quad this faint draws nothing any program keeps (they discard it or blend it to nothing).
constexpr float kInvisibleAlpha = 0.002f;

void Join(UiRect* into, const UiRect& r) {
    if (r.empty())
        return;
    // Replaced, not merged: the zeros of an empty rectangle would pull the result to the corner.
    if (into->empty()) {
        *into = r;
        return;
    }
    into->x0 = std::min(into->x0, r.x0);
    into->y0 = std::min(into->y0, r.y0);
    into->x1 = std::max(into->x1, r.x1);
    into->y1 = std::max(into->y1, r.y1);
}

}  // namespace

UiDamage::UiDamage() {
    last_.reserve(UiDrawList::kReservedQuads);
    lastSerials_.reserve(UiDrawList::kReservedQuads);
}

UiRect UiDamage::Bounds(const UiQuad& q, int width, int height) {
    glm::vec2 lo = q.min, hi = q.max;
    if (q.rotation != 0.0f) {
        const float c = std::cos(q.rotation), s = std::sin(q.rotation);
        const glm::vec2 corners[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
        // Starts inside out, so the first corner sets both ends.
        lo = glm::vec2(1e30f);
        hi = glm::vec2(-1e30f);
        for (const glm::vec2& p : corners) {
            const glm::vec2 d = p - q.pivot;
            const glm::vec2 r = q.pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
            lo = glm::min(lo, r);
            hi = glm::max(hi, r);
        }
    }
    // A pixel is drawn when its centre is inside; one pixel more on each side covers any
    // rounding of the rasteriser's own.
    UiRect r;
    // A quad spanning 10.4..20.2 gives 9..22. One well outside the viewport comes out with its
    // ends crossed, which empty() reports.
    r.x0 = std::max(0, static_cast<int>(std::floor(lo.x)) - 1);
    r.y0 = std::max(0, static_cast<int>(std::floor(lo.y)) - 1);
    r.x1 = std::min(width, static_cast<int>(std::ceil(hi.x)) + 1);
    r.y1 = std::min(height, static_cast<int>(std::ceil(hi.y)) + 1);
    return r;
}

// The pivot counts only for a turned quad, since an upright one looks the same wherever its pivot
// lies.
bool UiDamage::Same(const UiQuad& a, const UiQuad& b) {
    // The texture is left to the serials: its path may change in place.
    return a.kind == b.kind && a.icon == b.icon && a.min == b.min && a.max == b.max &&
           a.uvMin == b.uvMin && a.uvMax == b.uvMax && a.localMin == b.localMin &&
           a.localMax == b.localMax && a.halfSize == b.halfSize && a.color == b.color &&
           a.radius == b.radius && a.radialFill == b.radialFill && a.rotation == b.rotation &&
           (a.rotation == 0.0f || a.pivot == b.pivot);
}

UiRect UiDamage::Update(const std::vector<UiQuad>& quads, size_t first, size_t end,
                        const std::vector<uint64_t>& serials, int width, int height) {
    end = std::min(end, quads.size());
    first = std::min(first, end);
    const size_t count = end - first;
    UiRect damage;
    if (!valid_ || width != width_ || height != height_) {
        damage = {0, 0, width, height};
    } else {
        const size_t before = last_.size();
        auto same = [&](size_t oldIndex, size_t newIndex) {
            return lastSerials_[oldIndex] == serials[newIndex] &&
                   Same(last_[oldIndex], quads[first + newIndex]);
        };
        // From A B C D to A B X C D the head is 2 and the tail 2, so only X is damaged. The tail
        // stops where the head ended, so no quad is matched twice.
        size_t head = 0;
        while (head < before && head < count && same(head, head))
            ++head;
        size_t tail = 0;
        while (tail < before - head && tail < count - head &&
               same(before - 1 - tail, count - 1 - tail))
            ++tail;
        // The old places need redrawing too, or quads that moved or vanished would stay in the
        // layer.
        for (size_t i = head; i < before - tail; ++i)
            Join(&damage, Bounds(last_[i], width, height));
        for (size_t i = head; i < count - tail; ++i)
            Join(&damage, Bounds(quads[first + i], width, height));
    }
    // Changes wholly outside the viewport also end here; the older list can stay, since neither
    // version reaches a pixel. A first list is stored even when the viewport has no area.
    if (damage.empty() && valid_)
        return damage;
    width_ = width;
    height_ = height;
    valid_ = true;
    last_.assign(quads.begin() + static_cast<std::ptrdiff_t>(first),
                 quads.begin() + static_cast<std::ptrdiff_t>(end));
    lastSerials_.assign(serials.begin(), serials.begin() + static_cast<std::ptrdiff_t>(count));
    // Reads width_ and height_, so it must follow their update.
    Cover(quads, first, end);
    return damage;
}

void UiDamage::Cover(const std::vector<UiQuad>& quads, size_t first, size_t end) {
    // Rounds up so that a partial cell at the edge counts: 20 pixels need 3 columns of 8.
    columns_ = (width_ + kCell - 1) / kCell;
    rows_ = (height_ + kCell - 1) / kCell;
    cells_.assign(static_cast<size_t>(columns_ * rows_), 0);
    for (size_t i = first; i < end; ++i) {
        const UiQuad& q = quads[i];
        if (q.color.a <= kInvisibleAlpha)
            continue;
        const UiRect r = Bounds(q, width_, height_);
        if (r.empty())
            continue;
        // The far edges are exclusive, hence the - 1: pixels 6..16 touch cells 0 and 1, not 2.
        for (int y = r.y0 / kCell; y <= (r.y1 - 1) / kCell; ++y)
            std::fill_n(cells_.begin() + y * columns_ + r.x0 / kCell,
                        (r.x1 - 1) / kCell - r.x0 / kCell + 1, uint8_t{1});
    }
}

}  // namespace engine
