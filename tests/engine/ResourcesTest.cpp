// Object templates: building a tree with components, and clear errors for what is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/resources/ComponentRegistry.h"

namespace {

// A second component class without behavior. The registry test tries to register it under Marker's
// name and then checks that both names still build their own class.
struct Other : engine::Component {};

// Shows from inside a component what the loader did: which parameters reached Configure, and
// whether the template's children already existed at Awake.
struct Marker : engine::Component {
    int value = 0;
    bool awokeWithSibling = false;
    // A template that leaves out "value" gets 0, the same as the field's default.
    void Configure(const nlohmann::json& p) override { value = p.value("value", 0); }
    // Looks for the child that the template lists after the components. It is found only if waking
    // waits until the children are built.
    void Awake() override { awokeWithSibling = gameObject().Find("Spike") != nullptr; }
};

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One folder per test and process: ctest runs the cases of this fixture side by side.
        root_ = std::filesystem::path(::testing::TempDir()) /
                (std::string("qb-resources-") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                 std::to_string(::getpid()));
        // The folders must exist first, as an ofstream does not create them.
        std::filesystem::create_directories(root_ / "Prefabs/TD");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before any test reads it.
        std::ofstream(root_ / "Prefabs/TD/Obstacle.json") << R"({
            "name": "Obstacle", "layer": 12, "position": [1, 2, 3], "rotation": [0, 0, 90],
            "components": [{"type": "Marker", "value": 7}],
            "children": [{"name": "Spike", "active": false}]
        })";
        std::ofstream(root_ / "Prefabs/TD/Broken.json") << "{ not json";
    }
    std::filesystem::path root_;
};

TEST_F(ResourcesTest, InstantiatesTreeWithComponents) {
    engine::EngineConfig cfg;
    cfg.assetsRoot = root_;
    engine::Engine e(cfg);
    // Must come before Instantiate, which looks up the template's "Marker" by name.
    e.componentRegistry().Register<Marker>();
    engine::GameObject* o = e.resources().Instantiate("Prefabs/TD/Obstacle");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->layer(), 12);
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, 2.0f);
    auto* m = o->GetComponent<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->value, 7);
    EXPECT_TRUE(m->awokeWithSibling) << "components wake after the whole template is built";
    // The child is inactive, so this also shows that Find reaches inactive objects.
    ASSERT_NE(o->Find("Spike"), nullptr);
    EXPECT_FALSE(o->Find("Spike")->activeSelf());
}

// Each failure gives null and one error, whether the file is missing, is not valid JSON or lies
// outside the assets root.
TEST_F(ResourcesTest, MissingOrBrokenResourceIsAnErrorNamingThePath) {
    engine::EngineConfig cfg;
    cfg.assetsRoot = root_;
    engine::Engine e(cfg);
    std::vector<std::string> errors;
    e.log().Attach([&](engine::LogLevel l, std::string_view m) {
        // Other levels are ignored, so the count below is of errors alone.
        if (l == engine::LogLevel::Error)
            errors.emplace_back(m);
    });
    EXPECT_EQ(e.resources().Instantiate("Prefabs/TD/Nothing"), nullptr);
    EXPECT_EQ(e.resources().Instantiate("Prefabs/TD/Broken"), nullptr);
    EXPECT_EQ(e.resources().Instantiate("../outside"), nullptr);
    // Stops the test on a wrong count, since the lines below index the list.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Prefabs/TD/Nothing"), std::string::npos);
    EXPECT_NE(errors[1].find("Prefabs/TD/Broken"), std::string::npos);
}

// A class name is registered once: a second registration, by class or by name, is refused
// and the first class keeps being built; a debug build stops on it, naming the class.
TEST(ComponentRegistryTest, ASecondRegistrationOfANameIsRefused) {
    const struct {
        const char* name;
        bool (*again)(engine::ComponentRegistry&);
    } kCases[] = {
        {"the same class again", [](engine::ComponentRegistry& r) { return r.Register<Marker>(); }},
        {"another class under its name",
         [](engine::ComponentRegistry& r) {
             return r.Register("Marker", [] { return std::make_unique<Other>(); });
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::ComponentRegistry r;
        EXPECT_TRUE(r.Register<Marker>());
        EXPECT_TRUE(r.Register<Other>());
        // A debug build runs this in a child process that must die with the message, leaving this
        // registry untouched. With NDEBUG the statement simply runs here, and the inner check sees
        // the refusal.
        EXPECT_DEBUG_DEATH(EXPECT_FALSE(c.again(r)), "'Marker' is registered twice");
        EXPECT_NE(dynamic_cast<Marker*>(r.Create("Marker").get()), nullptr);
        EXPECT_NE(dynamic_cast<Other*>(r.Create("Other").get()), nullptr);
    }
}

}  // namespace
