// Autoplay: plays the game the way a good player would, for soak tests, benchmarks and demo
// recordings; it is not part of the game's rules. Before each wall it works out, from the
// cube's jump curves and the row's speed, which charge and which moment of release carry the
// cube through the hole with the most room, then presses and releases through the same input
// queue a finger uses. Lower skills misjudge both a little; with a lowest skill below the skill,
// each game from the home screen draws its own skill between the two (continues keep it), so
// a long run mixes short games and long ones. Between runs it taps the screens' own buttons as
// a finger would: the result screen's home button (or its coin continue, when allowed and
// affordable) and the home screen's play button.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/util/Random.h"
#include "game/ZuGameState.h"

class ZuGameManager;

class Autoplay : public engine::Component {
  public:
    struct Plan {
        float charge = 0.0f;        // jump distance to release at
        float takeoffDistance = 0;  // wall x minus cube x at take-off
        float margin = -1.0f;       // room left around the cube at the tightest moment
    };

    Autoplay(float skill, bool continueRuns, uint64_t seed, float lowestSkill = -1.0f)
        : skill_(skill),
          highestSkill_(skill),
          lowestSkill_(lowestSkill < 0.0f || lowestSkill > skill ? skill : lowestSkill),
          continueRuns_(continueRuns),
          random_(seed) {}

    void Update() override;

    // The best plan for a hole between holeBottom and holeTop (world heights of the free
    // space) with the row sliding at rowSpeed; margin < 0 when nothing gets through.
    static Plan PlanJump(float holeBottom, float holeTop, float rowSpeed, float chargeStep);
    // Room left for a jump of `charge` taking off `takeoffDistance` before the wall.
    static float Margin(float charge, float takeoffDistance, float holeBottom, float holeTop,
                        float rowSpeed);

  private:
    void Press(bool down);
    void UpdatePlay();
    // True while an ad or an offer covers the home screen (and a step to dismiss it is taken).
    bool DismissWhatCoversHome(ZuGameManager& gm, double now);
    engine::GameObject* PlayButton() const;
    engine::GameObject* ResultChoice(const ZuGameManager& gm) const;
    // Taps the centre of `target` through the input queue, at most once a second per state.
    void TapWhenDue(engine::GameObject* target, double now);

    float skill_;
    float highestSkill_;
    float lowestSkill_;
    bool continueRuns_;
    engine::Random random_;
    ZuGameState lastState_ = ZuGameState::None;
    double stateSince_ = 0.0;
    double lastTapAt_ = -1.0;
    bool pressing_ = false;
    int plannedWall_ = -1;
    Plan plan_;
};
