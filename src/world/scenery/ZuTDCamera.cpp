/*
 * Follows a target along x, moves the camera between states and turns a post effect off when the
 * measured frame rate is low. Create has to come first: it records the starting x, which serves as
 * both the follow distance and the home position. The state methods start and stop two frame-rate
 * routines by name, and one move tween. LateUpdate writes x only in PlayBegin and Play, so that
 * tween is cancelled before the follow begins.
 */
#include "world/scenery/ZuTDCamera.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/routine/Waits.h"
#include "game/ZuGameManager.h"
#include "world/platform/ZuTDPlatformContainer.h"

namespace {
constexpr const char* kHomeResultCheck = "EnuHomeResultFPSCheck";
constexpr const char* kPlayCheck = "EnuPlayFPSCheck";
}  // namespace

void ZuTDCamera::Create() {
    cachedTransform = &transform();
    vec3Pos = cachedTransform->position();
    // Works as a distance because home counts as a target at x = 0: a camera placed at x = 4 stays
    // 4 above the target's x and returns to 4 at home.
    followDistanceX_ = vec3Pos.x;
    postEffect_ = gameObject().GetComponent<engine::PostEffect>();
    if (postEffect_ && postEffect_->GraphicsMemoryMB() <= MaxLowGraphicsMemoryMB) {
        // The engine cannot remove a single component; disabled, it is never drawn again.
        if (postEffect_->enabled()) {
            postEffect_->SetEnabled(false);
            engine().trace().Event("effect").Str("camera", "off");
        }
        // From here on null means there is no effect, so the state methods start no frame-rate
        // routine.
        postEffect_ = nullptr;
    }
}

bool ZuTDCamera::IsImageEffectOn() const {
    return postEffect_ && postEffect_->enabled();
}

void ZuTDCamera::SetImageEffect(bool on) {
    if (!postEffect_ || postEffect_->enabled() == on)
        return;
    postEffect_->SetEnabled(on);
    engine().trace().Event("effect").Str("camera", on ? "on" : "off");
}

bool ZuTDCamera::DisableIfSlow(float avgFPS) {
    const float target = static_cast<float>(engine().time().targetFrameRate);
    // At a target of 60 the effect goes off below 51 frames per second. True is returned only when
    // this call switched it off, which tells the routines to end.
    if (IsImageEffectOn() && avgFPS < target * MaxDisableImageEffectsPercent) {
        SetImageEffect(false);
        return true;
    }
    return false;
}

void ZuTDCamera::AdjustImageEffects(float avgFPS) {
    if (!postEffect_)
        return;
    if (DisableIfSlow(avgFPS))
        return;
    const float target = static_cast<float>(engine().time().targetFrameRate);
    // The gap between the two limits prevents flicker: at a target of 60, an average of 54 leaves
    // the effect as it is, and it returns only above 57.
    if (!postEffect_->enabled() && avgFPS > target * MinEnableImageEffectsPercent)
        SetImageEffect(true);
}

void ZuTDCamera::LateUpdate() {
    if (!cachedTransform || !targetTrans || !ZuGameManager::Instance)
        return;
    const ZuGameState state = ZuGameManager::Instance->currGameState;
    if (state != ZuGameState::PlayBegin && state != ZuGameState::Play)
        return;
    // Just x follows; y and z keep the values read in Create.
    vec3Pos.x = targetTrans->position().x + followDistanceX_;
    cachedTransform->SetPosition(vec3Pos);
}

void ZuTDCamera::SetPosX(float x) {
    if (!cachedTransform)
        return;
    glm::vec3 p = cachedTransform->position();
    p.x = x;
    vec3Pos.x = x;
    cachedTransform->SetPosition(p);
}

void ZuTDCamera::CancelMove() {
    engine().tweens().Cancel(moveTweenId);
    moveTweenId = {};
}

// Measures one window after another until the effect goes off or a state method stops the routine
// by name. The short delay keeps the first moments of the state out of the average.
engine::Routine ZuTDCamera::EnuHomeResultFPSCheck() {
    co_await engine::NextFrame();
    co_await engine::WaitForSeconds(HomeResultCheckDelay);
    for (;;) {
        const engine::GameTime& t = engine().time();
        const int64_t startFrame = t.frameCount;
        const double startTime = t.time;
        co_await engine::WaitForSeconds(HomeResultCheckWindow);
        const double elapsed = engine().time().time - startTime;
        // Guards the division below when no game time has passed; a new window then starts.
        if (elapsed <= 0.0)
            continue;
        // 300 frames in 5 s give an average of 60.
        const float avg = static_cast<float>((engine().time().frameCount - startFrame) / elapsed);
        if (DisableIfSlow(avg))
            co_return;
    }
}

engine::Routine ZuTDCamera::EnuPlayFPSCheck() {
    co_await engine::NextFrame();
    for (;;) {
        const engine::GameTime& t = engine().time();
        const int64_t startFrame = t.frameCount;
        const double startTime = t.time;
        co_await engine::WaitForSeconds(PlayCheckWindow);
        const double elapsed = engine().time().time - startTime;
        if (elapsed <= 0.0)
            continue;
        // Stored, unlike the home average, because StartResultBeginState judges it after this
        // routine has been stopped.
        lastPlayAvgFPS_ = static_cast<float>((engine().time().frameCount - startFrame) / elapsed);
        if (DisableIfSlow(lastPlayAvgFPS_))
            co_return;
    }
}

void ZuTDCamera::StartHomeBeginState() {
    // Cancelled before the jump, or a glide from the result would pull x away again on its next
    // step.
    CancelMove();
    SetPosX(followDistanceX_);
    engine().routines().Stop(this, kHomeResultCheck);
    if (postEffect_)
        engine().routines().Start(this, kHomeResultCheck, EnuHomeResultFPSCheck());
}

void ZuTDCamera::StartHomeEndState() {
    engine().routines().Stop(this, kHomeResultCheck);
}

void ZuTDCamera::StartPlayBeginState() {
    // The follow owns x from now on; a glide still running would fight it.
    CancelMove();
    engine().routines().Stop(this, kPlayCheck);
    if (postEffect_)
        engine().routines().Start(this, kPlayCheck, EnuPlayFPSCheck());
}

void ZuTDCamera::StartResultBeginState() {
    engine().routines().Stop(this, kPlayCheck);
    // The one place here where the effect can come back on, as both routines only switch it off.
    // The play routine is stopped first, so the average no longer changes.
    AdjustImageEffects(lastPlayAvgFPS_);
    engine().routines().Stop(this, kHomeResultCheck);
    if (postEffect_)
        engine().routines().Start(this, kHomeResultCheck, EnuHomeResultFPSCheck());
    if (!cachedTransform)
        return;
    const float initX = ZuTDPlatformContainer::Instance
                            ? ZuTDPlatformContainer::Instance->GetInitCamTargetPosX()
                            : 0.0f;
    CancelMove();
    // Starts from wherever the follow left the camera and ends at the usual distance: with initX 2
    // and a distance of 4 it stops at x = 6. The id is kept so that CancelMove can end the glide
    // early.
    moveTweenId = engine()
                      .tweens()
                      .Value(&gameObject(), cachedTransform->position().x, initX + followDistanceX_,
                             ResultMoveDuration, [this](float x) { SetPosX(x); })
                      .SetEase(engine::Ease::InOutQuad)
                      .id();
}

void ZuTDCamera::StartResultEndState() {
    engine().routines().Stop(this, kHomeResultCheck);
}
