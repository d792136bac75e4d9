// The in-world score: hidden after Create, shown at PlayBegin, flashed at most once per 0.3 s,
// white until the run beats the stored best, faded out at ResultBegin.
#include <gtest/gtest.h>

#include "SceneryKit.h"
#include "game/ZuDataManager.h"

namespace {

// Checks the score shown in the world: its text, its flash and its fade, and in a separate test
// where the canvas stands. The fixture builds a data manager, a canvas and a score label, and
// Create leaves the label hidden. Tests put points into the data manager and then call
// UpdateScore, which copies the number to the label and may start a flash. Flashes are timed on
// game time, so frames have to run between them for a window to pass.
class CurrScoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data = &e.CreateObject("Data").AddComponent<ZuDataManager>();
        engine::GameObject& canvasObj = e.CreateObject("Canvas");
        // Inactive while it is put together, so the score's label is already there when the canvas
        // is switched on.
        canvasObj.SetActive(false);
        canvas = &canvasObj.AddComponent<ZuTDCanvas>();
        engine::GameObject& scoreObj = canvasObj.CreateChild("Curr Score");
        label = &scoreObj.AddComponent<engine::TextLabel>();
        score = &scoreObj.AddComponent<ZuTDCanvasPlayCurrScore>();
        canvasObj.SetActive(true);
        canvas->Create();
        e.Tick(0.02);  // game time moves off 0
    }
    void AddScore(int n) { data->AddCurrentScore(n, ZuScoreReason::Coin); }
    glm::vec3 Scale() const { return score->transform().localScale(); }

    engine::Engine e{scenery_kit::Config()};
    ZuDataManager* data = nullptr;
    ZuTDCanvas* canvas = nullptr;
    engine::TextLabel* label = nullptr;
    ZuTDCanvasPlayCurrScore* score = nullptr;
};

TEST_F(CurrScoreTest, HiddenAfterCreateAndShownAtPlayBegin) {
    EXPECT_EQ(canvas->currScore, score);
    EXPECT_FLOAT_EQ(label->color.a, 0.0f);
    canvas->StartPlayBeginState();
    EXPECT_EQ(label->color, glm::vec4(1.0f));
    EXPECT_EQ(label->text(), "0");
}

TEST_F(CurrScoreTest, AContinuedRunReappearsWithItsRunningScore) {
    // Added before PlayBegin, so the label has to pick up the running score when it appears,
    // grouped by thousands.
    AddScore(1234);
    canvas->StartPlayBeginState();
    EXPECT_EQ(label->text(), "1,234");
}

TEST_F(CurrScoreTest, FlashesAtMostOncePerWindowButAlwaysShowsTheNumber) {
    canvas->StartPlayBeginState();
    AddScore(3);
    score->UpdateScore(true);
    EXPECT_EQ(label->text(), "3");
    EXPECT_EQ(Scale(), glm::vec3(3.0f)) << "a flash starts with the pop";
    // The end of the running flash is kept so the test can show that a second update neither
    // restarts nor extends it.
    const double flashEnds = score->aniEndTime;
    scenery_kit::Run(e, 0.1);
    AddScore(5);
    score->UpdateScore(true);
    EXPECT_EQ(label->text(), "8");
    // The pop shrinks from 3 to 1 over 0.3 s, and this is its size after 0.1 s. InBack pulls back
    // before it moves on, so early in the pop the scale may lie above 3.
    const float running = 3.0f - 2.0f * engine::EaseValue(engine::Ease::InBack, 0.1f / 0.3f);
    EXPECT_NEAR(Scale().x, running, 1e-3f) << "the running pop is not restarted";
    EXPECT_DOUBLE_EQ(score->aniEndTime, flashEnds);
    // 0.1 s plus 0.24 s is 0.34 s since the flash began, past its 0.3 s window.
    scenery_kit::Run(e, 0.24);
    AddScore(1);
    score->UpdateScore(true);
    EXPECT_EQ(Scale(), glm::vec3(3.0f)) << "past the window a new flash starts";
    scenery_kit::Run(e, 0.34);
    EXPECT_EQ(Scale(), glm::vec3(1.0f));
    EXPECT_EQ(label->color, glm::vec4(1.0f)) << "every flash ends at the resting colour";
}

