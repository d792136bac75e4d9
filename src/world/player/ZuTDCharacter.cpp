/*
 * Rolls a cube along x one quarter turn at a time, charges a jump while the screen button is held,
 * and flies the cube through that jump. Create comes first, and StartPlayBeginState resets the run
 * and switches contacts on. Each frame Update goes to UpdatePlayRun or UpdatePlayJump according to
 * isJumping_, which Jump sets and Land clears. jumpDistance_ links the two: the roll fills it, the
 * flight uses it as height and aim, and Land empties it. vec3Pos and vec3LocalEulerAngles hold the
 * last settled pose, and in mid-roll only the transform is up to date.
 */
#include "world/player/ZuTDCharacter.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "audio/ZuSoundManager.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerContact.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Easing.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "world/platform/ZuTDPlatformContainer.h"
#include "world/player/ZuTDJumpDistanceBar.h"
#include "world/player/ZuTDUserContainer.h"
#include "world/player/ZuTDUserFootprint.h"
#include "world/player/ZuUIPlayScreenBtn.h"
#include "world/scenery/ZuTDCanvas.h"
#include "world/scenery/ZuTDCanvasPlayCurrScore.h"
#include "world/scenery/ZuTDContainer.h"

namespace {
// Depth of both ends of the jump bar, 0.1 beyond the cube's half width of 0.5.
constexpr float kArcZ = -0.6f;
// The pillars' full speed; with the full roll speed it makes the steps quietest.
constexpr float kFullColumnMoveSpeed = 6.0f;
const float kMaxJumpDistance = static_cast<float>(ZuTDContainer::MaxJumpDistance);
// In the air the cube keeps the speed of full rolling.
const float kAirSpeed = static_cast<float>(ZuTDContainer::MoveSpeed) * 0.5f;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// The start may lie above the end, which the fall and the bar's curve use to run a value downward.
float Ease(engine::Ease ease, float s, float e, float t) {
    return s + (e - s) * engine::EaseValue(ease, t);
}

// Looked up at each use and null while there is no user container, so callers test the result.
ZuTDJumpDistanceBar* Bar() {
    return ZuTDUserContainer::Instance ? ZuTDUserContainer::Instance->jumpDistanceBar() : nullptr;
}
ZuTDUserFootprint* Footprint() {
    return ZuTDUserContainer::Instance ? ZuTDUserContainer::Instance->footprint() : nullptr;
}
void RefreshScoreText(bool withAni) {
    if (ZuTDCanvas::Instance && ZuTDCanvas::Instance->currScore)
        ZuTDCanvas::Instance->currScore->UpdateScore(withAni);
}
void AddScore(int value, ZuScoreReason reason) {
    if (ZuDataManager::Instance)
        ZuDataManager::Instance->AddCurrentScore(value, reason);
}
}  // namespace

void ZuTDCharacter::Create() {
    engine::GameObject& go = gameObject();
    rigidbody2D = go.GetComponent<engine::Rigidbody2D>();
    // Contacts count from the start of a play only.
    if (rigidbody2D)
        rigidbody2D->simulated = false;
    // Points at the cube's own material first, so SetTexture has a target even without a renderer.
    // A material already on the renderer is kept and used instead.
    sharedMaterial = &ownMaterial_;
    if (auto* renderer = go.GetComponent<engine::MeshRenderer>()) {
        if (!renderer->sharedMaterial)
            renderer->sharedMaterial = &ownMaterial_;
        sharedMaterial = renderer->sharedMaterial;
    }
    // The mesh filter is given the address of these members, so they must live as long as it uses
    // them.
    faceCubeMesh_ = engine::Mesh::Cube(true);
    allDirCubeMesh_ = engine::Mesh::Cube(false);
    meshFilter = go.GetComponent<engine::MeshFilter>();
    if (meshFilter && !meshFilter->mesh)
        meshFilter->mesh = &allDirCubeMesh_;

    shadowProjector_ = go.GetComponent<engine::BlobShadow>();
    if (shadowProjector_ && engine().device().graphicsApi == "OpenGLES2") {
        // Projected shadows cost too much on that class of device.
        shadowProjector_->SetEnabled(false);
        // A null projector makes UpdateShadow and StartResultBeginState skip the shadow.
        shadowProjector_ = nullptr;
    }

    vec3InitPos = {0.0f, 0.5f, 0.0f};
    vec3Pos = vec3InitPos;
    PlaceAt(vec3Pos);
    // The cube turns about its bottom edge, so the pivot lies at height 0, half a unit below the
    // centre.
    vec3PivotPoint.y = vec3InitPos.y - 0.5f;

    vec3LocalEulerAngles = transform().localEulerAngles();
    vec3InitLocalEulerAngles = vec3LocalEulerAngles;
}

