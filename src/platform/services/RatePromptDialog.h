// RatePromptDialog: the rate prompt's own dialog, built from "Prefabs/UI/Rate Prompt" in front
// of the game's screens with the prompt's title, message and three buttons. Each button
// closes the dialog and answers the prompt once; "rate" also opens the store page through the
// URL opener. A second Show while it is open only refreshes the texts.
#pragma once

#include <string>

#include "platform/services/RatePrompt.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace platform {

class UrlOpener;

class RatePromptDialog {
  public:
    static constexpr const char* kTemplate = "Prefabs/UI/Rate Prompt";

    RatePromptDialog(engine::Engine& engine, RatePrompt& prompt, UrlOpener* urlOpener,
                     std::string storePage)
        : engine_(engine),
          prompt_(prompt),
          urlOpener_(urlOpener),
          storePage_(std::move(storePage)) {}

    void Show(const RatePromptSettings& settings);
    bool isOpen() const { return dialog_ != nullptr; }
    // What a button does; the buttons call it.
    void Choose(RatePromptAnswer answer);

  private:
    engine::Engine& engine_;
    RatePrompt& prompt_;
    UrlOpener* urlOpener_;
    std::string storePage_;
    engine::GameObject* dialog_ = nullptr;
};

}  // namespace platform