TEST_F(CurrScoreTest, UpdateWithoutAnimationChangesOnlyTheNumber) {
    canvas->StartPlayBeginState();
    AddScore(7);
    // Without animation the scale and colour must stay at rest while the number still changes.
    score->UpdateScore(false);
    EXPECT_EQ(label->text(), "7");
    EXPECT_EQ(Scale(), glm::vec3(1.0f));
    EXPECT_EQ(label->color, glm::vec4(1.0f));
}

TEST_F(CurrScoreTest, FlashTurnsBlackOnceTheRunBeatsTheBest) {
    struct Case {
        const char* name;
        int64_t best;
        int score;
        float flashChannel;  // red, green and blue of the flash
    };
    // Only a score above the best turns the flash black: 10 against 10 stays white. With no best
    // stored the value is 0, so the first point already counts as beating it.
    const Case kCases[] = {
        {"below the best", 10, 9, 1.0f},
        {"equal to the best", 10, 10, 1.0f},
        {"one above the best", 10, 11, 0.0f},
        {"first run, no best yet", 0, 1, 0.0f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        data->StartHomeEndState();  // score back to 0
        data->SetBestScore(c.best);
        canvas->StartPlayBeginState();
        // The case before ends 0.1 s into its flash. Waiting 0.4 s gets past the 0.3 s window, so
        // the next update starts a flash of its own.
        scenery_kit::Run(e, 0.4);
        AddScore(c.score);
        score->UpdateScore(true);
        EXPECT_EQ(score->bestScore, c.best);
        EXPECT_EQ(score->currScore, c.score);
        // Looks at the flash while it is under way: the colour channels already hold their flash
        // value while alpha is still between 0 and 0.5.
        scenery_kit::Run(e, 0.1);
        EXPECT_FLOAT_EQ(label->color.r, c.flashChannel);
        EXPECT_FLOAT_EQ(label->color.g, c.flashChannel);
        EXPECT_FLOAT_EQ(label->color.b, c.flashChannel);
        EXPECT_GT(label->color.a, 0.0f);
        EXPECT_LT(label->color.a, 0.5f);
    }
}

TEST_F(CurrScoreTest, FadesOutAtResultBegin) {
    canvas->StartPlayBeginState();
    canvas->StartResultBeginState();
    // The fade must still be running after 0.1 s and be complete by 0.4 s.
    scenery_kit::Run(e, 0.1);
    EXPECT_GT(label->color.a, 0.0f);
    scenery_kit::Run(e, 0.3);
    EXPECT_FLOAT_EQ(label->color.a, 0.0f);
}

TEST(WorldCanvasTest, StaysOnTheCamerasLineOfSightAndFacesIt) {
    engine::Engine e{scenery_kit::Config()};
    engine::GameObject& cam = e.CreateObject("Camera");
    cam.AddComponent<ZuTDCamera>();
    // Turned 45 degrees toward +x: the line of sight gains one unit of x per unit of depth.
    cam.transform().SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
    engine::GameObject& canvasObj = e.CreateObject("Canvas");
    canvasObj.transform().SetPosition({8.0f, 5.0f, 6.0f});
    canvasObj.AddComponent<ZuTDCanvas>().Create();
    // Two camera positions 40 apart show that the canvas keeps its x relative to the camera and
    // isn't just placed once.
    for (float camX : {3.5f, 43.5f}) {
        cam.transform().SetPosition({camX, 9.0f, -15.0f});
        e.Tick(0.02);
        // The canvas lies 6 - (-15) = 21 units deeper than the camera. At 45 degrees that is 21
        // units of x as well, so a camera at 3.5 puts it at 24.5. The x of 8 it was given is
        // replaced, while y and z are kept.
        EXPECT_NEAR(canvasObj.transform().position().x, camX + 21.0f, 1e-4f);
        EXPECT_FLOAT_EQ(canvasObj.transform().position().y, 5.0f);
        EXPECT_FLOAT_EQ(canvasObj.transform().position().z, 6.0f);
        // The text's plane is square to the line of sight: its normal is the camera's forward.
        const glm::vec3 normal = canvasObj.transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        const glm::vec3 forward = cam.transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        // The dot product of two unit vectors is 1 only when they point the same way; a canvas
        // turned to face backwards would give -1.
        EXPECT_NEAR(glm::dot(normal, forward), 1.0f, 1e-5f);
    }
}

}  // namespace
