// ZuTDPlatformContainer: the endless row of 16 pillar columns the cube rolls on. The columns
// form a ring in array order, laid edge to edge 2 units apart with no gaps; during play the
// row slides back and, at most once a frame, the column that has fallen 8 units behind the
// cube moves to the far end, recoloured. Every 21 to 23 recycled columns the wall and its
// coins are placed on the column just moved. Beat events pulse the bricks. Nothing is
// created after Create.
#pragma once

#include <glm/vec4.hpp>

#include <array>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/tween/TweenId.h"
#include "world/platform/ZuBeatEventInfo.h"

class ZuTDPlatformColumn;
class ZuTDObstacleContainer;
class ZuTDPS;

class ZuTDPlatformContainer : public engine::Component,
                              public engine::SingleInstance<ZuTDPlatformContainer> {
  public:
    static constexpr int PlatformColumnCount = 16;
    static constexpr const char* strPlatformColPrefabPath = "Prefabs/TD/Platform Col";
    static constexpr const char* strPlatformBrickPrefabPath = "Prefabs/TD/Platform Brick";
    static constexpr const char* strPlatformBrickTopPrefabPath = "Prefabs/TD/Platform Brick Top";

    // Read by others, written only here.
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    int currColorBlockIndex = 0;
    int nextObstacleBlockCountX = MaxNextObstacleBlockCountX;
    int obstacleBlockIndex = 0;
    std::array<ZuTDPlatformColumn*, PlatformColumnCount> arrPlatformColumn{};
    int leftmostColIndex = 0;
    int rightmostColIndex = PlatformColumnCount - 1;
    float columnMoveSpeed = 0.0f;
    ZuTDObstacleContainer* obstacleContainer = nullptr;
    ZuTDPS* coinAddPS = nullptr;
    int beatDetectPlayKickIndex = 0;
    int beatDetectPlaySnareIndex = 0;
    int beatDetectPlayHitHatIndex = 0;
    int beatDetectPlayEnergyIndex = 0;

    void Awake() override { RegisterInstance(this); }
    void Update() override;

    void Create();
    void StartHomeBeginState();
    void StartPlayBeginState();
    void StartPlayDeadBeginState();
    void StartResultBeginState();

    float GetColumnMoveSpeedPercent() const { return columnMoveSpeed / MaxColumnMoveSpeed; }
    float GetInitCamTargetPosX() const;
    float GetLeftmostColumnPosX() const;
    float GetRightmostColumnPosX() const;
    void PlayBeatDetectFX(const ZuBeatEventInfo& eventInfo);

    // Columns recycled since the row was last laid out.
    int GetRecycleCount() const { return recycleCount; }

  private:
    static constexpr float InitColumnPosX = -8.0f;
    static constexpr float MaxColumnMoveSpeed = 6.0f;
    static constexpr int NextColorBlockCountX = 100;
    static constexpr int MaxNextObstacleBlockCountX = 23;
    static constexpr int MinNextObstacleBlockCountX = 21;
    // A column this far behind the cube is moved to the far end.
    static constexpr float RecycleDistance = 8.0f;
    static constexpr float ColumnMoveSpeedDelay = 2.0f;
    static constexpr float ColumnMoveSpeedRampDuration = 1.0f;
    static constexpr float ColumnMoveSpeedStopDuration = 0.3f;

    bool IsCreated() const { return arrPlatformColumn[0] != nullptr; }
    void InitColumns();
    void MoveColumns();
    void MoveColumnRightMost();
    glm::vec4 GetRandColor();
    void SetColumnMoveSpeed(float v) { columnMoveSpeed = v; }

    int recycleCount = 0;
    engine::TweenId columnMoveSpeedTweenId;
};
