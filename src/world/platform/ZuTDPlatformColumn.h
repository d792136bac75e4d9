// ZuTDPlatformColumn: one slot of the row of pillars, a top brick over a lower brick. It puts
// itself at a given place on the row at height 0, jumps to the far end and springs up into
// place, takes a colour with a small random variation per brick (always opaque), and passes a
// beat pulse on to one of its bricks.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string_view>
#include <vector>

#include "engine/core/Component.h"

class ZuTDPlatformBrick;

class ZuTDPlatformColumn : public engine::Component {
  public:
    static constexpr int BrickCount = 2;
    static constexpr float ShowAniDuration = 1.0f;
    // How far below the row a recycled column starts its rise.
    static constexpr float ShowAniStartPosY = -10.0f;

    // Builds the lower brick from `brickPref` and the top brick from `brickTopPref`.
    void Create(std::string_view brickPref, std::string_view brickTopPref);
    void SetLocalPosX(float posX);
    void MoveRightMost(float posX);
    float GetPosX() const;
    float GetLocalPosX() const;
    void SetColor(const glm::vec4& color);
    void PlayBeatDetectFX(float addSizeMultiply, bool isEnergy);

    // Index 0 is the top brick, 1 the lower brick; null before Create.
    ZuTDPlatformBrick* GetBrick(int index) const;

  private:
    engine::Transform* cachedTransform = nullptr;
    std::vector<ZuTDPlatformBrick*> lBrick;
    glm::vec3 vec3LocalPos{0.0f};
};
