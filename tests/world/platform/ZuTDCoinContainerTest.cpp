// Coins: where they are placed by show count, and what a pickup pays and in which order.
#include <gtest/gtest.h>

#include "PlatformKit.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerContact.h"

namespace {
using platform_kit::World;

// None marks a wall without an air coin in the tables below.
enum class Coin { None, Small, Middle, Big };

// Maps a table entry to the coin of that size in the container. None gives a null pointer, and
// callers dereference the result, so they must rule None out first.
ZuTDCoin* CoinOf(World& w, Coin c) {
    switch (c) {
        case Coin::Small:
            return w.coins->GetCoinSmall();
        case Coin::Middle:
            return w.coins->GetCoinMiddle();
        case Coin::Big:
            return w.coins->GetCoinBig();
        case Coin::None:
            break;
    }
    return nullptr;
}

// The rows sit on both sides of each change: 20 and 21, 40 and 41. Positions are drawn at random,
// so each row is repeated 100 times and checked against ranges instead of fixed places.
TEST(CoinContainerTest, CoinsByShowCount) {
    struct {
        const char* name;
        int showCount;
        Coin hole;
        Coin air;
    } kCases[] = {
        {"first wall", 0, Coin::Small, Coin::None}, {"20", 20, Coin::Small, Coin::None},
        {"21", 21, Coin::Middle, Coin::Small},      {"40", 40, Coin::Middle, Coin::Small},
        {"41", 41, Coin::Big, Coin::Middle},        {"900", 900, Coin::Big, Coin::Middle},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The seed depends only on the row, so a failure repeats exactly, while different rows
        // draw different positions.
        World w(static_cast<uint64_t>(c.showCount) + 1);
        for (int round = 0; round < 100; ++round) {
            // Show raises the count by one, so it is set back in each round; without this the row
            // for 20 would slip to the next coin sizes in round two.
            w.wall->showCount = c.showCount;
            w.wall->Show(w.platform->arrPlatformColumn[0]);
            for (Coin k : {Coin::Small, Coin::Middle, Coin::Big}) {
                // Checks both directions: the expected coins are on and the remaining ones are
                // off, which also catches a coin left over from the round before.
                EXPECT_EQ(CoinOf(w, k)->gameObject().activeSelf(), k == c.hole || k == c.air);
            }
            const glm::vec3 hole = CoinOf(w, c.hole)->transform().localPosition();
            const int start = w.wall->GetHollStartBlockIndex();
            EXPECT_EQ(hole.x, 0.0f);
            // The height must be a whole number because blocks sit one unit apart. With a hole
            // that starts at 1 and has 11 blocks, the coin may sit at 1 to 11.
            EXPECT_EQ(hole.y, std::floor(hole.y));
            EXPECT_GE(hole.y, static_cast<float>(start));
            EXPECT_LE(hole.y, static_cast<float>(start + w.wall->GetHollCount() - 1));
            if (c.air != Coin::None) {
                const glm::vec3 air = CoinOf(w, c.air)->transform().localPosition();
                // The air coin floats 3.2 to 8 units on the low-x side of the wall, the side the
                // cube comes from.
                EXPECT_GE(air.x, -8.0f);
                EXPECT_LE(air.x, -3.2f);
                EXPECT_GE(air.y, 1.0f);
                EXPECT_LE(air.y, 6.5f);
                EXPECT_EQ(air.z, 0.0f);
            }
            w.wall->Hide(false);
            // Asks about the hierarchy, so the coin counts as hidden whether it or a parent was
            // switched off.
            EXPECT_FALSE(CoinOf(w, c.hole)->gameObject().activeInHierarchy());
        }
    }
}

// Calls the coin container directly with a hole that starts at block 5 and is one block high. The
// only height left is 5, so the random draw has no room and the position can be compared exactly.
TEST(CoinContainerTest, OneBlockHoleHoldsTheCoinAtItsHeight) {
    World w;
    w.wall->showCount = 0;
    // The wall is inactive until it is shown, and its own Show would draw a hole of its own, so it
    // is switched on by hand.
    w.wall->gameObject().SetActive(true);
    w.coins->Show(5, 1);
    EXPECT_EQ(w.coins->GetCoinSmall()->transform().localPosition(), glm::vec3(0.0f, 5.0f, 0.0f));
}

// The coin starts at scale zero, is still at zero after 0.5 s and has reached its full 0.45 by
// 1.22 s.
TEST(CoinContainerTest, CoinPopsUpAfterAShortDelay) {
    World w;
    w.wall->Show(w.platform->arrPlatformColumn[0]);
    const ZuTDCoin* coin = w.coins->GetCoinSmall();
    EXPECT_EQ(coin->transform().localScale(), glm::vec3(0.0f));
    w.Seconds(0.5);
    EXPECT_EQ(coin->transform().localScale(), glm::vec3(0.0f));
    w.Seconds(0.72);
    EXPECT_EQ(coin->transform().localScale(), glm::vec3(0.45f));
}

TEST(CoinContainerTest, TracePlacesCoins) {
    World w;
    // The capture must start before the wall is shown; without one, Events returns an empty list.
    w.CaptureTrace();
    // 41 is the first count that puts a big coin in the hole and a middle one in the air, so both
    // kinds of event are expected, the hole first.
    w.wall->showCount = 41;
    w.wall->Show(w.platform->arrPlatformColumn[0]);
    const auto coins = w.Events("coin");
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_EQ(coins[0]["placed"], "big");
    EXPECT_EQ(coins[0]["where"], "hole");
    EXPECT_EQ(coins[0]["x"], 0);
    EXPECT_EQ(coins[1]["placed"], "middle");
    EXPECT_EQ(coins[1]["where"], "air");
    const glm::vec3 air = w.coins->GetCoinMiddle()->transform().localPosition();
    EXPECT_NEAR(coins[1]["x"].get<double>(), air.x, 1e-4);
    EXPECT_NEAR(coins[1]["y"].get<double>(), air.y, 1e-4);
}

// Hands the coin a contact made by the test, so the payout is checked without physics. The fake
// sound notes the coins and the score at the moment it is called, which reveals the order of the
// steps.
TEST(CoinContainerTest, PickupPaysCoinsThenScoreInOrder) {
    struct {
        const char* name;
        int showCount;
        Coin coin;
        int value;
    } kCases[] = {
        {"small", 0, Coin::Small, 1}, {"middle", 21, Coin::Middle, 3}, {"big", 41, Coin::Big, 5}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        World w;
        w.CaptureTrace();
        w.wall->showCount = c.showCount;
        w.wall->Show(w.platform->arrPlatformColumn[0]);
        ZuTDCoin* coin = CoinOf(w, c.coin);
        // Taken before the pickup, since the coin is switched off by it and the effect has to
        // appear at this place.
        const glm::vec3 where = coin->transform().position();
        // Balances are compared as differences, so the test does not depend on what a new world
        // starts with.
        const int coinsBefore = ZuDataManager::Instance->GetCurrCoin();
        const int64_t scoreBefore = ZuDataManager::Instance->GetCurrentScore();

        engine::TriggerContact contact;
        contact.otherLayer = ZuGameManager::LayerCharacter;
        coin->OnTriggerEnter(contact);

        EXPECT_EQ(ZuDataManager::Instance->GetCurrCoin(), coinsBefore + c.value);
        EXPECT_EQ(ZuDataManager::Instance->GetCurrentScore(), scoreBefore + c.value);
        // The coin sound comes after the coins were paid and before the score.
        EXPECT_EQ(w.sound->coinSounds, 1);
        // For the big coin the sound must see 5 more coins but still the old score.
        EXPECT_EQ(w.sound->coinsAtSound, coinsBefore + c.value);
        EXPECT_EQ(w.sound->scoreAtSound, scoreBefore);
        EXPECT_FALSE(coin->gameObject().activeSelf());
        ASSERT_NE(w.platform->coinAddPS, nullptr);
        EXPECT_TRUE(w.platform->coinAddPS->gameObject().activeSelf());
        EXPECT_EQ(w.platform->coinAddPS->transform().position(), where);

        const auto picked = w.Events("coin");
        ASSERT_FALSE(picked.empty());
        // Placing the coins has recorded events of the same kind, so the pickup is the last one.
        EXPECT_EQ(picked.back()["picked"], c.name);
        EXPECT_EQ(picked.back()["value"], c.value);
        const auto scores = w.Events("score");
        ASSERT_EQ(scores.size(), 1u);
        EXPECT_EQ(scores[0]["reason"], "coin");
        EXPECT_EQ(scores[0]["add"], c.value);
    }
}

// Contacts from the default, score and obstacle layers must leave the coin in place and silent.
// Each layer gets its own world, so the sound count starts from zero.
TEST(CoinContainerTest, OnlyTheCubesLayerPicksUp) {
    const int kOthers[] = {0, ZuGameManager::LayerScore, ZuGameManager::LayerObstacle};
    for (int layer : kOthers) {
        SCOPED_TRACE(layer);
        World w;
        w.wall->Show(w.platform->arrPlatformColumn[0]);
        engine::TriggerContact contact;
        contact.otherLayer = layer;
        w.coins->GetCoinSmall()->OnTriggerEnter(contact);
        EXPECT_TRUE(w.coins->GetCoinSmall()->gameObject().activeSelf());
        EXPECT_EQ(w.sound->coinSounds, 0);
    }
}

// Runs the pickup through real physics: a body on the character layer is placed right on the coin.
TEST(CoinContainerTest, ACubeBodyTouchingTheCoinPicksItUpOnce) {
    World w;
    w.platform->StartHomeBeginState();
    w.wall->Show(w.platform->arrPlatformColumn[2]);
    // The coin is full-sized after 1.22 s, so the probe meets it at its final scale.
    w.Seconds(1.3);  // the coin has popped up
    const glm::vec3 at = w.coins->GetCoinSmall()->transform().position();
    engine::GameObject& probe = w.e.CreateObject("Probe");
    probe.SetLayer(ZuGameManager::LayerCharacter);
    probe.transform().SetPosition(at);
    probe.AddComponent<engine::Rigidbody2D>();
    probe.AddComponent<engine::BoxCollider2D>();
    // With steps of 0.05 s, the 0.2 s below hold about four physics steps. The overlap could be
    // reported again in a later one, yet sound and coin must come only once.
    w.e.time().fixedDeltaTime = 0.05;
    w.Seconds(0.2);
    EXPECT_FALSE(w.coins->GetCoinSmall()->gameObject().activeSelf());
    EXPECT_EQ(w.sound->coinSounds, 1);
    EXPECT_EQ(ZuDataManager::Instance->GetCurrCoin(), 1);
}

}  // namespace