void ZuTDCharacter::SetTexture(const engine::Texture* texture,
                               ZuCharacterTextureType characterTextureType) {
    if (sharedMaterial)
        sharedMaterial->SetTexture("_MainTex", texture);
    if (!meshFilter)
        return;
    // Face and Flag pictures use the cube built with true, the other types the one built with
    // false.
    const bool frontOnly = characterTextureType == ZuCharacterTextureType::Face ||
                           characterTextureType == ZuCharacterTextureType::Flag;
    meshFilter->mesh = frontOnly ? &faceCubeMesh_ : &allDirCubeMesh_;
}

// Restores the pose only. The pivot and the jump state stay as they were until StartPlayBeginState
// sets them.
void ZuTDCharacter::InitTrans() {
    vec3Pos = vec3InitPos;
    PlaceAt(vec3Pos);
    vec3LocalEulerAngles = vec3InitLocalEulerAngles;
    ApplyLocalEulerAngles();
}

// ---------------------------------------------------------------------------------------------
// States

void ZuTDCharacter::StartHomeBeginState() {
    gameObject().SetActive(true);
    InitTrans();
}

void ZuTDCharacter::StartPlayBeginState() {
    gameObject().SetActive(true);
    if (rigidbody2D)
        rigidbody2D->simulated = true;
    // Taken from vec3Pos without moving the cube, so the position must already be settled, as
    // InitTrans leaves it. The pivot is the leading edge: 0.5 for a cube at x 0.
    vec3PivotPoint.x = vec3Pos.x + 0.5f;
    isJumping_ = false;
    rollAngle = 0.0f;
    vec3JumpBarEndWorldPos.x = 0.0f;
    vec3JumpBarEndWorldPos.y = ZuTDJumpDistanceBar::MinBottomPosY;
    jumpDistance_ = 0.0f;
    jumpTime = 0.0f;
    jumpUpDuration_ = 0.0f;
    jumpDownDuration_ = 0.0f;
    rotSpeed_ = 0.0f;
    StartRotSpeedTween(0.0f);
}

void ZuTDCharacter::StartPlayDeadBeginState() {
    // Stops both the roll speed tween and the turn of an unfinished jump, since both are tied to
    // this object. isJumping_ keeps its value until the next StartPlayBeginState.
    engine().tweens().CancelAll(&gameObject());
    if (rigidbody2D)
        rigidbody2D->simulated = false;
    gameObject().SetActive(false);
}

// Puts the cube back in its first pose but does not activate it; the home and play starts do that.
void ZuTDCharacter::StartResultBeginState() {
    InitTrans();
    if (shadowProjector_) {
        shadowProjector_->opacity = 1.0f;
        shadowProjector_->size = 1.0f;
    }
}

// ---------------------------------------------------------------------------------------------
// Frame

void ZuTDCharacter::Update() {
    if (!IsPlayState())
        return;
    const float dt = static_cast<float>(engine().time().deltaTime);
    if (isJumping_) {
        UpdatePlayJump(dt);
    } else {
        UpdatePlayRun(dt);
    }
}

// Turns the transform about the leading bottom edge by a small angle per frame. The settled pose
// changes only when the quarter is complete, and writing it back then removes the rounding error
// of the many small rotations.
void ZuTDCharacter::UpdatePlayRun(float dt) {
    CalcJumpDistance(dt);

    const float a = rotSpeed_ * dt;
    tempRotAngle = a;
    rollAngle += a;
    // The part of the angle beyond 90 is dropped, so each quarter starts from 0.
    if (rollAngle >= 90.0f) {
        // A finished quarter turn lands exactly on the next block.
        rollAngle = 0.0f;
        vec3Pos.x += static_cast<float>(ZuTDContainer::BlockSize);
        PlaceAt(vec3Pos);
        vec3LocalEulerAngles.z -= 90.0f;
        ApplyLocalEulerAngles();
        vec3PivotPoint.x = vec3Pos.x + 0.5f;
        // The value passed falls from 1.0 with both speeds at 0 to 0.2 with both at their maximum.
        if (ZuSoundManager::Instance) {
            ZuSoundManager::Instance->PlaySoundTDStep(1.0f - 0.4f * rotSpeed_ / MaxRotSpeed -
                                                      0.4f * ColumnMoveSpeed() /
                                                          kFullColumnMoveSpeed);
        }
        AddScore(1, ZuScoreReason::Roll);
        RefreshScoreText(false);
    } else {
        transform().RotateAround(vec3PivotPoint, vec3PivotAxis, a);
    }

    if (jumpDistance_ > 0.0f) {
        // Uses the live position because the centre rises and falls during a roll, while vec3Pos
        // still holds the last block.
        const glm::vec3 p = transform().position();
        vec3JumpBarStartWorldPos = {p.x, p.y, kArcZ};
        vec3JumpBarEndWorldPos = {p.x + jumpDistance_, ZuTDJumpDistanceBar::MinBottomPosY, kArcZ};
        if (ZuTDJumpDistanceBar* bar = Bar()) {
            bar->SetStartEndPos(vec3JumpBarStartWorldPos, vec3JumpBarEndWorldPos, 0.0f);
            bar->SetAlphaPercent(1.0f);
        }
    }
}

