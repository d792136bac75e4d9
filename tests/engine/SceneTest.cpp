// The scene tree, components' lifecycle and the single-instance rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"

namespace {
using engine::Component;
using engine::Engine;
using engine::GameObject;

// Writes one "tag.Hook" entry per lifecycle call into a list the test owns. On an active object
// Awake already runs inside AddComponent, before the test can set `log` and `tag`, so hooks that
// early find a null `log` and leave no entry. Once `log` is set, the list has to outlive the
// engine, because teardown calls hooks too.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Add(const char* what) {
        if (log)
            log->push_back(tag + "." + what);
    }
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationQuit() override { Add("OnApplicationQuit"); }
};

// Registers itself from Awake, so Instance changes when the component wakes and not when it is
// constructed. On an active object that is before AddComponent returns, which the tests below rely
// on when they read Instance without a tick.
struct Solo : Component, engine::SingleInstance<Solo> {
    void Awake() override { RegisterInstance(this); }
};

TEST(SceneTest, FindsChildrenByNamePath) {
    Engine e;
    GameObject& root = e.CreateObject("Panel");
    GameObject& content = root.CreateChild("Content");
    GameObject& icon = content.CreateChild("Character Icon");
    // A path given to an object starts at its children, while one given to the engine starts with
    // a root's own name. Only '/' separates names, so the space in "Character Icon" is part of the
    // name.
    EXPECT_EQ(root.Find("Content/Character Icon"), &icon);
    EXPECT_EQ(e.Find("Panel/Content"), &content);
    EXPECT_EQ(root.Find("Content/Missing"), nullptr);
    EXPECT_EQ(icon.Path(), "Panel/Content/Character Icon");
}

TEST(SceneTest, ActivityFollowsTheParentChain) {
    std::vector<std::string> log;  // outlives the engine: components write to it at teardown
    Engine e;
    GameObject& parent = e.CreateObject("P");
    GameObject& child = parent.CreateChild("C");
    // The parent goes inactive before the component is added, so Awake is held back and `log` and
    // `tag` are in place for the very first hook.
    parent.SetActive(false);
    auto& rec = child.AddComponent<Recorder>();
    rec.log = &log;
    rec.tag = "c";
    EXPECT_TRUE(log.empty()) << "an inactive object's component must not wake";
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    // No tick runs here: Awake and OnEnable come from within SetActive itself, and Start is not
    // among them.
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    log.clear();
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}))
        << "Awake runs once only";
}

TEST(SceneTest, FrameRunsStartOnceThenUpdateThenLateUpdate) {
    std::vector<std::string> log;  // outlives the engine: components write to it at teardown
    Engine e;
    auto& a = e.CreateObject("A").AddComponent<Recorder>();
    a.log = &log;
    a.tag = "a";
    log.clear();
    e.TickHeadless();
    e.TickHeadless();
    // Two ticks give five entries: Start, Update and LateUpdate from the first, then Update and
    // LateUpdate alone from the second.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                             "a.LateUpdate"}));
}

TEST(SceneTest, DestroyDuringFrameWaitsForTheFrameEnd) {
    std::vector<std::string> log;  // outlives the engine: components write to it at teardown
    Engine e;
    GameObject& o = e.CreateObject("Doomed");
    auto& r = o.AddComponent<Recorder>();
    r.log = &log;
    r.tag = "d";
    struct Killer : Component {
        GameObject* target = nullptr;
        void Update() override {
            if (target)
                engine().Destroy(*target);
            // Cleared after the first Update, so Destroy is asked for once and no later frame
            // touches an object that is gone by then.
            target = nullptr;
        }
    };
    // The killer runs first in tree order; the doomed object still exists until frame end.
    GameObject& k = e.CreateObject("Killer");
    k.AddComponent<Killer>().target = &o;
    e.TickHeadless();
    EXPECT_EQ(e.Find("Doomed"), nullptr);
    EXPECT_EQ(log.back(), "d.OnDestroy");
}

