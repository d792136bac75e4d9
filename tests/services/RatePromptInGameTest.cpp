// The rate prompt in a whole game: after a best score above 300 its dialog comes up in front of
// the screens, and "rate it now" hands the store page to the URL opener (recorded, headless).
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "platform/services/RatePrompt.h"
#include "support/GameHarness.h"

namespace {
using S = ZuGameState;

TEST(RatePromptInGameTest, TheDialogOpensTheStorePageThroughTheUrlOpener) {
    GameHarness g({});
    ASSERT_TRUE(g.RunUntil(S::Home));
    ZuGameManager& gm = *ZuGameManager::Instance;
    gm.platform().ratePrompt->AddUsage(121.0 * 3600.0);
    gm.StartHomeEndState();
    ASSERT_TRUE(g.RunUntil(S::Play));
    ZuDataManager::Instance->AddCurrentScore(301, ZuScoreReason::Wall);
    gm.StartPlayDeadBeginState();
    gm.StartPlayEndState();
    ASSERT_TRUE(g.RunUntil(S::Result));
    gm.SetNextGameState(S::HomeBegin);
    gm.StartResultEndState();
    g.RunSeconds(0.2);
    engine::GameObject* dialog = g.engine().Find("UI Container/Rate Prompt");
    ASSERT_NE(dialog, nullptr) << "in front of the game's screens";
    dialog->Find("Rate Btn")->GetComponent<engine::Button>()->onClick();
    g.RunSeconds(0.1);
    EXPECT_EQ(g.engine().Find("UI Container/Rate Prompt"), nullptr);
    const auto urls = g.Events("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["result"], "recorded");
    EXPECT_EQ(urls[0]["url"], "https://apps.example.com/app/quillbop/id6471839205");
}

}  // namespace
