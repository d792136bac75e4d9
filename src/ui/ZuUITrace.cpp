/*
 * Turns panel changes, label texts and links into trace events. Panel() and Text() leave early
 * while tracing is off, before they build a stack or a path. The panel stack is put together by
 * hand as a JSON array, with AppendJson() quoting each name.
 */
#include "ui/ZuUITrace.h"

#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUIScenePanel.h"

namespace {
// Control characters become spaces, because a JSON string may not hold them raw. The cast to
// unsigned matters where char is signed: bytes of UTF-8 text from 0x80 up would be negative there
// and be blanked as well.
void AppendJson(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
        } else {
            out += c;
        }
    }
    out += '"';
}
}  // namespace

void ZuUITrace::Panel(engine::Engine& engine, const engine::GameObject& panel, bool show) {
    if (!engine.trace().enabled())
        return;
    // Shown panels named A and B give ["A","B"], in the container's order; no container gives [].
    std::string stack = "[";
    if (ZuUIContainer::Instance) {
        bool first = true;
        for (const ZuUIScenePanel* p : ZuUIContainer::Instance->shownScenePanels()) {
            if (!first)
                stack += ',';
            first = false;
            AppendJson(stack, p->gameObject().name());
        }
    }
    stack += ']';
    // The stack is already JSON, so it goes in through Raw and not as a string.
    engine.trace()
        .Event("panel")
        .Str("name", panel.name())
        .Str("action", show ? "show" : "hide")
        .Raw("stack", stack);
}

void ZuUITrace::Text(engine::Engine& engine, const engine::GameObject& label,
                     std::string_view value) {
    if (!engine.trace().enabled())
        return;
    // A count-up writes a line every frame: the path goes through the stack, not the heap.
    std::array<char, 512> path;
    const size_t n = label.WritePath(path.data(), path.size());
    // The view is cut to the length returned, so the unused rest of the buffer is not read.
    engine.trace().Event("text").Str("path", std::string_view(path.data(), n)).Str("value", value);
}

void ZuUITrace::Url(engine::Engine& engine, std::string_view url) {
    engine.trace().Event("url").Str("url", url);
}
