// ZuTDCoinContainer: places the three coins with each wall. Its frame is the wall's frame
// (x = 0 is the wall's column, y = k the height of wall block k). One coin always sits in the
// hole, at the height of one of its blocks; later walls add a second coin in the air before
// the wall, and the coins grow in value as more walls are shown in one game.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuTDCoin;

class ZuTDCoinContainer : public engine::Component,
                          public engine::SingleInstance<ZuTDCoinContainer> {
  public:
    void Awake() override { RegisterInstance(this); }

    void Create();
    void Show(int wallHollStartBlockIndex, int hollCount);
    void Hide();

    ZuTDCoin* GetCoinSmall() const { return coinSmall; }
    ZuTDCoin* GetCoinMiddle() const { return coinMiddle; }
    ZuTDCoin* GetCoinBig() const { return coinBig; }

  private:
    void Place(ZuTDCoin* coin, glm::vec3& vec3LocalPos, float x, float y, const char* where);

    ZuTDCoin* coinSmall = nullptr;
    glm::vec3 vec3CoinSmallLocalPos{0.0f};
    ZuTDCoin* coinMiddle = nullptr;
    glm::vec3 vec3CoinMiddleLocalPos{0.0f};
    ZuTDCoin* coinBig = nullptr;
    glm::vec3 vec3CoinBigLocalPos{0.0f};
};
