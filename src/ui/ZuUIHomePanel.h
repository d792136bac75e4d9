// ZuUIHomePanel: the home screen with the play button and the title of the music playing. It
// brings the bottom menu and the navigation bar's settings button with it, and the bottom menu
// leaves with it, also when a sub-screen only covers it.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/SingleInstance.h"
#include "ui/ZuUIScenePanel.h"

namespace engine {
class TextLabel;
class RectTransform;
}  // namespace engine

class ZuUIHomePanel : public ZuUIScenePanel, public engine::SingleInstance<ZuUIHomePanel> {
  public:
    static constexpr float BGMTitleCharWidth = 12.3f;
    static constexpr float BGMIconSpace = 10.0f;

    engine::RectTransform* bgmTitleRectTrans = nullptr;
    engine::TextLabel* bgmTitleText = nullptr;
    engine::RectTransform* bgmIconRectTrans = nullptr;
    glm::vec2 vec2BGMIconAnchoredPos{0.0f};
    // The word between the track and the musician ("by" in English, "] by " as a whole).
    static constexpr const char* strMusicByTerm = "Home/Music By";
    // Follows "] by " in the music title; a setting of the app.
    std::string musicianName = "Quillbop Sound Lab";

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    void Create() override;
    void Show() override;
    void Hide(bool removeShownScenePanelStack) override;
    void StartHomeBeginState() { Show(); }
    void StartHomeEndState() { Hide(true); }
    void SetBGMTitle(std::string_view title);
};
