/*
 * Checks the rage mode timer and the on-screen joystick without a game core, on the plain engine
 * fixture. The timer is driven by direct calls and then given time to ease its fill. The joystick
 * is driven by raising the static press events of InputController, in the order of a real press:
 * occurred, continues, cancelled. Those events outlive the objects, so the joystick has to take
 * its handlers off them again.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/input/InputController.h"
#include "game/screens/hud/MovementIndicatorBehaviour.h"
#include "game/screens/hud/RageModeUIElement.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;
using game::InputController;

class HudElementsTest : public testsupport::EngineTest {};

// The hour field appears from 3600 seconds on. Hours wrap after a day, so 90000 s (25 h) reads
// "01:00:00", and a negative time reads as zero.
TEST_F(HudElementsTest, TimeStringFormatsMinutesBelowAnHourAndHoursFromIt) {
    struct Row {
        int seconds;
        const char* text;
    } rows[] = {{0, "00:00"},       {59, "00:59"},       {65, "01:05"},       {600, "10:00"}, {3599, "59:59"},
                {3600, "01:00:00"}, {86399, "23:59:59"}, {90000, "01:00:00"}, {-5, "00:00"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(game::RageModeUIElement::GetTimeString(row.seconds), row.text);
    }
}

TEST_F(HudElementsTest, RageCountdownEasesTheFillToTheRemainingShare) {
    engine::SceneObject& root = engine::SceneObject::Create("Rage");
    auto& element = root.AddComponent<game::RageModeUIElement>();
    element._text = &engine::SceneObject::Create("Text", &root.GetTransform()).AddComponent<engine::Text>();
    element._fillImage =
        &engine::SceneObject::Create("Fill", &root.GetTransform()).AddComponent<engine::Image>();
    element.UpdateRemainingTime(15, 60);
    // The text changes within the call, while the fill needs the following 0.15 s to reach 15 / 60
    // = 0.25.
    EXPECT_EQ(element._text->GetText(), "00:15");
    RunFor(0.15);
    EXPECT_FLOAT_EQ(element._fillImage->FillAmount(), 0.25f);
    element.UpdateRemainingTime(0, 0);
    RunFor(0.15);
    EXPECT_FLOAT_EQ(element._fillImage->FillAmount(), 0.0f) << "no total: empty, not a division by zero";
    element.Toggle(false);
    EXPECT_FALSE(root.ActiveSelf());
}

TEST_F(HudElementsTest, JoystickFollowsThePressAndClampsTheKnob) {
    engine::SceneObject& stick = engine::SceneObject::Create("Joystick");
    stick.GetTransform().SetPosition(Vector3{100, 100, 0});
    engine::SceneObject& knob = engine::SceneObject::Create("Knob", &stick.GetTransform());
    auto& joystick = stick.AddComponent<game::MovementIndicatorBehaviour>();
    joystick._directionIndicator = &knob.GetTransform();
    // Switching off before any switching on has to work too; it just hides the stick.
    joystick.Deinitialize();
    EXPECT_FALSE(stick.ActiveSelf());
    joystick.Initialize();
    joystick.Initialize();
    EXPECT_TRUE(stick.ActiveSelf());
    EXPECT_EQ(InputController::PressOccured().Count(), 1u) << "one handler, however often it is switched on";

    InputController::PressOccured().Raise(Vector3{500, 500, 0});
    EXPECT_EQ(stick.GetTransform().Position(), (Vector3{500, 500, 0}));
    InputController::PressContinues().Raise(Vector3{740, 500, 0});
    // The stick's centre is at x = 500 and the finger at 740, so the radius is 240.
    EXPECT_EQ(knob.GetTransform().Position(), (Vector3{740, 500, 0})) << "exactly the radius: on the finger";
    InputController::PressContinues().Raise(Vector3{500, 1000, 0});
    // The finger is 500 above the centre, so the knob keeps the direction but stops at 500 + 240 =
    // 740.
    EXPECT_EQ(knob.GetTransform().Position(), (Vector3{500, 740, 0})) << "beyond: on the circle";

    InputController::PressCancelled().Raise(Vector3{500, 1000, 0});
    // A cancelled press puts the stick back where it stood before the press and the knob back to
    // its centre. The handler for a continuing press lasts only as long as the press.
    EXPECT_EQ(stick.GetTransform().Position(), (Vector3{100, 100, 0}));
    EXPECT_EQ(knob.GetTransform().LocalPosition(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(InputController::PressContinues().Empty());

    // Starts a press and destroys the stick in the middle of it, so the handler that exists only
    // during a press has to go as well.
    InputController::PressOccured().Raise(Vector3{10, 10, 0});
    engine::SceneObject::Destroy(stick);
    RunFrames(1);
    EXPECT_TRUE(InputController::PressOccured().Empty());
    EXPECT_TRUE(InputController::PressCancelled().Empty());
    EXPECT_TRUE(InputController::PressContinues().Empty());
}

}  // namespace
