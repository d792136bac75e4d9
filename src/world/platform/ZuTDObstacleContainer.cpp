/*
 * Reuses a single stack of blocks for successive walls, moving it from column to column. Create
 * builds the blocks and leaves the wall hidden. Show makes the blocks solid, cuts the hole and
 * then the decoy, places the coins, starts the growth and only then raises showCount, which sets
 * the difficulty of the next wall. Hide lets go of the column at once, even when the blocks still
 * have to shrink. Both animations belong to this game object, so one CancelAll stops either.
 */
#include "world/platform/ZuTDObstacleContainer.h"

#include <algorithm>
#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "world/platform/ZuTDCoinContainer.h"
#include "world/platform/ZuTDObstacle.h"
#include "world/platform/ZuTDPlatformColumn.h"
#include "world/platform/ZuTDPlatformContainer.h"
#include "world/player/ZuTDCharacter.h"
#include "world/player/ZuTDUserContainer.h"

namespace {
constexpr float kShowAniDuration = 1.0f;
constexpr float kHideAniDuration = 0.3f;
// The score trigger spans the whole wall.
constexpr float kScoreTriggerHeight = 13.0f;
// Half of 13, so the trigger centred here reaches from 0 to 13 above the wall's origin.
constexpr float kScoreTriggerOffsetY = 6.5f;
}  // namespace

void ZuTDObstacleContainer::Create() {
    engine::Engine& e = engine();
    lObstacle.clear();
    lObstacle.reserve(MaxObstacleCount);
    if (e.resources().LoadTemplate(strObstaclePrefabPath)) {
        for (int i = 0; i < MaxObstacleCount; ++i) {
            engine::GameObject* obj =
                e.resources().Instantiate(strObstaclePrefabPath, &gameObject());
            ZuTDObstacle* obstacle = obj ? obj->GetComponent<ZuTDObstacle>() : nullptr;
            if (!obstacle) {
                e.log().Error("ZuTDObstacleContainer: \"{}\" has no ZuTDObstacle",
                              strObstaclePrefabPath);
                // The wall then has fewer blocks, and GetObstacle answers null for the rest.
                break;
            }
            obj->transform().SetLocalPosition(
                {0.0f, ObstacleBlockSize * static_cast<float>(i), 0.0f});
            obstacle->Create();
            obstacle->SetScale(vec3ObsScale);
            lObstacle.push_back(obstacle);
        }
    }

    engine::GameObject* score = gameObject().Find("Score");
    engine::CapsuleCollider2D* scoreCollider =
        score ? score->GetComponent<engine::CapsuleCollider2D>() : nullptr;
    if (scoreCollider) {
        scoreCollider->size.y = kScoreTriggerHeight;
        scoreCollider->offset.y = kScoreTriggerOffsetY;
    } else {
        e.log().Warning("ZuTDObstacleContainer: no child \"Score\" with a capsule trigger");
    }

    if (ZuTDCoinContainer::Instance)
        ZuTDCoinContainer::Instance->Create();
    Hide(false);
}

void ZuTDObstacleContainer::Show(ZuTDPlatformColumn* column) {
    if (!column) {
        engine().log().Warning("ZuTDObstacleContainer::Show without a column");
        return;
    }
    engine::Engine& e = engine();
    engine::Random& random = e.random();
    gameObject().SetActive(true);
    // A shrink still running from an animated hide would hide this new wall when it ends.
    e.tweens().CancelAll(&gameObject());
    for (ZuTDObstacle* obstacle : lObstacle)
        obstacle->SetScale(vec3ObsScale);

    // The draw below runs from 0 to 2, so the real chance is half of this: after 40 walls, 0.4
    // means 20 percent a block, and from 100 walls on it stays at 50 percent.
    const float spikeChance =
        showCount < 10 ? 0.0f : std::min(static_cast<float>(showCount) / 100.0f, 1.0f);
    for (ZuTDObstacle* obstacle : lObstacle)
        obstacle->Show(random.Range(0.0f, 2.0f) < spikeChance);

    parentPlatformColumn = column;
    gameObject().SetParent(&column->gameObject(), false);
    transform().SetLocalPosition(vec3Pos);

    if (showCount == 0) {
        // The first wall opens blocks 1 to 11, so only the bottom and top blocks stay.
        hollCount = 11;
    } else {
        // After 1 to 4 walls a is 6 and u is 2, giving 6 or 7 blocks; after 10, a is 4 and u is 3,
        // giving 4 to 6; from 20 on, a is 2 and u is 4, giving 2 to 5.
        const int a = std::max(MinObstacleHideCount, InitObstacleHideCount - showCount / 5);
        const int u = a == 2 ? 4 : (a <= 4 ? 3 : 2);
        hollCount = std::min(a + random.Range(0, u), 11);
    }
    // With the upper bound left out, a hole of 6 starts at 1 to 6, so its last block is at most 11
    // and block 12 stays solid.
    wallHollStartBlockIndex = random.Range(1, MaxObstacleCount - hollCount);
    for (int i = 0; i < hollCount; ++i)
        HideBlock(wallHollStartBlockIndex + i);

    decoyBlockIndex = -1;
    if (wallHollStartBlockIndex >= 4 && showCount >= 31) {
        // A hole from block 4 puts the decoy at 1 or 2, so block 3 stays solid between them.
        decoyBlockIndex = random.Range(1, wallHollStartBlockIndex - 1);
        HideBlock(decoyBlockIndex);
    }

    // The trace and the coins both read showCount, so it must not be raised before them.
    TraceShow();
    if (ZuTDCoinContainer::Instance)
        ZuTDCoinContainer::Instance->Show(wallHollStartBlockIndex, hollCount);

    transform().SetLocalScale(vec3HideScale);
    e.tweens().Scale(transform(), vec3ShowScale, kShowAniDuration).SetEase(engine::Ease::OutCirc);

    // The count stops at the largest int, since signed overflow is undefined.
    if (showCount < INT_MAX)
        ++showCount;
}

