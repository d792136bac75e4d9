// ZuTDCharacter: the player's cube. While the play runs it rolls forward one quarter turn at a
// time over its front bottom edge, charges a jump while the screen is held and jumps when it is
// released: it rises as high as the charge, turns a whole number of quarter turns and always
// lands back at its resting height. Each finished roll and each landing score 1, the wall's
// score trigger 10, and touching an obstacle ends the run. All motion is computed from fields,
// so a frame allocates nothing.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/tween/TweenId.h"
#include "game/ZuCharacterTextureType.h"

namespace engine {
class BlobShadow;
class MeshFilter;
class Rigidbody2D;
struct Texture;
}  // namespace engine

class ZuTDCharacter : public engine::Component {
  public:
    static constexpr float RotSpeedUpDuration = 2.0f;
    static constexpr float RotSpeedRatio = 0.5f;

    static constexpr float MaxRotSpeed = 540.0f;
    static constexpr float MinJumpUpSpeed = 12.0f;
    static constexpr float MaxJumpUpSpeed = 24.0f;
    static constexpr float MinJumpDownSpeed = 12.0f;
    static constexpr float MaxJumpDownSpeed = 18.0f;
    static constexpr float JumpDistAddSpeed = 16.0f;
    static constexpr float MinJumpBarAngleSpeed = -500.0f;
    static constexpr float MaxJumpBarAngleSpeed = -1000.0f;
    static constexpr float LowJumpBarAngleSpeedMultiply = 1.5f;

    void Create();
    void SetTexture(const engine::Texture* texture, ZuCharacterTextureType characterTextureType);

    void StartHomeBeginState();
    void StartPlayBeginState();
    void StartPlayDeadBeginState();
    void StartResultBeginState();

    glm::vec3 GetPos() const;
    float GetPosX() const;
    // The touch was released: jumps with the charge reached, if any.
    void Jump();

    bool isJumping() const { return isJumping_; }
    float rotSpeed() const { return rotSpeed_; }
    float jumpDistance() const { return jumpDistance_; }
    float jumpUpDuration() const { return jumpUpDuration_; }
    float jumpDownDuration() const { return jumpDownDuration_; }
    float jumpBarAngleSpeed() const { return jumpBarAngleSpeed_; }
    const glm::vec3& localEulerAnglesAfterRoll() const { return vec3LocalEulerAngles; }
    const engine::Mesh& faceCubeMesh() const { return faceCubeMesh_; }
    const engine::Mesh& allDirCubeMesh() const { return allDirCubeMesh_; }
    engine::BlobShadow* shadowProjector() const { return shadowProjector_; }

    void Update() override;
    void OnTriggerEnter(const engine::TriggerContact& contact) override;

  private:
    static constexpr float MaxShadowDistance = 14.0f;
    static constexpr float MaxShadowOpacity = 1.0f;
    static constexpr float MaxShadowSizeMultiplier = 1.5f;

    void InitTrans();
    void UpdatePlayRun(float dt);
    void UpdatePlayJump(float dt);
    void CalcJumpDistance(float dt);
    void Land();
    void UpdateShadow();
    void StartRotSpeedTween(float from);
    void PlaceAt(const glm::vec3& pos);
    void ApplyLocalEulerAngles();
    static bool IsPlayState();
    static float ColumnMoveSpeed();

    engine::Rigidbody2D* rigidbody2D = nullptr;
    engine::Material* sharedMaterial = nullptr;
    engine::MeshFilter* meshFilter = nullptr;
    engine::Mesh faceCubeMesh_;
    engine::Mesh allDirCubeMesh_;
    engine::TweenId speedTweenUniqueId;
    glm::vec3 vec3InitPos{0.0f, 0.5f, 0.0f};
    glm::vec3 vec3Pos{0.0f, 0.5f, 0.0f};
    glm::vec3 vec3LocalEulerAngles{0.0f};
    glm::vec3 vec3InitLocalEulerAngles{0.0f};
    float rotSpeed_ = 0.0f;
    float tempRotAngle = 0.0f;
    float rollAngle = 0.0f;
    glm::vec3 vec3PivotPoint{0.5f, 0.0f, 0.0f};
    glm::vec3 vec3PivotAxis{0.0f, 0.0f, -1.0f};
    bool isJumping_ = false;
    float jumpDistance_ = 0.0f;
    float jumpTime = 0.0f;
    float jumpUpDuration_ = 0.0f;
    float jumpDownDuration_ = 0.0f;
    glm::vec3 vec3JumpBarStartWorldPos{0.0f, 0.0f, -0.6f};
    glm::vec3 vec3JumpBarEndWorldPos{0.0f, 0.0f, -0.6f};
    glm::vec3 vec3JumpBarEndRelativePos{0.0f};
    float jumpBarAngleSpeed_ = 0.0f;
    engine::BlobShadow* shadowProjector_ = nullptr;
    // The air turn, finished exactly at the landing whatever the tween has reached by then.
    engine::TweenId turnTweenId_;
    float turnTargetZ_ = 0.0f;
    // Used when the renderer comes without a material of its own.
    engine::Material ownMaterial_;
};
