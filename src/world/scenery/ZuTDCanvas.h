// ZuTDCanvas: the world-space canvas of the play scene. Its one content, the in-world score
// of the child "Curr Score", is taken and hidden at Create and is read-only from outside.
// Each frame it moves along the row onto the camera's line of sight (keeping its height and
// depth), so the score stays centred in view however far the cube has rolled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuTDCanvasPlayCurrScore;

class ZuTDCanvas : public engine::Component, public engine::SingleInstance<ZuTDCanvas> {
  public:
    static constexpr const char* strCurrScoreName = "Curr Score";

    void Awake() override { RegisterInstance(this); }

    virtual void Create();
    virtual void StartPlayBeginState();
    virtual void StartResultBeginState();
    // After the camera's own follow (the canvas comes after it in the world).
    void LateUpdate() override;

  private:
    ZuTDCanvasPlayCurrScore* currScore_ = nullptr;

  public:
    // The in-world score; null until Create found it.
    ZuTDCanvasPlayCurrScore* const& currScore = currScore_;
};