// Adds to the charge while the button is down, up to the maximum. Only the rolling branch calls
// it, so nothing is charged in the air, and a charge outlasts the release of the button until Jump
// uses it.
void ZuTDCharacter::CalcJumpDistance(float dt) {
    const ZuUIPlayScreenBtn* btn = ZuUIPlayScreenBtn::Instance;
    if (!btn || !btn->isPointerDown() || jumpDistance_ >= kMaxJumpDistance)
        return;
    // An exact comparison works here because the charge is reset to a literal 0.
    if (jumpDistance_ == 0.0f) {
        if (ZuTDJumpDistanceBar* bar = Bar())
            bar->SetAlphaPercent(1.0f);
    }
    jumpDistance_ = std::min(kMaxJumpDistance, jumpDistance_ + dt * JumpDistAddSpeed);
}

void ZuTDCharacter::Jump() {
    // A dead or resting cube does not take off, whatever was charged before.
    if (isJumping_ || jumpDistance_ <= 0.0f || !IsPlayState())
        return;
    isJumping_ = true;
    // The jump may begin in mid-roll, so x is taken from the transform. The height is not carried
    // on: UpdatePlayJump counts it from the resting height.
    vec3Pos = transform().position();
    jumpTime = 0.0f;
    // Raises a short tap to a jump of 1. It follows the test for zero, so a cube without charge
    // stays down, and it keeps both durations above zero.
    jumpDistance_ = std::max(jumpDistance_, 1.0f);
    engine().trace().Event("jump").Num("charge", jumpDistance_);

    const float p = jumpDistance_ / kMaxJumpDistance;
    // The charge is also the peak height, so dividing it by a speed gives the time for each half.
    // The speeds themselves shift with the share p.
    jumpUpDuration_ = jumpDistance_ / Lerp(MinJumpUpSpeed, MaxJumpUpSpeed, p);
    jumpDownDuration_ = jumpDistance_ / Lerp(MinJumpDownSpeed, MaxJumpDownSpeed, p);
    jumpBarAngleSpeed_ = engine().random().Range(MaxJumpBarAngleSpeed, MinJumpBarAngleSpeed) *
                         Lerp(LowJumpBarAngleSpeedMultiply, 1.0f, p);

    vec3JumpBarStartWorldPos = {vec3Pos.x, vec3Pos.y, kArcZ};
    vec3JumpBarEndWorldPos = {vec3Pos.x + jumpDistance_, ZuTDJumpDistanceBar::MinBottomPosY, kArcZ};
    if (ZuTDJumpDistanceBar* bar = Bar())
        bar->SetStartEndPos(vec3JumpBarStartWorldPos, vec3JumpBarEndWorldPos, 0.0f);
    if (ZuTDUserFootprint* footprint = Footprint())
        footprint->SetParentCharacter();

    // Whole quarter turns in the air, from the rotation of the last finished roll.
    const float turns = std::max(1.0f, std::floor(jumpDistance_));
    // A charge of 2.7 gives 2 turns, so z ends 180 degrees lower and the cube comes down flat. The
    // target is stored because Land sets it directly.
    turnTargetZ_ = vec3LocalEulerAngles.z - turns * 90.0f;
    turnTweenId_ = engine()
                       .tweens()
                       .Value(&gameObject(), vec3LocalEulerAngles.z, turnTargetZ_,
                              jumpUpDuration_ + jumpDownDuration_,
                              [this](float z) {
                                  vec3LocalEulerAngles.z = z;
                                  ApplyLocalEulerAngles();
                              })
                       .SetEase(engine::Ease::InQuad)
                       .id();

    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->PlaySoundTDJump(p);
}

