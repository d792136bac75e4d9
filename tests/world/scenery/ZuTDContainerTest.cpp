// The world container: it creates its parts camera first and relays every state to exactly
// the parts that care, in a fixed order; and the world's templates hold what the code finds.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SceneryKit.h"
#include "world/platform/ZuTDPlatformContainer.h"
#include "world/player/ZuTDUserContainer.h"

namespace {

using Calls = std::vector<std::string>;

// Stand-ins registered as the world's parts; each notes "Part.Handler".
struct Note {
    Calls* calls = nullptr;
    const char* part = "";
    // Joins part and handler into one entry such as "Camera.HomeBegin", the form the expected
    // lists use.
    void operator()(const char* what) const { calls->push_back(std::string(part) + "." + what); }
};

// Deriving from the real camera lets the container hold this one by its usual type, and virtual
// calls then land here. The overrides don't call the base, so no camera, effect or routine is
// needed.
struct CameraStandIn : ZuTDCamera {
    Note note;
    void Create() override { note("Create"); }
    void StartHomeBeginState() override { note("HomeBegin"); }
    void StartHomeEndState() override { note("HomeEnd"); }
    void StartPlayBeginState() override { note("PlayBegin"); }
    void StartResultBeginState() override { note("ResultBegin"); }
    void StartResultEndState() override { note("ResultEnd"); }
};

// Notes only the handlers listed here. A call to another handler of the base class would leave no
// entry.
struct BgStandIn : ZuTDBgPSContainer {
    Note note;
    void Create() override { note("Create"); }
    void StartPlayBeginState() override { note("PlayBegin"); }
    void StartPlayDeadBeginState() override { note("PlayDeadBegin"); }
};

struct CanvasStandIn : ZuTDCanvas {
    Note note;
    void Create() override { note("Create"); }
    void StartPlayBeginState() override { note("PlayBegin"); }
    void StartResultBeginState() override { note("ResultBegin"); }
};

// The camera, background and canvas are stand-ins; the player and platform containers are
// the real ones, empty, which report their Create through the log.
class WorldRelayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sink = e.log().Attach([this](engine::LogLevel, std::string_view msg) {
            for (const auto& [cls, part] : kRealParts) {
                // Several messages in a row from one part count once: two lines naming
                // ZuTDUserContainer give a single "User.Create". If another part came between
                // them, it would be listed again.
                if (msg.find(cls) != std::string_view::npos &&
                    (calls.empty() || calls.back() != part))
                    calls.push_back(part);
            }
        });
        engine::GameObject& root = e.CreateObject("TD Container");
        // The whole tree is built while inactive, so no part comes alive before its siblings and
        // its note are in place.
        root.SetActive(false);
        world = &root.AddComponent<ZuTDContainer>();
        // Added in an order unlike the relay's, so the order seen is the container's own.
        Add<CanvasStandIn>(root, "Canvas");
        Add<BgStandIn>(root, "BgPS");
        root.CreateChild("Platform Container").AddComponent<ZuTDPlatformContainer>();
        root.CreateChild("User Container").AddComponent<ZuTDUserContainer>();
        Add<CameraStandIn>(root, "Camera");
        root.SetActive(true);
    }
    // The list is declared after the engine and so is destroyed first. Detaching here keeps a
    // message logged while the engine shuts down from being written to a list that no longer
    // exists.
    void TearDown() override { e.log().Detach(sink); }
    template <typename T>
    void Add(engine::GameObject& root, const char* part) {
        // The note is assigned once AddComponent has returned, so nothing that runs inside that
        // call can be recorded.
        root.CreateChild(part).AddComponent<T>().note = Note{&calls, part};
    }

    // Pairs the text to look for in a message with the entry it stands for. A real part that
    // doesn't log its class name during Create would be missing from the list.
    static constexpr std::pair<std::string_view, const char*> kRealParts[] = {
        {"ZuTDUserContainer", "User.Create"},
        {"ZuTDPlatformContainer", "Platform.Create"},
    };
    engine::Engine e{scenery_kit::Config()};
    ZuTDContainer* world = nullptr;
    Calls calls;
    int sink = 0;
};

