// The settings screen's sound switch and its buttons that leave the game: which link each one
// opens, that only web addresses open, the like button's fallback, sharing behind the storage
// permission, and the game-service buttons.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "UIGame.h"
#include "audio/ZuSoundManager.h"
#include "game/ZuDataManager.h"
#include "platform/settings/Settings.h"
#include "services/ads/ZuAndroidPermissionManager.h"
#include "support/PhonePermissions.h"
#include "ui/ZuUIAchievementBtn.h"
#include "ui/ZuUICCLicenseBtn.h"
#include "ui/ZuUIFbLikeBtn.h"
#include "ui/ZuUIGameServiceSignOutBtn.h"
#include "ui/ZuUILeaderboardBtn.h"
#include "ui/ZuUILink.h"
#include "ui/ZuUIMusicianSiteBtn.h"
#include "ui/ZuUIRateUsBtn.h"
#include "ui/ZuUIScreenBlockBtn.h"
#include "ui/ZuUISettingsBtn.h"
#include "ui/ZuUISettingsPanel.h"
#include "ui/ZuUIShareBtn.h"
#include "ui/ZuUISoundBtn.h"
#include "ui/ZuUIZUKLARSiteBtn.h"
#include "ui/ZuUIZUKLARStoreBtn.h"

namespace ui_test {
namespace {

using Names = std::vector<std::string>;

class SettingsTest : public UIGame {
  protected:
    void OpenSettings() {
        Get<ZuUISettingsBtn>().OnClick();
        game->RunSeconds(0.5);
    }
    std::string Setting(const char* key) {
        return ZuGameManager::Instance->platform().settings->GetString(key, "");
    }
    std::vector<std::string> TracedUrls() {
        std::vector<std::string> out;
        for (const auto& ev : game->Events("url"))
            out.push_back(ev["url"]);
        return out;
    }
};

// The switch knows only off and full. A stored 0.5 shows as on, the first tap sets 0 and the
// second sets 1, so the earlier level is not brought back.
TEST_F(SettingsTest, SoundSwitchTurnsAnyVolumeOffAndZeroBackToFull) {
    const struct {
        const char* name;
        float stored;
        const char* before;
        Names after;  // texts after one tap, then a second tap
        std::vector<float> volumes;
    } kCases[] = {
        {"on at 1", 1.0f, "Sound : On", {"Sound : Off", "Sound : On"}, {0.0f, 1.0f}},
        {"on at 0.5", 0.5f, "Sound : On", {"Sound : Off", "Sound : On"}, {0.0f, 1.0f}},
        {"off", 0.0f, "Sound : Off", {"Sound : On", "Sound : Off"}, {1.0f, 0.0f}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ZuDataManager::Instance->SetSoundVolume(c.stored);
        ZuUISoundBtn& sound = Get<ZuUISoundBtn>();
        OpenSettings();  // the switch reads the stored volume when it starts
        // Called by hand so that every pass of the loop reads the volume just stored, even though
        // the button object is the same one each time.
        sound.Start();
        EXPECT_EQ(Text(sound.text), c.before);
        for (size_t i = 0; i < c.after.size(); ++i) {
            sound.OnClick();
            EXPECT_EQ(Text(sound.text), c.after[i]);
            EXPECT_EQ(ZuDataManager::Instance->soundVolume(), c.volumes[i]);
        }
        const auto texts = game->Events("text");
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back()["value"], c.after.back());
        // Closes the settings again, so the next case opens them afresh with its own volume.
        ZuGameManager::Instance->BackNavigation();
        game->RunSeconds(0.5);
    }
}

// The table is built inside the test body because its expected addresses are read from the running
// game's settings, which exist only after SetUp. An empty analytics list is a check too: those
// links must report nothing.
TEST_F(SettingsTest, EachLinkButtonOpensItsSettingAfterTheClick) {
    const struct {
        const char* name;
        std::function<void()> tap;
        std::string url;
        Names analytics;
    } kCases[] = {
        {"rate",
         [this] { Get<ZuUIRateUsBtn>().OnClick(); },
         "https://apps.example.com/details?id=" + Setting("app.bundleId"),
         {}},
        {"licence",
         [this] { Get<ZuUICCLicenseBtn>().OnClick(); },
         Setting(ZuUILink::strMusicLicencePageKey),
         {}},
        {"musician",
         [this] { Get<ZuUIMusicianSiteBtn>().OnClick(); },
         Setting(ZuUILink::strMusicianSiteKey),
         {}},
        {"maker site",
         [this] { Get<ZuUIZUKLARSiteBtn>().OnClick(); },
         Setting(ZuUILink::strMakerSiteKey),
         {"ClickZUKLARSite"}},
        {"maker store",
         [this] { Get<ZuUIZUKLARStoreBtn>().OnClick(); },
         Setting(ZuUILink::strMakerStorePageKey),
         {"ClickZUKLARStore"}},
    };
    OpenSettings();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        urls.opened.clear();
        analytics->calls.clear();
        // The click log cannot be cleared like the recorders, so the new click is found by the
        // growth of the count.
        const size_t clicks = ClickKinds().size();
        c.tap();
        // A key absent from the settings gives the empty default; stopping here keeps the
        // comparisons below from matching on nothing.
        ASSERT_FALSE(c.url.empty());
        EXPECT_EQ(urls.opened, (Names{c.url}));
        EXPECT_EQ(TracedUrls().back(), c.url);
        EXPECT_EQ(analytics->calls, c.analytics);
        EXPECT_EQ(ClickKinds().size(), clicks + 1);
        EXPECT_EQ(ClickKinds().back(), "normal");
    }
}

// The scheme is matched without regard to case, something must follow it, and a leading space is
// enough to refuse the address. A refusal has to show in three places at once: the return value,
// the opener and the event log.
TEST_F(SettingsTest, OnlyWebAddressesOpen) {
    const struct {
        const char* url;
        bool opens;
    } kCases[] = {
        {"https://quillbop.example.com/play", true},
        {"HTTP://quillbop.example.com", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"quillbop-social://profile/x", false},
        {"https://", false},
        {"", false},
        {" https://quillbop.example.com", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.url);
        urls.opened.clear();
        const size_t traced = TracedUrls().size();
        EXPECT_EQ(ZuUILink::Open(E(), c.url), c.opens);
        EXPECT_EQ(urls.opened.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(TracedUrls().size(), traced + (c.opens ? 1 : 0));
    }
}

// The tap first tries an app link, which never reaches the web opener. The web page follows after
// a wait of between 0.2 s and 0.4 s, as the checks on either side of the second RunSeconds show.
// If the game is paused in the meantime, taken as the sign that another app came to the front, the
// page must not open.
TEST_F(SettingsTest, LikeFallsBackToTheWebPageUnlessAnAppTookTheLink) {
    OpenSettings();
    ZuUIFbLikeBtn& like = Get<ZuUIFbLikeBtn>();
    like.OnClick();
    EXPECT_TRUE(urls.opened.empty()) << "an app deep link is not a web address";
    game->RunSeconds(0.2);
    EXPECT_TRUE(urls.opened.empty());
    game->RunSeconds(0.2);
    EXPECT_EQ(urls.opened, (Names{Setting(ZuUILink::strSocialPageWebKey)}))
        << "also while settings hold the game at time scale 0";

    urls.opened.clear();
    like.OnClick();
    like.OnApplicationPause(true);
    // Longer than the 0.4 s within which the page opened above, so an empty list means it was
    // called off and is not merely late.
    game->RunSeconds(0.5);
    EXPECT_TRUE(urls.opened.empty());
}

// A share button whose storage request can be made to ask and to answer.
struct AskingShareBtn : ZuUIShareBtn {
    bool asks = false;
    PermissionResult answer;
    // The return value tells the button whether to wait: true means a question is open and the
    // share hangs on the callback, false means it may share at once. The callback is kept instead
    // of run, so the test decides when the answer arrives.
    bool RequestPermissionExternalStorage(PermissionResult done) override {
        answer = std::move(done);
        return asks;
    }
};

TEST_F(SettingsTest, ShareWaitsForThePermissionAndIsDroppedWhenRefused) {
    const struct {
        const char* name;
        bool asks;
        Names refused;
        bool shares;
    } kCases[] = {
        {"nothing to ask", false, {}, true},
        {"granted", true, {}, true},
        {"refused", true, {"android.permission.WRITE_EXTERNAL_STORAGE"}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        AskingShareBtn& btn = E().CreateObject(c.name).AddComponent<AskingShareBtn>();
        btn.asks = c.asks;
        shares.requests.clear();
        analytics->calls.clear();
        btn.OnClick();
        if (c.asks) {
            EXPECT_TRUE(shares.requests.empty()) << "waits for the answer";
            // The answer is the list of refused permissions, so an empty list means everything was
            // granted.
            btn.answer(c.refused);
        }
        // Fatal on purpose, as requests[0] is read below.
        ASSERT_EQ(shares.requests.size(), c.shares ? 1u : 0u);
        if (!c.shares)
            continue;
        const platform::ShareRequest& r = shares.requests[0];
        EXPECT_EQ(r.text, "Download #Quillbop ");
        EXPECT_EQ(r.url, Setting("app.dynamicLink"));
        EXPECT_TRUE(r.attachScreenshot);
        EXPECT_TRUE(analytics->calls.empty());
        shares.pending(false);
        EXPECT_EQ(analytics->calls, (Names{"Share Native"})) << "whatever the sheet's result";
    }
}

// The settings screen's own share button asks the storage permission manager, here over a
// phone's permission service, and shares only once nothing is refused.
TEST_F(SettingsTest, ShareAsksAPhoneForStorageFirst) {
    using M = ZuAndroidPermissionManager;
    ASSERT_NE(M::Instance, nullptr);
    PhonePermissions phone;
    // The manager now points at a local object, so the pointer has to be cleared before the test
    // returns. The checks in between are all EXPECTs, which do not leave the function early; a
    // fatal ASSERT there would skip the reset and leave the pointer dangling.
    M::Instance->permissionCheck = &phone;
    ZuUIShareBtn& btn = Get<ZuUIShareBtn>();
    for (const auto& c : StoragePermissionCases()) {
        SCOPED_TRACE(c.name);
        phone.granted = c.granted;
        phone.requested.clear();
        phone.requests = 0;
        shares.requests.clear();
        btn.OnClick();
        EXPECT_EQ(phone.requested, c.requested);
        if (!c.requested.empty()) {
            EXPECT_EQ(phone.requestCode, M::MULTIPLE_PERMISSION);
            EXPECT_TRUE(shares.requests.empty()) << "waits for the answer";
            phone.Answer(c.denied);
        }
        EXPECT_EQ(shares.requests.size(), c.shares ? 1u : 0u);
    }
    M::Instance->permissionCheck = nullptr;
}

TEST_F(SettingsTest, GameServiceButtons) {
    ZuUISettingsPanel& panel = *ZuUISettingsPanel::Instance;
    ASSERT_NE(panel.gameServiceSignOutBtnObj, nullptr);
    OpenSettings();
    EXPECT_FALSE(panel.gameServiceSignOutBtnObj->activeSelf()) << "signed out: not shown";
    ZuGameManager::Instance->BackNavigation();
    game->RunSeconds(0.5);

    // The sign-out button follows the sign-in state at the time the screen opens, which is why the
    // settings are closed and opened again around this change.
    services->authenticated = true;
    OpenSettings();
    EXPECT_TRUE(panel.gameServiceSignOutBtnObj->activeSelf());
    Get<ZuUIGameServiceSignOutBtn>().OnClick();
    EXPECT_FALSE(panel.gameServiceSignOutBtnObj->activeSelf());

    Get<ZuUILeaderboardBtn>().OnClick();
    Get<ZuUIAchievementBtn>().OnClick();
    EXPECT_EQ(services->calls, (Names{"SignOut", "ShowLeaderboardScore", "ShowAchievements"}));
    ZuUIScreenBlockBtn& block = *ZuUIScreenBlockBtn::Instance;
    EXPECT_TRUE(block.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(block.color().a, 0.5f);
    // Nobody calls the achievements' closing callback in this test, so the block goes by its timer
    // alone: still there at 2.9 s, gone at 3.1 s.
    game->RunSeconds(2.9);
    EXPECT_TRUE(block.gameObject().activeSelf());
    game->RunSeconds(0.2);
    EXPECT_FALSE(block.gameObject().activeSelf()) << "3 s of real time, also while paused";
}

TEST_F(SettingsTest, ClosingTheAchievementsTakesTheBlockAway) {
    services->authenticated = true;
    OpenSettings();
    Get<ZuUIAchievementBtn>().OnClick();
    ZuUIScreenBlockBtn& block = *ZuUIScreenBlockBtn::Instance;
    ASSERT_TRUE(block.gameObject().activeSelf());
    // Calling an empty std::function throws, so a callback that was not handed over stops the test
    // here.
    ASSERT_TRUE(services->achievementsClosed);
    game->RunSeconds(1.0);
    services->achievementsClosed();  // the player closes the view a second in
    // This brings the time to 1.5 s, half of the 3 s timer, so only the closing callback can have
    // removed the block. The later run to 4.5 s passes the moment the timer would have fired and
    // shows that it does not disturb the screen.
    game->RunSeconds(0.5);
    EXPECT_FALSE(block.gameObject().activeSelf()) << "the settings take taps again";
    game->RunSeconds(3.0);
    EXPECT_FALSE(block.gameObject().activeSelf());
}

}  // namespace
}  // namespace ui_test