// Moves x at a constant speed and takes the height from the elapsed time, first over the rise and
// then over the fall. A longer charge therefore carries the cube further only by keeping it in the
// air longer.
void ZuTDCharacter::UpdatePlayJump(float dt) {
    vec3Pos.x += dt * kAirSpeed;
    jumpTime += dt;
    ZuTDJumpDistanceBar* bar = Bar();

    if (jumpTime <= jumpUpDuration_) {
        const float t = jumpTime / jumpUpDuration_;
        // OutCirc leaves the ground fast and slows toward the peak.
        vec3Pos.y = vec3InitPos.y + Ease(engine::Ease::OutCirc, 0.0f, jumpDistance_, t);
        vec3JumpBarStartWorldPos.x = vec3Pos.x;
        vec3JumpBarStartWorldPos.y = vec3Pos.y;
        // The aim stays on its pillar, which slides back.
        vec3JumpBarEndWorldPos.x -= ColumnMoveSpeed() * dt;
        vec3JumpBarEndWorldPos.y = ZuTDJumpDistanceBar::MinBottomPosY;
        const float twice = 2.0f * t;
        // The bend grows to the middle of the rise and shrinks again: at full charge it is 5 at t
        // 0.5, 2.5 at t 0.75 and 0 at the peak.
        const float curveStrength =
            jumpDistance_ * 5.0f / kMaxJumpDistance * (twice <= 1.0f ? twice : 2.0f - twice);
        if (bar)
            bar->SetStartEndPos(vec3JumpBarStartWorldPos, vec3JumpBarEndWorldPos, curveStrength);
        // Refreshed through the rise so that the fall can swing the bar on from its last offset.
        vec3JumpBarEndRelativePos = {vec3JumpBarEndWorldPos.x - vec3Pos.x,
                                     vec3JumpBarEndWorldPos.y - vec3Pos.y, 0.0f};
    } else {
        const float a = (jumpTime - jumpUpDuration_) / jumpDownDuration_;
        if (a < 1.0f) {
            // InCubic hangs near the peak and then drops: halfway through the fall the cube still
            // has 87.5 percent of its height.
            vec3Pos.y = vec3InitPos.y + Ease(engine::Ease::InCubic, jumpDistance_, 0.0f, a);
            // Over the four quarters of the fall the bend runs 0, -1, 0, 1, 0, and each quarter is
            // stretched to its own 0 to 1 range by the factor 4.
            float curveStrength;
            if (a < 0.25f) {
                curveStrength = Ease(engine::Ease::OutCirc, 0.0f, -1.0f, 4.0f * a);
            } else if (a < 0.5f) {
                curveStrength = Ease(engine::Ease::InCirc, -1.0f, 0.0f, 4.0f * (a - 0.25f));
            } else if (a < 0.75f) {
                curveStrength = Ease(engine::Ease::InCirc, 0.0f, 1.0f, 4.0f * (a - 0.5f));
            } else {
                curveStrength = Ease(engine::Ease::InCirc, 1.0f, 0.0f, 4.0f * (a - 0.75f));
            }
            vec3JumpBarStartWorldPos.x = vec3Pos.x;
            vec3JumpBarStartWorldPos.y = vec3Pos.y;
            const glm::quat swing =
                glm::angleAxis(glm::radians(jumpBarAngleSpeed_ * dt), glm::vec3(0.0f, 0.0f, 1.0f));
            // The swing builds up in the stored offset from frame to frame. The shrinking by 1 - a
            // is applied only to the drawn end point, as storing it would shrink the bar again
            // each frame.
            vec3JumpBarEndRelativePos = swing * vec3JumpBarEndRelativePos;
            vec3JumpBarEndWorldPos =
                vec3JumpBarStartWorldPos + vec3JumpBarEndRelativePos * (1.0f - a);
            if (bar)
                bar->SetStartEndPos(vec3JumpBarStartWorldPos, vec3JumpBarEndWorldPos,
                                    curveStrength);
        } else {
            // Land corrects vec3Pos but does not move the cube; the PlaceAt after this branch
            // does, in the same frame.
            Land();
        }
    }

    PlaceAt(vec3Pos);
    UpdateShadow();
}