TEST_F(WorldRelayTest, RelaysEachStateInItsOrder) {
    struct Case {
        const char* name;
        void (ZuTDContainer::*handler)();
        Calls expected;
    };
    // The rows run on one world, with Create first so that its parts are in place for the states
    // after it. An empty list means the state must reach none of the parts that leave a trace.
    const Case kCases[] = {
        {"Create",
         &ZuTDContainer::Create,
         {"Camera.Create", "User.Create", "Platform.Create", "BgPS.Create", "Canvas.Create"}},
        {"HomeBegin", &ZuTDContainer::StartHomeBeginState, {"Camera.HomeBegin"}},
        {"HomeEnd", &ZuTDContainer::StartHomeEndState, {"Camera.HomeEnd"}},
        {"PlayBegin",
         &ZuTDContainer::StartPlayBeginState,
         {"Camera.PlayBegin", "BgPS.PlayBegin", "Canvas.PlayBegin"}},
        {"PlayDeadBegin", &ZuTDContainer::StartPlayDeadBeginState, {"BgPS.PlayDeadBegin"}},
        {"PlayEnd", &ZuTDContainer::StartPlayEndState, {}},
        {"ResultBegin",
         &ZuTDContainer::StartResultBeginState,
         {"Camera.ResultBegin", "Canvas.ResultBegin"}},
        {"ResultEnd", &ZuTDContainer::StartResultEndState, {"Camera.ResultEnd"}},
        {"WaveBegin", &ZuTDContainer::StartPlayWaveBeginState, {}},
        {"WaveEnd", &ZuTDContainer::StartPlayWaveEndState, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so an entry can't be credited to the wrong state.
        calls.clear();
        (world->*c.handler)();
        // Compares the whole list, which catches a wrong order, a missing part and an extra call
        // alike.
        EXPECT_EQ(calls, c.expected);
    }
}

TEST(WorldPartsMissingTest, AWorldWithoutPartsDoesNothing) {
    engine::Engine e{scenery_kit::Config()};
    ZuTDContainer& world = e.CreateObject("TD Container").AddComponent<ZuTDContainer>();
    // The container has no children, so each handler has to cope with every part being absent.
    // There is nothing to compare; returning from all the calls is the result.
    world.Create();
    world.StartHomeBeginState();
    world.StartPlayBeginState();
    world.StartPlayDeadBeginState();
    world.StartPlayEndState();
    world.StartResultBeginState();
    world.StartResultEndState();
    SUCCEED();
}

TEST(WorldConstantsTest, SharedSizes) {
    EXPECT_FLOAT_EQ(ZuTDContainer::BlockSize, 1.0f);
    EXPECT_EQ(ZuTDContainer::MaxJumpBlockCount, 13);
    // The values fit together: 13 blocks of size 1 span 12 from the first to the last, and 12
    // units at a speed of 12 take one second. They are written out here, so changing a constant
    // means changing this test too.
    EXPECT_FLOAT_EQ(ZuTDContainer::MaxJumpDistance, 12.0f);
    EXPECT_FLOAT_EQ(ZuTDContainer::MoveSpeed, 12.0f);
}

class WorldTemplateTest : public ::testing::Test {
  protected:
    // Templates name their components by type, so the classes must be registered before anything
    // is instantiated from one.
    void SetUp() override { scenery_kit::RegisterSceneryComponents(e.componentRegistry()); }
    engine::Engine e{scenery_kit::Config()};
};

TEST_F(WorldTemplateTest, TheSceneListsTheWorldsPartsInCreateOrder) {
    // Only the template's data is read here; no objects are built from it.
    const nlohmann::json* scene = e.resources().LoadTemplate("Scenes/World");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->value("name", ""), "TD Container");
    // Exactly one component is allowed on the root, so adding another to the scene fails here.
    ASSERT_EQ((*scene)["components"].size(), 1u);
    EXPECT_EQ((*scene)["components"][0]["type"], "ZuTDContainer");
    std::vector<std::string> parts;
    // A child without a template adds an empty string, so it shows up as a mismatch instead of
    // being skipped.
    for (const auto& child : (*scene)["children"])
        parts.push_back(child.value("template", ""));
    // The backdrop first (it is not created by the container), then the world in create order.
    EXPECT_EQ(parts, (std::vector<std::string>{"Prefabs/TD/Sky", "Prefabs/TD/Water",
                                               "Prefabs/TD/Camera", "Prefabs/TD/User Container",
                                               "Prefabs/TD/Platform Container",
                                               "Prefabs/TD/Bg PS Container", "Prefabs/TD/Canvas"}));
}

TEST_F(WorldTemplateTest, CameraTemplateCarriesItsEffect) {
    engine::GameObject* cam = e.resources().Instantiate("Prefabs/TD/Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->name(), "Camera");
    EXPECT_NE(cam->GetComponent<engine::Camera>(), nullptr);
    EXPECT_NE(cam->GetComponent<engine::PostEffect>(), nullptr);
    // Instance is already set when the template has been built, before Create is called.
    ASSERT_EQ(ZuTDCamera::Instance, cam->GetComponent<ZuTDCamera>());
    // Set ahead of Create and well above 512 MB, so the camera keeps its effect.
    e.device().graphicsMemoryMB = 2048;
    ZuTDCamera::Instance->Create();
    // The follow distance comes from the x stored in the template, so moving the camera there also
    // changes how far it stays from the cube.
    EXPECT_FLOAT_EQ(ZuTDCamera::Instance->followDistanceX(), cam->transform().position().x);
    EXPECT_TRUE(ZuTDCamera::Instance->IsImageEffectOn());
}

TEST_F(WorldTemplateTest, BackgroundAndCanvasTemplatesHoldTheNamedChildren) {
    engine::GameObject* bg = e.resources().Instantiate("Prefabs/TD/Bg PS Container");
    engine::GameObject* canvas = e.resources().Instantiate("Prefabs/TD/Canvas");
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->name(), "Canvas");
    // These stop the test if either object is absent, because Create is called through the
    // pointers next.
    ASSERT_NE(ZuTDBgPSContainer::Instance, nullptr);
    ASSERT_NE(ZuTDCanvas::Instance, nullptr);
    // Create is what looks up the children, so a renamed layer or score in the templates would
    // show as a null pointer below.
    ZuTDBgPSContainer::Instance->Create();
    ZuTDCanvas::Instance->Create();
    EXPECT_NE(ZuTDBgPSContainer::Instance->bigPS, nullptr);
    EXPECT_NE(ZuTDBgPSContainer::Instance->middlePS, nullptr);
    EXPECT_NE(ZuTDBgPSContainer::Instance->smallPS, nullptr);
    // An assertion because the next lines go through the pointer to read its name and label.
    ASSERT_NE(ZuTDCanvas::Instance->currScore, nullptr);
    EXPECT_EQ(ZuTDCanvas::Instance->currScore->gameObject().name(), "Curr Score");
    EXPECT_NE(ZuTDCanvas::Instance->currScore->label(), nullptr);
}

}  // namespace