void ZuTDObstacleContainer::TraceShow() {
    engine::Trace& trace = engine().trace();
    if (!trace.enabled())
        return;
    size_t spikeCount = 0;
    // The index array cannot overflow: Create adds at most MaxObstacleCount blocks, which is its
    // size.
    for (size_t i = 0; i < lObstacle.size(); ++i) {
        if (lObstacle[i]->HasSpike())
            arrSpikeIndex[spikeCount++] = static_cast<int>(i);
    }
    const int recycle =
        ZuTDPlatformContainer::Instance ? ZuTDPlatformContainer::Instance->GetRecycleCount() : 0;
    engine::Trace::Line line = trace.Event("wall");
    line.Int("showCount", showCount)
        .Int("recycle", recycle)
        .Int("holeStart", wallHollStartBlockIndex)
        .Int("holeCount", hollCount)
        .Ints("spikes", arrSpikeIndex.data(), spikeCount);
    if (decoyBlockIndex >= 0)
        line.Int("decoy", decoyBlockIndex);
    else
        line.Null("decoy");
}

void ZuTDObstacleContainer::Hide(bool withAni) {
    engine::TweenManager& tweens = engine().tweens();
    tweens.CancelAll(&gameObject());
    // Cleared before any shrink starts, so GetNextHole reports no wall from this moment.
    parentPlatformColumn = nullptr;
    if (withAni) {
        tweens
            .Value(&gameObject(), vec3ObsScale.x, 0.0f, kHideAniDuration,
                   [this](float v) {
                       for (ZuTDObstacle* obstacle : lObstacle)
                           obstacle->SetScale(glm::vec3(v));
                   })
            .SetEase(engine::Ease::InQuad)
            .SetOnComplete([this] {
                if (ZuTDCoinContainer::Instance)
                    ZuTDCoinContainer::Instance->Hide();
                gameObject().SetActive(false);
                // Blocks return to full size as ghosts without spikes, ready for the next Show.
                for (ZuTDObstacle* obstacle : lObstacle) {
                    obstacle->SetScale(vec3ObsScale);
                    obstacle->Hide();
                }
            });
        return;
    }
    // On this path the blocks keep their colours and spikes; only the animated hide resets them.
    if (ZuTDCoinContainer::Instance)
        ZuTDCoinContainer::Instance->Hide();
    gameObject().SetActive(false);
}

void ZuTDObstacleContainer::StartHomeBeginState() {
    showCount = 0;
}

void ZuTDObstacleContainer::StartResultBeginState() {
    Hide(true);
}

bool ZuTDObstacleContainer::GetNextHole(float& wallX, float& holeBottomY, float& holeTopY) const {
    if (!parentPlatformColumn || !gameObject().activeSelf())
        return false;
    // Heights as they are once the column has finished rising.
    const engine::Transform& column = parentPlatformColumn->transform();
    glm::vec3 rest = column.localPosition();
    rest.y = 0.0f;
    const glm::vec3 base = column.parent() ? column.parent()->TransformPoint(rest) : rest;
    wallX = parentPlatformColumn->GetPosX();
    // With base.y at 0, a hole of 4 blocks from block 3 gives 0 + 1 + 3 = 4 for the bottom and 4 +
    // 3 = 7 for the top.
    holeBottomY =
        base.y + vec3Pos.y + ObstacleBlockSize * static_cast<float>(wallHollStartBlockIndex);
    holeTopY = holeBottomY + ObstacleBlockSize * static_cast<float>(hollCount - 1);
    const ZuTDUserContainer* user = ZuTDUserContainer::Instance;
    // The wall counts as passed once the cube is a full block beyond wallX; the outputs are
    // already written even when this gives false.
    if (user && user->character())
        return user->character()->GetPosX() < wallX + ObstacleBlockSize;
    return true;
}

ZuTDObstacle* ZuTDObstacleContainer::GetObstacle(int index) const {
    if (index < 0 || index >= static_cast<int>(lObstacle.size()))
        return nullptr;
    return lObstacle[index];
}

void ZuTDObstacleContainer::HideBlock(int index) {
    if (ZuTDObstacle* obstacle = GetObstacle(index))
        obstacle->Hide();
}
