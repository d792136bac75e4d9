// ZuUIPlayScreenBtn: the invisible touch area over the play screen. Holding it charges the
// cube's jump; leaving it stops the charge; the end of a touch that began on it always asks
// the cube to jump, wherever the finger is by then. It also carries the first plays' hint,
// which disappears 5 s of game time into a play and never comes back during that launch. The
// 5 s run on game time only, so they stand still in a pause and carry on, not start over and
// not stop, when a panel over the play screen (settings) hides and shows the area again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/input/PointerTarget.h"
#include "engine/routine/Routine.h"

class ZuUIPlayScreenBtn : public engine::Component,
                          public engine::SingleInstance<ZuUIPlayScreenBtn>,
                          public engine::PointerTarget {
  public:
    static constexpr int MaxTutoPlayCount = 2;
    static constexpr int MinNoTutoBestScore = 4;
    static constexpr double TutoShowDuration = 5.0;

    bool isPointerDown() const { return isPointerDown_; }
    bool isTutoShown() const;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }
    // A hidden area can't be held.
    void OnDisable() override { PointerRelease(); }
    // Shown again (its routines were stopped when it was hidden): the hint's wait goes on.
    void OnEnable() override;

    void Create();
    void StartPlayBeginState();
    // Forgets the touch without jumping.
    void PointerRelease() { isPointerDown_ = false; }

    void OnPointerDown(const engine::PointerEvent& eventData) override;
    void OnPointerUp(const engine::PointerEvent& eventData) override;
    void OnPointerExit(const engine::PointerEvent& eventData) override;

  private:
    void StartHideTuto();
    engine::Routine EnuHideTuto(double wait);

    engine::GameObject* tutoObj = nullptr;
    double tutoHideTime_ = -1.0;  // game time at which the hint goes; negative: not counting
    bool isPointerDown_ = false;
};
