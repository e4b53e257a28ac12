/*
 * Steps a gradient tween on a text through time and compares the colour at chosen moments. The
 * gradient's keys become one sequence of linear stretches whose length is the requested duration,
 * and the text is the tween's target, so the sequence can be queried or killed through it. Each
 * test first runs a frame of zero length, because the sequence only starts in a tween update and
 * the later times are counted from there.
 */
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "foundation/helpers/ColorExtensions.h"
#include "tests/support/EngineFixture.h"

namespace {
using engine::Color;
using engine::Gradient;
using Game::Scripts::Extensions::ColorExtensions;

class ColorGradientTest : public testsupport::EngineTest {
  protected:
    engine::Text& MakeText() { return engine::SceneObject::Create("Label").AddComponent<engine::Text>(); }
};

// Compares with a tolerance, since interpolated channels need not come out exact.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

TEST_F(ColorGradientTest, AKeyAtTimeZeroIsTakenAtOnceAndTheRestAreLinearStretches) {
    auto& text = MakeText();
    // The keys are given out of order on purpose: the walk must follow their times, red, green,
    // blue.
    Gradient gradient({{Color::Blue(), 1.0f}, {Color::Red(), 0.0f}, {Color::Green(), 0.5f}});
    auto sequence = ColorExtensions::DOGradientColor(text, gradient, 2.0f);
    ExpectColor(text.GetColor(), Color::Red());
    EXPECT_FLOAT_EQ(sequence.Duration(false), 2.0f);
    EXPECT_TRUE(engine::Tweens::IsTweening(text));

    RunFrames(1, 0.0);  // the sequence starts in the first tween update
    RunFor(0.5, 0.25);
    // Red to green takes 0.5 of 2 s, that is 1 s; after 0.5 s both channels are half way.
    ExpectColor(text.GetColor(), Color(0.5f, 0.5f, 0.0f));
    RunFor(0.5, 0.25);
    ExpectColor(text.GetColor(), Color::Green());
    RunFor(0.5, 0.25);
    ExpectColor(text.GetColor(), Color(0.0f, 0.5f, 0.5f));
    RunFor(0.5, 0.25);
    ExpectColor(text.GetColor(), Color::Blue());
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(ColorGradientTest, APositiveFirstKeyTweensFromTheTextsOwnColourAndTheLastFillsTheDuration) {
    auto& text = MakeText();
    text.SetColor(Color::Black());
    Gradient gradient({{Color::White(), 0.25f}, {Color(0, 0, 0, 0), 0.75f}});
    auto sequence = ColorExtensions::DOGradientColor(text, gradient, 4.0f);
    ExpectColor(text.GetColor(), Color::Black());
    EXPECT_FLOAT_EQ(sequence.Duration(false), 4.0f);  // 1 s for the first key, the remaining 3 s for the last

    RunFrames(1, 0.0);
    RunFor(1.0, 0.25);
    ExpectColor(text.GetColor(), Color::White());
    RunFor(1.5, 0.25);
    // 1.5 s into the 3 s stretch from white to transparent black, so all four channels, alpha
    // included, stand at 0.5.
    ExpectColor(text.GetColor(), Color(0.5f, 0.5f, 0.5f, 0.5f));
    RunFor(1.5, 0.25);
    ExpectColor(text.GetColor(), Color(0, 0, 0, 0));
}

TEST_F(ColorGradientTest, KillingByTargetStopsTheWalk) {
    auto& text = MakeText();
    auto sequence =
        ColorExtensions::DOGradientColor(text, Gradient({{Color::Red(), 0.0f}, {Color::Blue(), 1.0f}}), 1.0f);
    RunFrames(1, 0.0);
    RunFor(0.5, 0.25);
    // The whole sequence counts as one tween, however many stretches it holds.
    EXPECT_EQ(engine::Tweens::Kill(text), 1);
    const Color halfway = text.GetColor();
    RunFor(1.0, 0.25);
    EXPECT_EQ(text.GetColor(), halfway);
    EXPECT_FALSE(sequence.IsActive());
}

}  // namespace
