/*
 * Works in two passes over the same range of quads. Find first gathers the indices of the quads
 * that qualify as covers, in draw order, then tests each quad's bounding rectangle against the
 * covers drawn after it. The flags it leaves in hidden_ stay valid until the next Find.
 */
#include "engine/ui/UiOcclusion.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine {

namespace {
// The rectangle a quad's pixels lie in, its turn included.
void Bounds(const UiQuad& q, glm::vec2* lo, glm::vec2* hi) {
    // An unturned quad keeps its exact edges, so one that shares an edge with a cover is not lost
    // to rounding.
    if (q.rotation == 0.0f) {
        *lo = q.min;
        *hi = q.max;
        return;
    }
    const float c = std::cos(q.rotation), s = std::sin(q.rotation);
    const glm::vec2 corners[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
    *lo = glm::vec2(INFINITY);
    *hi = glm::vec2(-INFINITY);
    // Turns each corner about the pivot and grows the box around it: a 10 by 10 quad turned 45
    // degrees about its centre needs a box about 14.1 wide.
    for (const glm::vec2& p : corners) {
        const glm::vec2 d = p - q.pivot;
        const glm::vec2 r = q.pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
        *lo = glm::min(*lo, r);
        *hi = glm::max(*hi, r);
    }
}
}  // namespace

UiOcclusion::UiOcclusion() {
    hidden_.reserve(UiDrawList::kReservedQuads);
    covers_.reserve(64);
}

bool UiOcclusion::Covers(const UiQuad& q) {
    // A radialFill below 1 leaves part of the rectangle undrawn. A fill of 64 by 64 pixels just
    // reaches the minimum area.
    return q.kind == UiQuadKind::Solid && q.color.a >= 1.0f && q.radius <= 0.0f &&
           q.radialFill >= 1.0f && q.rotation == 0.0f &&
           (q.max.x - q.min.x) * (q.max.y - q.min.y) >= kMinCoverArea;
}

size_t UiOcclusion::Find(const std::vector<UiQuad>& quads, size_t first, size_t end) {
    end = std::min(end, quads.size());
    // Sized for the whole list, so hidden() takes an index into the list, not an offset from
    // first.
    hidden_.assign(quads.size(), 0);
    covers_.clear();
    for (size_t i = first; i < end; ++i) {
        if (Covers(quads[i]))
            covers_.push_back(static_cast<uint32_t>(i));
    }
    size_t count = 0;
    if (covers_.empty())
        return count;
    size_t next = 0;  // the first cover drawn after quad i
    for (size_t i = first; i < end; ++i) {
        // Skipping indices up to and including i keeps a cover from hiding itself. Both i and
        // covers_ ascend, so next never has to go back.
        while (next < covers_.size() && covers_[next] <= i)
            ++next;
        if (next == covers_.size())
            break;
        glm::vec2 lo, hi;
        Bounds(quads[i], &lo, &hi);
        for (size_t k = next; k < covers_.size(); ++k) {
            const UiQuad& c = quads[covers_[k]];
            // One cover must hold the whole box; two that hide it only together do not count.
            // Equal edges do.
            if (lo.x >= c.min.x && lo.y >= c.min.y && hi.x <= c.max.x && hi.y <= c.max.y) {
                hidden_[i] = 1;
                ++count;
                break;
            }
        }
    }
    return count;
}

}  // namespace engine
