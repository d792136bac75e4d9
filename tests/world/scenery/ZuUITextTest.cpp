// The animated label: number text, fades to the label's own alpha, and the two tween slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "SceneryKit.h"
#include "ui/ZuUIText.h"

namespace {

// Exercises an animated label by starting fades, colour and scale animations, running the engine
// part of the way or past the end, and reading the label's colour or the transform's scale. Fades
// and colour animations share one tween slot, so starting one cancels the other, while scale has a
// slot of its own. The expected values rest on linear fades of 0.3 s. An animation's completion
// value is separate from its target and applies only when it runs to its end.
class UITextTest : public ::testing::Test {
  protected:
    // The label gets its colour before the ZuUIText is added and the object activated, so the
    // component can take its full alpha from the label at either point. The label member points to
    // the latest label made.
    ZuUIText& MakeText(glm::vec4 labelColor = glm::vec4(1.0f)) {
        engine::GameObject& o = e.CreateObject("Label");
        o.SetActive(false);
        label = &o.AddComponent<engine::TextLabel>();
        label->color = labelColor;
        ZuUIText& t = o.AddComponent<ZuUIText>();
        o.SetActive(true);
        return t;
    }
    float Alpha() const { return label->color.a; }

    engine::Engine e{scenery_kit::Config()};
    engine::TextLabel* label = nullptr;
};

// 999 is the largest value without a separator and 1000 the first with one. Negative numbers stay
// ungrouped, and the smallest int64_t is included because its magnitude does not fit in the type.
TEST_F(UITextTest, NumbersAreGroupedByThreeFromOneThousand) {
    struct Case {
        const char* name;
        int64_t value;
        const char* text;
    };
    const Case kCases[] = {
        {"zero", 0, "0"},
        {"999", 999, "999"},
        {"1000", 1000, "1,000"},
        {"1234567", 1234567, "1,234,567"},
        {"1234567890", 1234567890, "1,234,567,890"},
        {"-5000 has no separator", -5000, "-5000"},
        {"largest", std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {"smallest", std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    };
    ZuUIText& t = MakeText();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        t.SetValue(c.value);
        EXPECT_EQ(label->text(), c.text);
    }
}

TEST_F(UITextTest, NumberTextReusesTheLabelsStorage) {
    ZuUIText& t = MakeText();
    // The argument's type picks the overload, number or text; both must write into the same
    // buffer, so its address is compared at the end.
    t.SetValue(int64_t{1});
    const char* storage = label->text().data();
    t.SetValue(int64_t{1234567890});
    t.SetValue(std::string_view("text"));
    EXPECT_EQ(label->text().data(), storage);
    EXPECT_EQ(label->text(), "text");
}

TEST_F(UITextTest, FadesReachTheLabelsOwnAlpha) {
    ZuUIText& t = MakeText({1.0f, 0.5f, 0.0f, 0.5f});
    t.Hide(false);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    t.Show(true);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    // Half of the 0.3 s fade, so alpha is half of the label's own 0.5, which is 0.25.
    scenery_kit::Run(e, 0.15, 0.03);
    EXPECT_NEAR(Alpha(), 0.25f, 1e-4f);
    scenery_kit::Run(e, 0.2);
    EXPECT_FLOAT_EQ(Alpha(), 0.5f) << "a half-transparent label fades in to 0.5, not 1";
    EXPECT_EQ(glm::vec3(label->color), glm::vec3(1.0f, 0.5f, 0.0f)) << "fades touch alpha only";
    t.Show(false);
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);
}

TEST_F(UITextTest, FadeOutAlwaysStartsFromFullAlpha) {
    ZuUIText& t = MakeText();
    t.Hide(false);
    t.Show(true);
    scenery_kit::Run(e, 0.15, 0.03);
    ASSERT_NEAR(Alpha(), 0.5f, 1e-4f);
    t.Hide(true);
    // One tenth of the fade: 1 - 0.03 / 0.3 = 0.9. A fade-out that began at the current alpha of
    // 0.5 could not give that.
    e.Tick(0.03);
    EXPECT_NEAR(Alpha(), 0.9f, 1e-4f);
    scenery_kit::Run(e, 0.3);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(UITextTest, ShowCancelsARunningColourAnimation) {
    ZuUIText& t = MakeText();
    const glm::vec4 complete{0.2f, 0.2f, 0.2f, 1.0f};
    t.AniColor({1, 0, 0, 1}, {0, 0, 1, 1}, complete, 1.0f, engine::Ease::Linear);
    scenery_kit::Run(e, 0.5);
    t.Show(true);
    // Takes the total to 1.5 s, past the 1 s at which the colour animation would have applied its
    // completion.
    scenery_kit::Run(e, 1.0);
    EXPECT_NE(label->color, complete) << "the cancelled animation's completion never applies";
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(UITextTest, ColourAnimationInterpolatesThenSnapsToItsCompletion) {
    ZuUIText& t = MakeText();
    // The completion differs from the target, so the last checks can tell the label's final colour
    // from the last interpolated one.
    const glm::vec4 from{1, 1, 1, 1}, to{1, 0, 0, 1}, complete{0, 1, 0, 1};
    t.AniColor(from, to, complete, 1.0f, engine::Ease::Linear);
    EXPECT_EQ(label->color, from);
    scenery_kit::Run(e, 0.5);
    EXPECT_NEAR(label->color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(t.workingColor().g, 0.5f, 1e-4f);
    scenery_kit::Run(e, 0.6);
    EXPECT_EQ(label->color, complete);
    EXPECT_EQ(t.workingColor(), to) << "the working colour keeps the last interpolated value";
}

TEST_F(UITextTest, SetColorCancelsTheColourAnimation) {
    ZuUIText& t = MakeText();
    t.AniColor({1, 1, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, 1.0f, engine::Ease::Linear);
    scenery_kit::Run(e, 0.2);
    t.SetColor({0, 0, 1, 1});
    scenery_kit::Run(e, 1.0);
    EXPECT_EQ(label->color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(t.workingColor(), glm::vec4(0, 0, 1, 1));
}

// Scale goes from 3 to 1 in 0.3 s, so at 0.15 s it is 2. The fade starts at 0.1 s, and scale would
// be stuck near 2.33 if that cancelled it.
TEST_F(UITextTest, ScaleAnimationRunsBesideTheColourSlot) {
    ZuUIText& t = MakeText();
    t.AniScale(glm::vec3(3.0f), glm::vec3(1.0f), glm::vec3(1.0f), 0.3f, engine::Ease::Linear);
    EXPECT_EQ(t.transform().localScale(), glm::vec3(3.0f));
    scenery_kit::Run(e, 0.1);
    t.Hide(true);  // a fade does not touch the scale slot
    scenery_kit::Run(e, 0.05, 0.025);
    EXPECT_NEAR(t.transform().localScale().x, 2.0f, 1e-3f);
    scenery_kit::Run(e, 0.2);
    EXPECT_EQ(t.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(UITextTest, ScaleAnimationEndsAtItsCompletionScale) {
    ZuUIText& t = MakeText();
    t.AniScale(glm::vec3(2.0f), glm::vec3(4.0f), glm::vec3(1.5f), 0.2f, engine::Ease::OutQuad);
    scenery_kit::Run(e, 0.3);
    EXPECT_EQ(t.transform().localScale(), glm::vec3(1.5f));
    t.AniScale(glm::vec3(2.0f), glm::vec3(4.0f), glm::vec3(1.5f), 1.0f, engine::Ease::Linear);
    scenery_kit::Run(e, 0.2);
    t.CancelAniAll();
    // Read after the cancel: scale must stay where it stopped, neither moving on nor snapping to
    // the completion scale.
    const glm::vec3 held = t.transform().localScale();
    scenery_kit::Run(e, 1.0);
    EXPECT_EQ(t.transform().localScale(), held);
}

// The new tween may reuse the slot of the ended fade. CancelAniAll still runs with whatever id the
// label kept, and that must not match the newcomer.
TEST_F(UITextTest, AStaleIdCancelsNothingElse) {
    ZuUIText& t = MakeText();
    t.Show(true);
    scenery_kit::Run(e, 0.4);  // the fade has ended; its slot is free again
    float other = 0.0f;
    const engine::TweenId id =
        e.tweens().Value(nullptr, 0.0f, 1.0f, 1.0f, [&other](float v) { other = v; }).id();
    t.CancelAniAll();
    EXPECT_TRUE(e.tweens().IsRunning(id));
    // Lets the 1 s tween finish inside the test, as its callback writes to a local variable.
    scenery_kit::Run(e, 1.1);
    EXPECT_FLOAT_EQ(other, 1.0f);
}

TEST_F(UITextTest, ColourAnimationAndFadeShareOneSlot) {
    ZuUIText& t = MakeText();
    t.Hide(true);
    scenery_kit::Run(e, 0.1);
    const glm::vec4 red{1, 0, 0, 1};
    // The animation ends after 0.05 s, sooner than the fade would have. A fade still running would
    // then pull alpha below 1.
    t.AniColor(red, red, red, 0.05f, engine::Ease::Linear);
    scenery_kit::Run(e, 0.4);
    EXPECT_EQ(label->color, red) << "the fade-out stopped when the colour animation began";
}

}  // namespace
