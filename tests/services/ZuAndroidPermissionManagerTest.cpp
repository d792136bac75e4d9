// The storage permission request before a share: nothing asked when both are granted, only the
// missing ones asked together otherwise, and the check callbacks' single requests.
#include "services/ads/ZuAndroidPermissionManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using M = ZuAndroidPermissionManager;

// A phone's permission service with some permissions granted; it records what is asked.
struct PhonePermissions : platform::Permissions {
    std::set<std::string> granted;
    std::vector<std::string> requested;
    int requestCode = -1;
    std::vector<std::string> dialogs;

    std::vector<std::string> DeniedAmong(const std::vector<std::string>& ps) override {
        std::vector<std::string> out;
        for (const auto& p : ps) {
            if (!granted.count(p))
                out.push_back(p);
        }
        return out;
    }
    void Request(const std::vector<std::string>& ps, int code) override {
        requested = ps;
        requestCode = code;
    }
    void RequestOne(const std::string& p, int code) override {
        requested = {p};
        requestCode = code;
    }
    void ShowExplanation(const std::string& p, int code, const std::string& title,
                         const std::string& message) override {
        dialogs.push_back(p + "|" + std::to_string(code) + "|" + title + "|" + message);
    }
    void Answer(bool ok) {
        if (result_)
            result_(ok);
    }
    void Explain(const std::string& p) { checks_.explain({p, 0}); }
    void Direct(const std::string& p) { checks_.nonExplain({p, 0}); }
};

class ZuAndroidPermissionManagerTest : public ::testing::Test {
  protected:
    engine::Engine e;
    PhonePermissions phone;
    M* manager = nullptr;
    void SetUp() override {
        manager = &e.CreateObject("Permissions").AddComponent<M>(&phone);
        e.Tick(0.02);
    }
};

TEST_F(ZuAndroidPermissionManagerTest, AsksOnlyForWhatIsMissing) {
    struct Case {
        const char* name;
        std::set<std::string> granted;
        bool asks;
        std::vector<std::string> requested;
    } cases[] = {
        {"both granted", {M::strWriteExternalStorage, M::strReadExternalStorage}, false, {}},
        {"read missing", {M::strWriteExternalStorage}, true, {M::strReadExternalStorage}},
        {"none granted", {}, true, {M::strWriteExternalStorage, M::strReadExternalStorage}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phone.granted = c.granted;
        phone.requested.clear();
        phone.requestCode = -1;
        int answers = 0;
        EXPECT_EQ(manager->RequestPermissionExternalStorage([&answers](bool) { ++answers; }),
                  c.asks);
        EXPECT_EQ(phone.requested, c.requested);
        EXPECT_EQ(phone.requestCode, c.asks ? M::MULTIPLE_PERMISSION : -1);
        phone.Answer(true);
        EXPECT_EQ(answers, c.asks ? 1 : 0) << "the caller's callback gets the answer";
    }
}

TEST_F(ZuAndroidPermissionManagerTest, CheckCallbacksExplainOrRequestOne) {
    phone.Explain(M::strReadExternalStorage);
    ASSERT_EQ(phone.dialogs.size(), 1u);
    EXPECT_EQ(phone.dialogs[0], std::string(M::strReadExternalStorage) +
                                    "|0|Request Permission|Need allow permission.");
    phone.Direct(M::strWriteExternalStorage);
    EXPECT_EQ(phone.requested, std::vector<std::string>{M::strWriteExternalStorage});
    EXPECT_EQ(phone.requestCode, M::SINGLE_PERMISSION);
}

TEST(ZuAndroidPermissionManagerDesktopTest, DesktopNeverAsks) {
    engine::Engine e;
    platform::Permissions desktop;
    auto& m = e.CreateObject("Permissions").AddComponent<M>(&desktop);
    bool called = false;
    EXPECT_FALSE(m.RequestPermissionExternalStorage([&called](bool) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(M::instance, &m);
}

}  // namespace
