/*
 * Chooses which coins go with a wall and where they sit. Create finds the three coins by child
 * name and gives them the values 1, 3 and 5; a missing one is logged, stays null and is skipped
 * later. The obstacle container calls Show before it raises showCount, so the tiers count the
 * walls shown earlier in the game.
 */
#include "world/platform/ZuTDCoinContainer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "world/platform/ZuTDCoin.h"
#include "world/platform/ZuTDObstacleContainer.h"

namespace {

ZuTDCoin* FindCoin(engine::GameObject& parent, const char* name) {
    engine::GameObject* obj = parent.Find(name);
    ZuTDCoin* coin = obj ? obj->GetComponent<ZuTDCoin>() : nullptr;
    if (!coin)
        parent.engine().log().Error("ZuTDCoinContainer: no child \"{}\" with a ZuTDCoin", name);
    return coin;
}

}  // namespace

void ZuTDCoinContainer::Create() {
    coinSmall = FindCoin(gameObject(), "Coin Small");
    coinMiddle = FindCoin(gameObject(), "Coin Middle");
    coinBig = FindCoin(gameObject(), "Coin Big");
    if (coinSmall)
        coinSmall->Create(1);
    if (coinMiddle)
        coinMiddle->Create(3);
    if (coinBig)
        coinBig->Create(5);
}

void ZuTDCoinContainer::Show(int wallHollStartBlockIndex, int hollCount) {
    const int n = ZuTDObstacleContainer::Instance ? ZuTDObstacleContainer::Instance->showCount : 0;
    engine::Random& random = engine().random();
    // The hole coin first, then the air coin, each drawing its own position.
    ZuTDCoin* holeCoin = coinSmall;
    glm::vec3* holePos = &vec3CoinSmallLocalPos;
    ZuTDCoin* airCoin = nullptr;
    glm::vec3* airPos = nullptr;
    // With 20 earlier walls only the small coin is placed; at 21 the middle coin takes the hole
    // and the small one the air; at 41 they become big and middle.
    if (n >= 41) {
        holeCoin = coinBig;
        holePos = &vec3CoinBigLocalPos;
        airCoin = coinMiddle;
        airPos = &vec3CoinMiddleLocalPos;
    } else if (n >= 21) {
        holeCoin = coinMiddle;
        holePos = &vec3CoinMiddleLocalPos;
        airCoin = coinSmall;
        airPos = &vec3CoinSmallLocalPos;
    }
    // For a hole of 4 blocks from block 3, the draw of 0 to 3 gives heights 3 to 6; this relies on
    // the integer Range leaving out its upper bound.
    const float holeY = static_cast<float>(wallHollStartBlockIndex + random.Range(0, hollCount));
    Place(holeCoin, *holePos, 0.0f, holeY, "hole");
    if (airCoin) {
        // Gives an x from -8 to -3.2, so the coin comes before the wall.
        const float airX = -16.0f * random.Range(0.2f, 0.5f);
        const float airY = random.Range(1.0f, 6.5f);
        Place(airCoin, *airPos, airX, airY, "air");
    }
}

void ZuTDCoinContainer::Place(ZuTDCoin* coin, glm::vec3& vec3LocalPos, float x, float y,
                              const char* where) {
    // The stored position is updated even when the coin is missing; z keeps its 0.
    vec3LocalPos.x = x;
    vec3LocalPos.y = y;
    if (!coin)
        return;
    engine()
        .trace()
        .Event("coin")
        .Str("placed", ZuTDCoin::SizeName(coin->GetCoinCount()))
        .Str("where", where)
        .Num("x", x)
        .Num("y", y);
    coin->Show(vec3LocalPos);
}

void ZuTDCoinContainer::Hide() {
    if (coinSmall)
        coinSmall->Hide();
    if (coinMiddle)
        coinMiddle->Hide();
    if (coinBig)
        coinBig->Hide();
}