TEST(SceneTest, SecondSingleInstanceDestroysItsOwnObject) {
    Engine e;
    GameObject& first = e.CreateObject("First");
    Solo& a = first.AddComponent<Solo>();
    GameObject& second = e.CreateObject("Second");
    // The returned reference is not kept, because its object is already on the way out: the second
    // Awake finds an instance registered. No tick follows, so the object must be out of Find's
    // reach by the time AddComponent returns.
    second.AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance, &a);
    EXPECT_EQ(e.Find("Second"), nullptr);
    EXPECT_NE(e.Find("First"), nullptr);
}

TEST(SceneTest, TeardownClearsTheInstance) {
    {
        Engine e;
        e.CreateObject("S").AddComponent<Solo>();
        // Shows that there was an instance to clear; without it the check after the scope could
        // pass on a Solo that never registered.
        ASSERT_NE(Solo::Instance, nullptr);
    }
    // Instance is static and outlives the engine. If teardown left it set, the next engine's Solo
    // would count as a second one and lose its object.
    EXPECT_EQ(Solo::Instance, nullptr) << "a fresh game must start without a leftover instance";
    Engine again;
    Solo& s = again.CreateObject("S").AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance, &s);
}

TEST(SceneTest, DisablingStopsRoutinesButKeepsDelayedCalls) {
    Engine e;
    struct Owner : Component {};
    GameObject& o = e.CreateObject("O");
    Owner& c = o.AddComponent<Owner>();
    bool fired = false;
    // The call is filed under the component as owner, and that component's object goes inactive
    // before the 0.05 s are over.
    e.routines().Invoke(&c, "call", 0.05, [&] { fired = true; });
    o.SetActive(false);
    // The call is due after 0.05 s, so five headless ticks have to add up to at least that, 0.01 s
    // or more each.
    for (int i = 0; i < 5; ++i)
        e.TickHeadless();
    EXPECT_TRUE(fired);
}

TEST(SceneTest, ReparentKeepsWorldPosition) {
    Engine e;
    GameObject& a = e.CreateObject("A");
    a.transform().SetLocalPosition({10, 0, 0});
    a.transform().SetLocalEulerAngles({0, 0, 90});
    GameObject& b = e.CreateObject("B");
    b.transform().SetLocalPosition({1, 2, 3});
    // With `true` the world position is kept and the local one is recomputed. Relative to a, b
    // lies at (-9, 2, 3); undoing a's quarter turn makes that a local position of (2, 9, 3).
    b.SetParent(&a, true);
    const glm::vec3 p = b.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    EXPECT_EQ(b.parent(), &a);
}

}  // namespace

namespace {

// A quit keeper that takes the request over leaves the app running and the components
// untold; one that declines, or none, lets the quit happen as always.
TEST(SceneTest, QuitKeeperDecidesWhetherTheAppQuits) {
    // `quits` is what should follow from the other two flags. `keeperTakesIt` has no effect in the
    // row without a keeper.
    const struct {
        const char* name;
        bool hasKeeper;
        bool keeperTakesIt;
        bool quits;
    } kCases[] = {
        {"no keeper", false, false, true},
        {"keeper declines", true, false, true},
        {"keeper takes it over", true, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;  // outlives the engine, whose teardown still writes to it
        Engine e;
        auto& rec = e.CreateObject("A").AddComponent<Recorder>();
        rec.log = &log;
        rec.tag = "a";
        int asked = 0;
        if (c.hasKeeper)
            e.SetQuitKeeper([&] {
                ++asked;
                return c.keeperTakesIt;
            });
        e.TickHeadless();
        // Drops the Start, Update and LateUpdate entries of the tick above, so that whatever the
        // log holds next comes from Quit.
        log.clear();
        e.Quit();
        // Read before another tick, so Quit has to settle the matter itself: it asks the keeper,
        // sets the flag and tells the components before it returns.
        EXPECT_EQ(e.quitRequested(), c.quits);
        EXPECT_EQ(asked, c.hasKeeper ? 1 : 0);
        const std::vector<std::string> told =
            c.quits ? std::vector<std::string>{"a.OnApplicationQuit"} : std::vector<std::string>{};
        EXPECT_EQ(log, told);
        // Taken over, the app goes on and a later quit asks again.
        e.TickHeadless();
        // Only a request that was taken over can be repeated. The count goes from 1 to 2, which
        // shows that the keeper stays installed after its first answer.
        if (!c.quits) {
            e.Quit();
            EXPECT_EQ(asked, 2);
        }
    }
}

}  // namespace
