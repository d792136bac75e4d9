// ZuTDObstacleContainer: the one obstacle wall, a stack of 13 blocks with a hole. Each Show
// builds a new wall on the given column: the hole shrinks, spikes spread and a decoy gap
// appears as more walls are shown in one game, and the coins are placed with it. The bottom
// and top blocks are never part of the hole, and a decoy gap is always separated from the
// hole by at least one solid block. A hidden wall carries no column.
#pragma once

#include <glm/vec3.hpp>

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuTDObstacle;
class ZuTDPlatformColumn;

class ZuTDObstacleContainer : public engine::Component,
                              public engine::SingleInstance<ZuTDObstacleContainer> {
  public:
    static constexpr int MaxObstacleCount = 13;
    static constexpr int MinObstacleHideCount = 2;
    static constexpr int InitObstacleHideCount = 6;
    // Block i sits this many units times i above the wall's origin.
    static constexpr float ObstacleBlockSize = 1.0f;
    static constexpr const char* strObstaclePrefabPath = "Prefabs/TD/Obstacle";

    // Walls shown since the last StartHomeBeginState; read by others, written only here.
    int showCount = 0;

    void Awake() override { RegisterInstance(this); }

    void Create();
    void Show(ZuTDPlatformColumn* parentPlatformColumn);
    void Hide(bool withAni);
    ZuTDPlatformColumn* GetParentPlatformColumn() const { return parentPlatformColumn; }
    void StartHomeBeginState();
    void StartResultBeginState();

    // The wall now standing on the row, for a player that aims at its hole: the wall's world
    // x, and the world heights of the centres of the hole's lowest and highest blocks (with
    // its column at rest), between which the cube's centre passes cleanly. True while a wall
    // is placed and the cube has not yet gone past it.
    bool GetNextHole(float& wallX, float& holeBottomY, float& holeTopY) const;
    // The last wall's hole: first block index and height in blocks.
    int GetHollStartBlockIndex() const { return wallHollStartBlockIndex; }
    int GetHollCount() const { return hollCount; }
    // The last wall's decoy gap, or -1 when it had none.
    int GetDecoyBlockIndex() const { return decoyBlockIndex; }
    int GetObstacleCount() const { return static_cast<int>(lObstacle.size()); }
    ZuTDObstacle* GetObstacle(int index) const;

  private:
    void HideBlock(int index);
    void TraceShow();

    ZuTDPlatformColumn* parentPlatformColumn = nullptr;
    std::vector<ZuTDObstacle*> lObstacle;
    glm::vec3 vec3Pos{0.0f, 1.0f, 0.0f};
    glm::vec3 vec3ShowScale{1.0f, 1.0f, 1.0f};
    glm::vec3 vec3HideScale{0.0f, 0.0f, 0.0f};
    glm::vec3 vec3ObsScale{0.85f, 0.85f, 0.85f};
    int wallHollStartBlockIndex = 0;
    int hollCount = 0;
    int decoyBlockIndex = -1;
    std::array<int, MaxObstacleCount> arrSpikeIndex{};
};
