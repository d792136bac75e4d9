// ZuTDCamera: the play camera. During PlayBegin and Play it keeps its x at a fixed distance
// from the cube's, after every other update of the frame; it glides back over the row when
// the result opens and jumps home at HomeBegin. It drops its post effect on devices with 512
// MB of graphics memory or less, and switches the effect off when the measured frame rate
// falls below 85 % of the target, back on (after play or the splash) only above 95 %.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenId.h"

namespace engine {
class PostEffect;
class Transform;
}  // namespace engine

class ZuTDCamera : public engine::Component, public engine::SingleInstance<ZuTDCamera> {
  public:
    static constexpr float MinEnableImageEffectsPercent = 0.95f;
    static constexpr float MaxDisableImageEffectsPercent = 0.85f;
    // Devices with this much graphics memory or less never use the post effect.
    static constexpr int MaxLowGraphicsMemoryMB = 512;
    static constexpr float ResultMoveDuration = 0.6f;
    static constexpr double HomeResultCheckDelay = 0.3;
    static constexpr double HomeResultCheckWindow = 5.0;
    static constexpr double PlayCheckWindow = 2.0;

    // The cube's transform; set by the player container.
    engine::Transform* targetTrans = nullptr;

    void Awake() override { RegisterInstance(this); }
    void LateUpdate() override;

    virtual void Create();
    virtual void AdjustImageEffects(float avgFPS);

    virtual void StartHomeBeginState();
    virtual void StartHomeEndState();
    virtual void StartPlayBeginState();
    virtual void StartResultBeginState();
    virtual void StartResultEndState();

    engine::PostEffect* postEffect() const { return postEffect_; }
    bool IsImageEffectOn() const;
    float lastPlayAvgFPS() const { return lastPlayAvgFPS_; }
    float followDistanceX() const { return followDistanceX_; }

  private:
    engine::Routine EnuHomeResultFPSCheck();
    engine::Routine EnuPlayFPSCheck();
    void SetImageEffect(bool on);
    // Switches the effect off when `avgFPS` is below the disable share of the target.
    bool DisableIfSlow(float avgFPS);
    void SetPosX(float x);
    void CancelMove();

    engine::Transform* cachedTransform = nullptr;
    float lastPlayAvgFPS_ = 0.0f;
    engine::PostEffect* postEffect_ = nullptr;
    glm::vec3 vec3Pos{0.0f};
    float followDistanceX_ = 0.0f;
    engine::TweenId moveTweenId;
};
