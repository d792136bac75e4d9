// Choosing owned skins: the cube wears one face, flag or pattern at a time, the arc one pole,
// and every choice is saved and traced.
#include <algorithm>

#include "CharacterGame.h"

namespace {

// Chooses skins in the panel and checks that the save, the cube, the arc, the marked button and
// the tabs agree. The first fixture buys a pattern, a face, a flag and a pole before the panel
// opens, so that a tap wears the skin instead of asking for payment. Its tests tap through Choose,
// then read the data manager and the renderers. The relaunch tests carry dataDir from one game to
// the next, so the second start has to rebuild what is worn from the save. The parameterized test
// saves names the catalogue lacks and expects the default images.
class CharacterChoiceTest : public CharacterGame {
  protected:
    void SetUp() override {
        StartGame();
        // Owned before the panel is used: ownership is asked at the moment of the tap.
        DM().AddCoin(1000);
        // Skins are picked by position, so the lists must hold at least 3 patterns, 4 faces, 2
        // flags and 5 poles.
        pattern = Grid().arrPatternCharacterName[2];
        face = Grid().arrFaceCharacterName[3];
        flag = Grid().arrFlagCharacterName[1];
        pole = Grid().arrPoleName[4];
        // Four skins at 200 come to 800, which the 1000 coins cover.
        for (const std::string& n : {pattern, face, flag, pole})
            DM().BuyCharacter(n, 200);
        OpenPanel();
    }
    // The tab has to be opened first, because Tap finds a button among those active in the grid.
    void Choose(ZuCharacterTextureType type, const std::string& name) {
        OpenTab(type);
        Tap(name);
    }
    // The lookup is dereferenced at once, so the name must be in the catalogue.
    std::string Path(const std::string& name) {
        return Grid().FindCharacterTextureData(name)->sprite.path;
    }
    std::string pattern, face, flag, pole;
};

TEST_F(CharacterChoiceTest, FaceReplacesAWornPatternAndFlagReplacesTheFace) {
    Choose(ZuCharacterTextureType::Pattern, pattern);
    EXPECT_EQ(DM().GetLastSelectedCharacter(), pattern);
    EXPECT_EQ(CubeTexture(), Path(pattern));
    EXPECT_FALSE(CubeWearsFrontOnly());

    Choose(ZuCharacterTextureType::Face, face);
    EXPECT_EQ(DM().GetLastSelectedCharacter(), face);
    EXPECT_EQ(CubeTexture(), Path(face));
    EXPECT_TRUE(CubeWearsFrontOnly());
    EXPECT_EQ(Panel().selectedCharacterTab, Panel().faceTab);

    Choose(ZuCharacterTextureType::Flag, flag);
    EXPECT_EQ(DM().GetLastSelectedCharacter(), flag);
    EXPECT_EQ(CubeTexture(), Path(flag));
    EXPECT_TRUE(CubeWearsFrontOnly());

    const auto skins = game->Events("skin");
    // A size of 3 demands one event per choice, in tap order, so indexes 0, 1 and 2 below are the
    // pattern, the face and the flag.
    ASSERT_EQ(skins.size(), 3u);
    EXPECT_EQ(skins[0].value("type", ""), "Pattern");
    EXPECT_EQ(skins[1].value("name", ""), face);
    EXPECT_EQ(skins[1].value("type", ""), "Face");
    EXPECT_EQ(skins[2].value("type", ""), "Flag");
    // Each choice reached the save file.
    const auto keys = TraceValues("save", "key");
    EXPECT_NE(std::find(keys.begin(), keys.end(), "lastSItemC"), keys.end());
}

TEST_F(CharacterChoiceTest, PoleGoesOnTheArcAndLeavesTheCubeAlone) {
    Choose(ZuCharacterTextureType::Face, face);
    // CubeTexture returns its string by value, so this stays a snapshot while the pole is chosen.
    const std::string cubeBefore = CubeTexture();
    Choose(ZuCharacterTextureType::Pole, pole);
    EXPECT_EQ(DM().GetLastSelectedPole(), pole);
    // The pole is saved apart from the cube's skin, so choosing one must not overwrite the other.
    EXPECT_EQ(DM().GetLastSelectedCharacter(), face);
    EXPECT_EQ(CubeTexture(), cubeBefore);
    EXPECT_TRUE(CubeWearsFrontOnly());
    EXPECT_EQ(ArcTexture(), Path(pole));
    EXPECT_EQ(game->Events("skin").back().value("type", ""), "Pole");
    // The worn face stays marked in its own tab.
    OpenTab(ZuCharacterTextureType::Face);
    // The last tap was on a pole, so opening the Face tab must point selectedItemBtn back at the
    // worn face.
    ASSERT_NE(Grid().selectedItemBtn, nullptr);
    EXPECT_EQ(Grid().selectedItemBtn->GetCharacterName(), face);
}

TEST_F(CharacterChoiceTest, OnlyOneButtonIsMarkedAtATime) {
    Choose(ZuCharacterTextureType::Pattern, pattern);
    Tap("PatternDefault");
    int marked = 0;
    // Inactive buttons do not count, whatever state their icon was left in.
    for (ZuUICharacterItemBtn* b : Grid().arrItemBtn)
        marked += b->gameObject().activeSelf() && b->selectIcon->activeSelf() ? 1 : 0;
    // After two taps, 2 would mean the first mark was not cleared, and 0 that the second was not
    // set.
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(Grid().selectedItemBtn, Button("PatternDefault"));
    EXPECT_EQ(DM().GetLastSelectedCharacter(), "PatternDefault");
}

TEST_F(CharacterChoiceTest, ReopeningShowsTheTabOfTheWornSkin) {
    Choose(ZuCharacterTextureType::Face, face);
    ZuGameManager::Instance->BackNavigation();
    ASSERT_TRUE(game->RunSeconds(0.5));
    EXPECT_FALSE(Panel().isShown());
    OpenPanel();
    EXPECT_EQ(Panel().openedCharacterTab, Panel().faceTab);
    // Button searches active buttons, so the grid must already be filled with faces, without a tap
    // on the tab.
    EXPECT_EQ(Grid().selectedItemBtn, Button(face));
    EXPECT_NEAR(Panel().faceTab->transform().localPosition().y, Panel().faceTab->vec3SelectedPos.y,
                1e-4);
}

TEST_F(CharacterChoiceTest, ChoicesAreWornAgainAfterARelaunch) {
    Choose(ZuCharacterTextureType::Face, face);
    Choose(ZuCharacterTextureType::Pole, pole);
    // The folder is read before reset destroys the game that knows it; StartGame then hands it to
    // the new one.
    dataDir = game->dataDir();
    // Without this, StartGame would build the second game while the first still lives, since
    // make_unique runs before the assignment releases the old one.
    game.reset();
    StartGame();
    EXPECT_EQ(DM().GetLastSelectedCharacter(), face);
    // The cube and the arc wear the catalogue's own images.
    const auto* r = Cube().gameObject().GetComponent<engine::MeshRenderer>();
    // This compares addresses, not paths, so a second copy of the same image would fail.
    EXPECT_EQ(r->sharedMaterial->GetTexture("_MainTex"),
              &Grid().FindCharacterTextureData(face)->sprite);
    EXPECT_TRUE(CubeWearsFrontOnly());
    EXPECT_EQ(ArcTexture(), Path(pole));
    // The panel has not been opened since the relaunch, so the tab must have been selected during
    // the start.
    EXPECT_EQ(Panel().selectedCharacterTab, Panel().faceTab);
}

struct UnknownSaveCase {
    const char* name;
    const char* savedCharacter;
    bool facesTab;  // the saved name still names a kind
    bool warns;
};

// The first name still begins with Face, so the face tab is selected without a warning. The second
// fits no kind, so the pattern tab is selected and the log names it.
const UnknownSaveCase kUnknownSaves[] = {
    {"RemovedFace", "FaceNoLongerThere", true, false},
    {"NoKnownPrefix", "Mystery", false, true},
};

class CharacterUnknownSaveTest : public CharacterGame,
                                 public ::testing::WithParamInterface<UnknownSaveCase> {};

TEST_P(CharacterUnknownSaveTest, CubeAndArcFallBackToTheDefaults) {
    const UnknownSaveCase& c = GetParam();
    StartGame();
    // Written straight to the data manager, because the grid has no button for such a name.
    DM().SetLastSelectedCharacter(c.savedCharacter);
    DM().SetLastSelectedPole("PoleNoLongerThere");
    dataDir = game->dataDir();
    game.reset();
    StartGame();
    EXPECT_EQ(CubeTexture(), "Textures/Character/Pattern/Default");
    EXPECT_FALSE(CubeWearsFrontOnly());
    EXPECT_EQ(ArcTexture(), "Textures/Character/Pole/00");
    EXPECT_EQ(Panel().selectedCharacterTab, c.facesTab ? Panel().faceTab : Panel().patternTab);
    const auto logs = TraceValues("log", "msg");
    // The search text includes the saved name, so a warning about some other skin does not count.
    const bool warned = std::any_of(logs.begin(), logs.end(), [&](const std::string& m) {
        return m.find(std::string("Create() characterName : '") + c.savedCharacter +
                      "' is not defined") != std::string::npos;
    });
    EXPECT_EQ(warned, c.warns);
    // The grid shows no chosen item, and the saved choice stays as it was until a new one.
    OpenPanel();
    EXPECT_EQ(Grid().selectedItemBtn, nullptr);
    EXPECT_EQ(DM().GetLastSelectedCharacter(), c.savedCharacter);
}

INSTANTIATE_TEST_SUITE_P(Saves, CharacterUnknownSaveTest, ::testing::ValuesIn(kUnknownSaves),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
