/*
 * Stateless helpers over the engine's object tree: a screen is instantiated from a template, its
 * parts are looked up by path from the root, and destroying the root takes the screen away. The
 * caller keeps the root that Open returns and passes it to the other calls.
 */
#include "platform/ui/OverlayScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextLabel.h"

namespace platform {

engine::GameObject* OverlayScreen::Open(engine::Engine& engine, std::string_view templatePath) {
    // Under the object of the event system, last, so it is in front and gets the touches.
    engine::EventSystem* events = engine::EventSystem::Current(engine);
    // Without a current event system the template is still instantiated, with no parent.
    engine::GameObject* parent = events ? &events->gameObject() : nullptr;
    return engine.resources().Instantiate(templatePath, parent);
}

bool OverlayScreen::SetText(engine::GameObject& root, std::string_view path,
                            std::string_view text) {
    // An empty path means the root itself, so a label on the template's top object can be set too.
    engine::GameObject* o = path.empty() ? &root : root.Find(path);
    engine::TextLabel* label = o ? o->GetComponent<engine::TextLabel>() : nullptr;
    if (!label)
        return false;
    label->SetText(text);
    return true;
}

void OverlayScreen::SetActive(engine::GameObject& root, std::string_view path, bool active) {
    if (engine::GameObject* o = root.Find(path))
        o->SetActive(active);
}

bool OverlayScreen::OnClick(engine::GameObject& root, std::string_view path,
                            std::function<void()> fn) {
    engine::GameObject* o = root.Find(path);
    engine::Button* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!button)
        return false;
    // Assigning replaces the handler set before, so a button runs one function per click.
    button->onClick = std::move(fn);
    return true;
}

void OverlayScreen::Close(engine::GameObject& root) {
    root.engine().Destroy(root);
}

}  // namespace platform
