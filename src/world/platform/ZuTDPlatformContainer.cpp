/*
 * Slides a ring of columns toward negative x and reuses them as they fall behind. Create builds
 * the ring; the Start methods then lay it out and steer columnMoveSpeed through one tween at a
 * time. Update reads that speed, shifts the row, and then tests the column at leftmostColIndex
 * against the cube's new distance. Recycling a column also advances the counters that pick its
 * colour and decide when the obstacle is shown. If the row could not be built, IsCreated turns the
 * movement, colour and beat code into no-ops.
 */
#include "world/platform/ZuTDPlatformContainer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/ZuGameManager.h"
#include "world/platform/ZuTDObstacleContainer.h"
#include "world/platform/ZuTDPlatformBrick.h"
#include "world/platform/ZuTDPlatformColumn.h"
#include "world/player/ZuTDCharacter.h"
#include "world/player/ZuTDUserContainer.h"
#include "world/scenery/ZuTDPS.h"

namespace {
glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void ZuTDPlatformContainer::Create() {
    engine::Engine& e = engine();
    leftmostColIndex = 0;
    rightmostColIndex = PlatformColumnCount - 1;

    const bool templatesFound = e.resources().LoadTemplate(strPlatformColPrefabPath) &&
                                e.resources().LoadTemplate(strPlatformBrickPrefabPath) &&
                                e.resources().LoadTemplate(strPlatformBrickTopPrefabPath);
    // A missing template skips the whole loop, so the last slot stays null and the check after it
    // reports the failure.
    for (int i = 0; templatesFound && i < PlatformColumnCount; ++i) {
        engine::GameObject* obj =
            e.resources().Instantiate(strPlatformColPrefabPath, &gameObject());
        ZuTDPlatformColumn* column = obj ? obj->GetComponent<ZuTDPlatformColumn>() : nullptr;
        if (!column) {
            e.log().Error("ZuTDPlatformContainer: \"{}\" has no ZuTDPlatformColumn",
                          strPlatformColPrefabPath);
            break;
        }
        column->Create(strPlatformBrickPrefabPath, strPlatformBrickTopPrefabPath);
        arrPlatformColumn[i] = column;
    }
    if (arrPlatformColumn[PlatformColumnCount - 1] == nullptr) {
        // A partial ring would break the spacing; the row stays empty instead.
        e.log().Error("ZuTDPlatformContainer: the row of columns could not be built");
        // IsCreated looks at slot 0 alone, so a half-filled array must be cleared for that test to
        // hold for every slot.
        arrPlatformColumn.fill(nullptr);
    }

    engine::GameObject* obstacleObj = gameObject().Find("Obstacle Container");
    obstacleContainer = obstacleObj ? obstacleObj->GetComponent<ZuTDObstacleContainer>() : nullptr;
    if (obstacleContainer)
        obstacleContainer->Create();
    else
        e.log().Error("ZuTDPlatformContainer: no child \"Obstacle Container\"");

    engine::GameObject* psObj = gameObject().Find("Coin Add PS");
    coinAddPS = psObj ? psObj->GetComponent<ZuTDPS>() : nullptr;
    if (!coinAddPS)
        e.log().Warning("ZuTDPlatformContainer: no child \"Coin Add PS\" with a ZuTDPS");

    startColor = GetRandColor();
    endColor = GetRandColor();
    for (int i = 0; IsCreated() && i < PlatformColumnCount; ++i) {
        arrPlatformColumn[i]->SetColor(
            Lerp(startColor, endColor, static_cast<float>(i) / NextColorBlockCountX));
    }
    currColorBlockIndex = PlatformColumnCount;
}

// Lays the columns out from the current leftmost one, not from slot 0, so their order and colour
// run carry over. With a spacing of 2 the first stands at -8 and the last at 22.
void ZuTDPlatformContainer::InitColumns() {
    if (IsCreated()) {
        for (int k = 0; k < PlatformColumnCount; ++k) {
            const int index = (leftmostColIndex + k) % PlatformColumnCount;
            arrPlatformColumn[index]->SetLocalPosX(
                static_cast<float>(k) * ZuTDPlatformBrick::TileSize + InitColumnPosX);
        }
    }
    obstacleBlockIndex = 0;
    recycleCount = 0;
}

void ZuTDPlatformContainer::Update() {
    const ZuGameManager* gm = ZuGameManager::Instance;
    if (!gm || !IsCreated())
        return;
    // PlayDeadBegin is included so that the row coasts while the speed tween brings it to rest.
    if (gm->currGameState != ZuGameState::Play && gm->currGameState != ZuGameState::PlayDeadBegin)
        return;
    MoveColumns();
    MoveColumnRightMost();
}

void ZuTDPlatformContainer::MoveColumns() {
    const float dt = static_cast<float>(engine().time().deltaTime);
    // Every column is placed from the leftmost one, so the spacing never drifts.
    float x = arrPlatformColumn[leftmostColIndex]->GetLocalPosX() - columnMoveSpeed * dt;
    for (int k = 0; k < PlatformColumnCount; ++k) {
        arrPlatformColumn[(leftmostColIndex + k) % PlatformColumnCount]->SetLocalPosX(x);
        x += ZuTDPlatformBrick::TileSize;
    }
}

// With the cube at x 0 the leftmost column is due at -8 or less. The slide of the row and the
// cube's own advance both bring that about.
void ZuTDPlatformContainer::MoveColumnRightMost() {
    const ZuTDUserContainer* user = ZuTDUserContainer::Instance;
    if (!user || !user->character())
        return;
    ZuTDPlatformColumn* leftmost = arrPlatformColumn[leftmostColIndex];
    // The row's local x is compared with the cube's world x: the row is never offset along x.
    if (leftmost->GetLocalPosX() > user->character()->GetPosX() - RecycleDistance)
        return;

    ++currColorBlockIndex;
    // Share 0.99 is followed by share 0 of a new pair whose start is the old end, so the colour
    // runs on without a jump.
    if (currColorBlockIndex >= NextColorBlockCountX) {
        currColorBlockIndex = 0;
        startColor = endColor;
        endColor = GetRandColor();
    }
    leftmost->SetColor(
        Lerp(startColor, endColor, static_cast<float>(currColorBlockIndex) / NextColorBlockCountX));
    // Reads the old rightmost column, so it must come before the indices shift; with that one at
    // 22 the recycled column goes to 24.
    leftmost->MoveRightMost(arrPlatformColumn[rightmostColIndex]->GetLocalPosX() +
                            ZuTDPlatformBrick::TileSize);

    // The column keeps its array slot and only its role changes from first to last; with c at 15
    // the leftmost index wraps to 0.
    const int c = leftmostColIndex;
    leftmostColIndex = (c + 1) % PlatformColumnCount;
    rightmostColIndex = c;
    ++recycleCount;

    ++obstacleBlockIndex;
    // After a home start the wall is due at recycles 23, 45 and 66, then every 21. A column comes
    // round again after 16, so the wall's column reaches the hiding branch before the next wall is
    // due.
    if (obstacleBlockIndex >= nextObstacleBlockCountX) {
        obstacleBlockIndex = 0;
        if (obstacleContainer)
            obstacleContainer->Show(arrPlatformColumn[c]);
        if (nextObstacleBlockCountX > MinNextObstacleBlockCountX)
            --nextObstacleBlockCountX;
    } else if (obstacleContainer &&
               obstacleContainer->GetParentPlatformColumn() == arrPlatformColumn[c]) {
        // The wall has gone 8 units behind the cube with its column.
        obstacleContainer->Hide(false);
    }
}

// One channel is fixed and strong, one is 0, and the third takes v from a low or a high band,
// which leaves out the muddy values between 0.2 and 0.6.
glm::vec4 ZuTDPlatformContainer::GetRandColor() {
    engine::Random& random = engine().random();
    const float v = random.Range(0, 2) == 1 ? random.Range(0.6f, 0.8f) : random.Range(0.0f, 0.2f);
    switch (random.Range(0, 6)) {
        case 0:
            return {0.81f, v, 0.0f, 1.0f};
        case 1:
            return {0.81f, 0.0f, v, 1.0f};
        case 2:
            return {v, 0.72f, 0.0f, 1.0f};
        case 3:
            return {0.0f, 0.72f, v, 1.0f};
        case 4:
            return {v, 0.0f, 0.9f, 1.0f};
        default:
            return {0.0f, v, 0.9f, 1.0f};
    }
}

// Uses the world position of the leftmost column; an empty row counts as 0 and gives 8.
float ZuTDPlatformContainer::GetInitCamTargetPosX() const {
    return GetLeftmostColumnPosX() + RecycleDistance;
}

float ZuTDPlatformContainer::GetLeftmostColumnPosX() const {
    return IsCreated() ? arrPlatformColumn[leftmostColIndex]->GetPosX() : 0.0f;
}

float ZuTDPlatformContainer::GetRightmostColumnPosX() const {
    return IsCreated() ? arrPlatformColumn[rightmostColIndex]->GetPosX() : 0.0f;
}

// Each beat type keeps its own place in the ring and steps one array slot per beat, wrapping after
// 15, wherever the leftmost column is at that moment. Other types change nothing.
void ZuTDPlatformContainer::PlayBeatDetectFX(const ZuBeatEventInfo& eventInfo) {
    int* index = nullptr;
    float addSizeMultiply = 0.0f;
    bool isEnergy = false;
    switch (eventInfo.type) {
        case ZuBeatEventInfo::Type::Energy:
            index = &beatDetectPlayEnergyIndex;
            addSizeMultiply = 2.0f;
            isEnergy = true;
            break;
        case ZuBeatEventInfo::Type::Kick:
            index = &beatDetectPlayKickIndex;
            addSizeMultiply = 0.4f;
            break;
        case ZuBeatEventInfo::Type::Snare:
            index = &beatDetectPlaySnareIndex;
            addSizeMultiply = 0.6f;
            break;
        case ZuBeatEventInfo::Type::HitHat:
            index = &beatDetectPlayHitHatIndex;
            addSizeMultiply = 0.8f;
            break;
        default:
            return;
    }
    if (!IsCreated())
        return;
    arrPlatformColumn[*index]->PlayBeatDetectFX(addSizeMultiply, isEnergy);
    *index = (*index + 1) % PlatformColumnCount;
}

void ZuTDPlatformContainer::StartHomeBeginState() {
    InitColumns();
    if (obstacleContainer)
        obstacleContainer->StartHomeBeginState();
    // Recycling shortens this spacing and a home start restores it, so a continue goes on with the
    // shorter one.
    nextObstacleBlockCountX = MaxNextObstacleBlockCountX;
}

void ZuTDPlatformContainer::StartPlayBeginState() {
    const ZuGameManager* gm = ZuGameManager::Instance;
    if (gm && gm->continueCount != 0)
        InitColumns();
    engine::TweenManager& tweens = engine().tweens();
    // A slow-down still running from a death must not write over the new ramp.
    tweens.Cancel(columnMoveSpeedTweenId);
    // The ramp begins only after a 2 second delay, so an old speed must not linger until then.
    // Halfway through the ramp InQuad gives a quarter of 6, which is 1.5.
    columnMoveSpeed = 0.0f;
    columnMoveSpeedTweenId =
        tweens
            .Value(&gameObject(), 0.0f, MaxColumnMoveSpeed, ColumnMoveSpeedRampDuration,
                   [this](float v) { SetColumnMoveSpeed(v); })
            .SetEase(engine::Ease::InQuad)
            .SetDelay(ColumnMoveSpeedDelay)
            .id();
}

void ZuTDPlatformContainer::StartPlayDeadBeginState() {
    engine::TweenManager& tweens = engine().tweens();
    // A death during the ramp must stop the ramp, or it would speed the row up again.
    tweens.Cancel(columnMoveSpeedTweenId);
    // Starts from the speed reached so far, so a death during the ramp causes no jolt. InCirc
    // brakes late: from 6, half of the time still leaves about 5.2.
    columnMoveSpeedTweenId =
        tweens
            .Value(&gameObject(), columnMoveSpeed, 0.0f, ColumnMoveSpeedStopDuration,
                   [this](float v) { SetColumnMoveSpeed(v); })
            .SetEase(engine::Ease::InCirc)
            .id();
}

void ZuTDPlatformContainer::StartResultBeginState() {
    if (obstacleContainer)
        obstacleContainer->StartResultBeginState();
}
