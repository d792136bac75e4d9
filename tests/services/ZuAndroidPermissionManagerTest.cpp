// The storage permission request before a share: nothing asked when both are granted, only the
// missing ones asked together otherwise, and the check callbacks' single requests.
#include "services/ads/ZuAndroidPermissionManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/PhonePermissions.h"

namespace {

using M = ZuAndroidPermissionManager;

// Runs the manager against a fake phone that records requests and dialogs and lets the test send
// the user's answer.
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
    // The granted set is what the phone already allows; asks is the expected return value, and
    // requested is the exact list in order, write before read.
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
        // One phone serves all cases, so its record is cleared each time. The -1 stands for no
        // request made.
        phone.granted = c.granted;
        phone.requested.clear();
        phone.requestCode = -1;
        std::vector<platform::PermissionResult> answers;
        // The callback holds a reference to this round's answers, so the answer has to be sent
        // before the round ends.
        EXPECT_EQ(manager->RequestPermissionExternalStorage(
                      [&answers](const platform::PermissionResult& r) { answers.push_back(r); }),
                  c.asks);
        EXPECT_EQ(phone.requested, c.requested);
        EXPECT_EQ(phone.requestCode, c.asks ? M::MULTIPLE_PERMISSION : -1);
        // Sent even when nothing was asked: with both granted, the callback must not be kept and
        // called later.
        phone.Answer(std::vector<std::string>{M::strReadExternalStorage});
        ASSERT_EQ(answers.size(), c.asks ? 1u : 0u) << "the caller's callback gets the answer";
        if (c.asks) {
            EXPECT_EQ(answers[0].requestCode, M::MULTIPLE_PERMISSION);
            EXPECT_EQ(answers[0].denied, std::vector<std::string>{M::strReadExternalStorage})
                << "with the permissions still refused";
        }
    }
}

// Nothing is requested first, so the manager must already have registered its check callbacks with
// the phone.
TEST_F(ZuAndroidPermissionManagerTest, CheckCallbacksExplainOrRequestOne) {
    phone.Explain(M::strReadExternalStorage);
    ASSERT_EQ(phone.dialogs.size(), 1u);
    EXPECT_EQ(phone.dialogs[0], std::string(M::strReadExternalStorage) +
                                    "|0|Request Permission|Need allow permission.");
    // The direct path asks for this one permission under the single-request code, not the code
    // used for the combined request.
    phone.Direct(M::strWriteExternalStorage);
    EXPECT_EQ(phone.requested, std::vector<std::string>{M::strWriteExternalStorage});
    EXPECT_EQ(phone.requestCode, M::SINGLE_PERMISSION);
}

// A false return means no answer will come: the callback is never called, so a caller must go
// ahead by itself.
TEST(ZuAndroidPermissionManagerDesktopTest, DesktopNeverAsks) {
    engine::Engine e;
    platform::Permissions desktop;
    auto& m = e.CreateObject("Permissions").AddComponent<M>(&desktop);
    bool called = false;
    EXPECT_FALSE(m.RequestPermissionExternalStorage(
        [&called](const platform::PermissionResult&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(M::instance, &m);
}

}  // namespace
