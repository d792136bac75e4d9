// ZuUIResultPanel: the result screen after every run. Its parts enter one after the other,
// ChildShowDuration apart: the run's score, the continue offer with the home button, the
// week's top three and the GIF preview. Leaving the result state stops the entrance and resets
// every part to invisible, so the next result screen starts over. The background follows the
// sky's colour every frame. Without the top three, the GIF preview takes their place under the
// continue offer (decided as the top three would enter, before the preview does), so the
// screen has no hole where they would be.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/SingleInstance.h"
#include "engine/routine/Routine.h"
#include "ui/ZuUIScenePanel.h"

namespace engine {
class Image;
}
class ZuUIResultCurrScoreContainer;
class ZuUIResultContinueContainer;
class ZuUIResultLeaderboardContainer;
class ZuUIResultGIFShareContainerBtn;

class ZuUIResultPanel : public ZuUIScenePanel, public engine::SingleInstance<ZuUIResultPanel> {
  public:
    static constexpr float ChildShowDuration = 0.3f;

    ZuUIResultCurrScoreContainer* currScoreContainer = nullptr;
    ZuUIResultContinueContainer* continueContainer = nullptr;
    // The game services refresh it when a fresh weekly top three arrives.
    ZuUIResultLeaderboardContainer* leaderboardContainer = nullptr;
    ZuUIResultGIFShareContainerBtn* shareBtn = nullptr;
    engine::Image* bgImg = nullptr;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }
    void Update() override;

    void Create() override;
    void Show() override;
    void Hide(bool removeShownScenePanelStack) override;
    void StartResultBeginState();
    void StartResultEndState();

    // True while a choice on this screen (continue, home) may still be taken: the game is on
    // the result screen and has not begun to leave it. A second tap during the fade-out would
    // otherwise pay twice or turn a paid continue into a trip home.
    static bool AcceptsChoice();

  private:
    engine::Routine EnuShowChildren();
    // Puts the GIF preview at its own place, or at the top of the leaderboard's place.
    void PlaceShareBtn(bool intoLeaderboardPlace);

    glm::vec2 sharePosition_{0.0f};
};