// Ends the flight and prepares the next roll. The x reached in the air is kept, not snapped to a
// block, so later quarter turns step on from there.
void ZuTDCharacter::Land() {
    vec3Pos.y = vec3InitPos.y;
    isJumping_ = false;
    jumpDistance_ = 0.0f;
    if (ZuTDJumpDistanceBar* bar = Bar())
        bar->SetAlphaPercent(0.0f);
    engine().trace().Event("land");
    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->PlaySoundTDLand();
    AddScore(1, ZuScoreReason::Land);

    rollAngle = 0.0f;
    // The turn ends exactly on its last quarter, even when the tween has a step to go.
    engine().tweens().Cancel(turnTweenId_);
    vec3LocalEulerAngles.z = turnTargetZ_;
    ApplyLocalEulerAngles();
    // The cube came down at a new x, so the old pivot would swing it about a distant point.
    vec3PivotPoint.x = vec3Pos.x + 0.5f;
    if (ZuTDUserFootprint* footprint = Footprint())
        footprint->SetParentUser();

    // Rolling resumes from a share of the full speed instead of from rest.
    StartRotSpeedTween(MaxRotSpeed * RotSpeedRatio);
}

// Replaces a running speed-up, so two tweens never write rotSpeed_ together. The time shrinks with
// the speed still missing: from half of the maximum it takes half of RotSpeedUpDuration.
void ZuTDCharacter::StartRotSpeedTween(float from) {
    engine().tweens().Cancel(speedTweenUniqueId);
    rotSpeed_ = from;
    const float duration = (MaxRotSpeed - from) * RotSpeedUpDuration / MaxRotSpeed;
    speedTweenUniqueId =
        engine()
            .tweens()
            .Value(&gameObject(), from, MaxRotSpeed, duration, [this](float v) { rotSpeed_ = v; })
            .SetEase(engine::Ease::InCirc)
            .id();
}

// Fades the shadow with height and moves its size from near 1 toward MaxShadowSizeMultiplier. The
// height is that of the centre, so even a resting cube counts as 0.5 up.
void ZuTDCharacter::UpdateShadow() {
    if (!shadowProjector_)
        return;
    const float h = std::clamp(vec3Pos.y / MaxShadowDistance, 0.0f, 1.0f);
    const float opacity = (1.0f - h) * MaxShadowOpacity;
    shadowProjector_->opacity = opacity;
    shadowProjector_->size = Lerp(MaxShadowSizeMultiplier, 1.0f, opacity);
}

// ---------------------------------------------------------------------------------------------
// Contacts

void ZuTDCharacter::OnTriggerEnter(const engine::TriggerContact& contact) {
    // Contacts arrive only between the start of a play and a death, because simulated is off
    // otherwise. Layers other than these two have no effect.
    if (contact.otherLayer == ZuGameManager::LayerObstacle) {
        engine().trace().Event("hit").Int("layer", ZuGameManager::LayerObstacle);
        if (ZuSoundManager::Instance)
            ZuSoundManager::Instance->PlaySoundTDCharacterDeadCollision();
        if (ZuGameManager::Instance)
            ZuGameManager::Instance->StartPlayDeadBeginState();
    } else if (contact.otherLayer == ZuGameManager::LayerScore) {
        if (ZuSoundManager::Instance)
            ZuSoundManager::Instance->PlaySoundTDScore();
        // Added before the refresh so that the animated text can show the new total.
        AddScore(10, ZuScoreReason::Wall);
        RefreshScoreText(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Helpers

glm::vec3 ZuTDCharacter::GetPos() const {
    return transform().position();
}

// Live world x, also in mid-roll; the platform row compares it with its leftmost column to decide
// on recycling.
float ZuTDCharacter::GetPosX() const {
    return transform().position().x;
}

// Leaves vec3Pos alone, so a caller passing another position would have to store it too.
void ZuTDCharacter::PlaceAt(const glm::vec3& pos) {
    transform().SetPosition(pos);
}

void ZuTDCharacter::ApplyLocalEulerAngles() {
    transform().SetLocalEulerAngles(vec3LocalEulerAngles);
}

// PlayBegin counts as play here, so the cube already rolls and can jump while the platform row
// still stands.
bool ZuTDCharacter::IsPlayState() {
    if (!ZuGameManager::Instance)
        return false;
    const ZuGameState s = ZuGameManager::Instance->currGameState;
    return s == ZuGameState::PlayBegin || s == ZuGameState::Play;
}

float ZuTDCharacter::ColumnMoveSpeed() {
    return ZuTDPlatformContainer::Instance ? ZuTDPlatformContainer::Instance->columnMoveSpeed
                                           : 0.0f;
}
