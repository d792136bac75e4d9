/*
 * Works out canvas rectangles from anchors, pivot, size and local scale. CanvasRect climbs to the
 * nearest canvas or the root by recursion, then applies ChildRect once per level on the way back
 * down. No rectangle is stored, so each call reflects the transforms as they are at that moment.
 */
#include "engine/ui/RectTransform.h"
#include "engine/resources/JsonParams.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

glm::vec2 RectTransform::anchoredPosition() const {
    const glm::vec3& p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(const glm::vec2& p) {
    const glm::vec3& old = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, old.z});
}

UIRect RectTransform::CanvasRect(const GameObject& object) {
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        UIRect r;
        r.max = canvas->size();
        return r;
    }
    if (!object.parent()) {
        UIRect r;
        r.max = {Canvas::ReferenceWidth, Canvas::ReferenceHeight};
        return r;
    }
    return ChildRect(CanvasRect(*object.parent()), object);
}

UIRect RectTransform::ChildRect(const UIRect& parent, const GameObject& object) {
    // A canvas starts afresh from its own size at scale 1, whatever `parent` is.
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        UIRect r;
        r.max = canvas->size();
        return r;
    }
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt)
        return parent;
    const glm::vec2 psize = parent.size();
    // In a parent 0..1000 wide at scale 1, with anchors and pivot 0.5, size 100 and local x 20,
    // the anchors meet at 500, the pivot lands on 520 and the rectangle spans 470..570.
    const glm::vec2 aMin = parent.min + rt->anchorMin * psize;
    const glm::vec2 aMax = parent.min + rt->anchorMax * psize;
    const glm::vec3& ls = object.transform().localScale();
    const glm::vec3& lp = object.transform().localPosition();
    // Sizes and offsets are in the parent's units; the own scale acts about the pivot.
    const glm::vec2 size = (aMax - aMin) + rt->sizeDelta * parent.scale;
    const glm::vec2 pivotPos =
        aMin + (aMax - aMin) * rt->pivot + glm::vec2(lp.x, lp.y) * parent.scale;
    UIRect r;
    // Keeps its sign even when the corners are swapped below, because the draw list reads it to
    // mirror pictures.
    r.scale = parent.scale * glm::vec2(ls.x, ls.y);
    const glm::vec2 scaled = size * glm::vec2(ls.x, ls.y);
    r.min = pivotPos - scaled * rt->pivot;
    r.max = r.min + scaled;
    // A negative scale mirrors: keep min below max.
    if (r.min.x > r.max.x)
        std::swap(r.min.x, r.max.x);
    if (r.min.y > r.max.y)
        std::swap(r.min.y, r.max.y);
    return r;
}

void RectTransform::Configure(const nlohmann::json& params) {
    // The shorthand goes first so that the explicit keys can still change it. It zeroes the size
    // because sizeDelta is added to the span of the anchors.
    if (auto it = params.find("anchor");
        it != params.end() && it->is_string() && it->get_ref<const std::string&>() == "stretch") {
        anchorMin = {0.0f, 0.0f};
        anchorMax = {1.0f, 1.0f};
        sizeDelta = {0.0f, 0.0f};
    }
    ReadVec2(params, "anchorMin", anchorMin);
    ReadVec2(params, "anchorMax", anchorMax);
    ReadVec2(params, "pivot", pivot);
    ReadVec2(params, "size", sizeDelta);
}

}  // namespace engine
