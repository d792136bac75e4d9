// Sharing a new skin from the unlock screen: each button shares through the platform's share
// facility with the game's text and a screenshot, and reports the share whatever its result;
// without the facility the buttons refuse.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CharacterGame.h"
#include "progression/ZuUICharacterUnlockShareFBBtn.h"
#include "progression/ZuUICharacterUnlockShareSheetBtn.h"
#include "progression/ZuUICharacterUnlockShareTWBtn.h"
#include "services/ads/ZuAndroidPermissionManager.h"
#include "support/PhonePermissions.h"

namespace {

struct ShareCase {
    const char* name;
    const char* path;  // under the unlock panel
    platform::ShareTarget target;
    const char* reported;
    bool hasCover;
};

const ShareCase kShareCases[] = {
    {"Facebook", "Content Container/Content/Share FB Btn", platform::ShareTarget::Facebook,
     "Share Facebook", true},
    {"Twitter", "Content Container/Content/Share TW Btn", platform::ShareTarget::Twitter,
     "Share Twitter", true},
    {"Sheet", "Content Container/Content/Share Btn", platform::ShareTarget::Native, "Share Native",
     false},
};

class CharacterShareTest : public CharacterGame, public ::testing::WithParamInterface<ShareCase> {
  protected:
    // Buys the first face and stands on the unlock screen.
    void BuyAndUnlock(bool withShareSheet) {
        StartGame(1080, 1920, withShareSheet);
        OpenPanel();
        OpenTab(ZuCharacterTextureType::Face);
        DM().AddCoin(200);
        Tap(Grid().arrFaceCharacterName.front());
        ConfirmYes();
        ASSERT_TRUE(game->RunSeconds(0.5));
        ASSERT_TRUE(ZuUICharacterUnlockSharePanel::Instance->isShown());
        analytics->calls.clear();
    }
    ZuUICharacterUnlockShareBtn* Btn() {
        engine::GameObject* o =
            ZuUICharacterUnlockSharePanel::Instance->gameObject().Find(GetParam().path);
        return o ? o->GetComponent<ZuUICharacterUnlockShareBtn>() : nullptr;
    }
};

TEST_P(CharacterShareTest, SharesTheNewsAndReportsIt) {
    BuyAndUnlock(true);
    ZuUICharacterUnlockShareBtn* btn = Btn();
    ASSERT_NE(btn, nullptr);
    if (GetParam().hasCover) {
        EXPECT_FALSE(btn->gameObject().Find("Fg")->activeSelf());
    }
    btn->OnClick();
    // Nothing needs asking on this platform: the share starts at once.
    ASSERT_EQ(shareSheet.requests.size(), 1u);
    const platform::ShareRequest& r = shareSheet.requests.front();
    EXPECT_EQ(r.target, GetParam().target);
    EXPECT_EQ(r.text, "I just unlocked a new character in #Quillbop");
    EXPECT_FALSE(r.url.empty());
    EXPECT_TRUE(r.attachScreenshot);
    // The stand-in cancels; the share is reported all the same.
    EXPECT_EQ(analytics->calls, std::vector<std::string>{GetParam().reported});
    EXPECT_EQ(TraceValues("click", "kind").back(), "normal");
}

TEST_P(CharacterShareTest, WithoutAShareFacilityTheTapIsRefused) {
    BuyAndUnlock(false);
    ZuUICharacterUnlockShareBtn* btn = Btn();
    ASSERT_NE(btn, nullptr);
    if (GetParam().hasCover) {
        EXPECT_TRUE(btn->gameObject().Find("Fg")->activeSelf());
    }
    btn->OnClick();
    EXPECT_TRUE(analytics->calls.empty());
    EXPECT_EQ(TraceValues("click", "kind").back(), "warning");
}

TEST_P(CharacterShareTest, OnlyAnEmptyListOfDeniedPermissionsShares) {
    BuyAndUnlock(true);
    ZuUICharacterUnlockShareBtn* btn = Btn();
    ASSERT_NE(btn, nullptr);
    btn->OnAndroidPermissionRequestResult(std::nullopt);
    btn->OnAndroidPermissionRequestResult(
        std::vector<std::string>{"android.permission.READ_EXTERNAL_STORAGE"});
    EXPECT_TRUE(shareSheet.requests.empty());
    EXPECT_TRUE(analytics->calls.empty());
    btn->OnAndroidPermissionRequestResult(std::vector<std::string>{});
    EXPECT_EQ(shareSheet.requests.size(), 1u);
}

// Each button asks the storage permission manager, here over a phone's permission service,
// and shares only once nothing is refused; a refusal ends the share silently.
TEST_P(CharacterShareTest, AsksAPhoneForStorageFirst) {
    using M = ZuAndroidPermissionManager;
    BuyAndUnlock(true);
    ZuUICharacterUnlockShareBtn* btn = Btn();
    ASSERT_NE(btn, nullptr);
    ASSERT_NE(M::Instance, nullptr);
    PhonePermissions phone;
    M::Instance->permissionCheck = &phone;
    for (const auto& c : StoragePermissionCases()) {
        SCOPED_TRACE(c.name);
        phone.granted = c.granted;
        phone.requested.clear();
        shareSheet.requests.clear();
        analytics->calls.clear();
        btn->OnClick();
        EXPECT_EQ(phone.requested, c.requested);
        if (!c.requested.empty()) {
            EXPECT_EQ(phone.requestCode, M::MULTIPLE_PERMISSION);
            EXPECT_TRUE(shareSheet.requests.empty()) << "waits for the answer";
            phone.Answer(c.denied);
        }
        EXPECT_EQ(shareSheet.requests.size(), c.shares ? 1u : 0u);
        EXPECT_EQ(analytics->calls.size(), c.shares ? 1u : 0u) << "a refused share is not reported";
    }
    M::Instance->permissionCheck = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Buttons, CharacterShareTest, ::testing::ValuesIn(kShareCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
