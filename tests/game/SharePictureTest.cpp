// Shares that ask for a screenshot carry one: the settings share and the unlock share save a
// PNG picture of the screen beside their text, under the same name, and the share trace names
// it (headless: the made-up picture, as the GIF's placeholder frames are).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ZuDataManager.h"
#include "progression/ZuUICharacterItemBtn.h"
#include "progression/ZuUICharacterScrollView.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;

// A finger's tap at the centre of the one active object whose path ends with `path`.
void TapAt(GameHarness& game, const std::string& path) {
    // Stays null when nothing matches. The search does not stop at a hit, so with several matches
    // the last one visited is tapped; pass an ending that a single active object has.
    engine::GameObject* o = nullptr;
    game.engine().ForEachObject([&](engine::GameObject& g) {
        const std::string p = g.Path();
        // The length test must come first: a path shorter than the ending would make the
        // subtraction wrap round, and compare would throw for a start position past the end.
        if (g.activeInHierarchy() && p.size() >= path.size() &&
            p.compare(p.size() - path.size(), path.size(), path) == 0)
            o = &g;
    });
    // An ASSERT in a helper returns from that helper alone, so the calling share function goes on
    // to its next tap after a failure here.
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(game.TapCentre(*o));
    ASSERT_TRUE(game.RunSeconds(1.0));
}

void ShareFromSettings(GameHarness& game) {
    TapAt(game, "Navigation Bar/Settings Btn");
    TapAt(game, "Settings Panel/Share Btn");
}

void ShareAnUnlockedCharacter(GameHarness& game) {
    // The coins are added before the purchase is confirmed, since a fresh game starts with none to
    // pay with.
    ZuDataManager::Instance->AddCoin(1000);
    TapAt(game, "Bottom Menu/Character Btn");
    const ZuUICharacterItemBtn* locked = nullptr;
    // Inactive buttons are passed over because TapAt looks for active objects; without a break,
    // the last locked character in the list is the one bought.
    for (const ZuUICharacterItemBtn* b : ZuUICharacterScrollView::Instance->arrItemBtn)
        if (b->gameObject().activeSelf() &&
            !ZuDataManager::Instance->IsCharacterPurchased(b->GetCharacterName()))
            locked = b;
    ASSERT_NE(locked, nullptr);
    TapAt(game, locked->gameObject().Path());
    TapAt(game, "Character Buy Confirm Panel/Content Container/Content/Yes Btn");
    TapAt(game, "Character Unlock Share Panel/Content Container/Content/Share Btn");
}

struct ShareCase {
    // Used as the last part of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    std::function<void(GameHarness&)> share;
};

class SharePicture : public ::testing::TestWithParam<ShareCase> {};

TEST_P(SharePicture, IsSavedBesideTheTextAndNamedInTheTrace) {
    GameHarness game({});
    ASSERT_TRUE(game.RunUntil(ZuGameState::Home));
    ASSERT_TRUE(game.RunSeconds(1.6));
    GetParam().share(game);
    const std::vector<nlohmann::json> shares = game.Events("share");
    ASSERT_EQ(shares.size(), 1u);
    const nlohmann::json& s = shares[0];
    EXPECT_EQ(s.value("target", ""), "Native");
    ASSERT_TRUE(s.contains("path") && s.contains("image")) << s.dump();
    const fs::path text = s["path"].get<std::string>();
    const fs::path image = s["image"].get<std::string>();
    EXPECT_EQ(image.extension(), ".png");
    EXPECT_EQ(image.parent_path(), text.parent_path());
    EXPECT_EQ(image.stem(), text.stem()) << "one name for the picture and its text";
    std::ifstream in(image, std::ios::binary);
    // Filled with zero bytes, so a missing or shorter file leaves zeros in the buffer and the
    // signature comparison below fails.
    std::string head(8, '\0');
    in.read(head.data(), 8);
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
    EXPECT_GT(fs::file_size(image), 100000u) << "a picture of a quarter of the screen";
}

INSTANTIATE_TEST_SUITE_P(Shares, SharePicture,
                         ::testing::Values(ShareCase{"Settings", ShareFromSettings},
                                           ShareCase{"UnlockedCharacter",
                                                     ShareAnUnlockedCharacter}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
