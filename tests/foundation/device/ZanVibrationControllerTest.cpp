/*
 * Calls the static vibration controller, moves the fixture's frame time and reads back what
 * reached the Android bridge. The bridge keeps plain vibrations as a count and haptic feedbacks as
 * a list of constants, so the two kinds are checked apart. The on/off switch lives in the
 * preference store, while the spacing between feedbacks follows engine time, so a test must
 * advance frames before it can expect a second feedback.
 */
#include "foundation/device/ZanVibrationController.h"

#include "engine/prefs/Prefs.h"
#include "platform/android/AndroidBridge.h"
#include "tests/support/EngineFixture.h"

namespace {
using ZantraVibration::ZanVibrationController;
using ZantraVibration::Models::VibrationIntensity;

class ZanVibrationControllerTest : public testsupport::EngineTest {
  protected:
    platform::DefaultAndroidBridge& Bridge() { return platform::DefaultAndroidBridge::Instance(); }
};

TEST_F(ZanVibrationControllerTest, SwitchIsAnIntPreferenceThatDefaultsToOn) {
    EXPECT_FALSE(engine::Prefs::HasKey("zantraVibrationEnabled"));
    EXPECT_TRUE(ZanVibrationController::VibrationEnabled());
    ZanVibrationController::SetVibrationEnabled(false);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::Prefs::GetInt("zantraVibrationEnabled", -1), 0);
    EXPECT_FALSE(ZanVibrationController::VibrationEnabled());
    ZanVibrationController::SetVibrationEnabled(true);
    EXPECT_EQ(engine::Prefs::GetInt("zantraVibrationEnabled", -1), 1);
    // Only 1 is on, and the store is read on every call.
    engine::Prefs::SetInt("zantraVibrationEnabled", 2);
    EXPECT_FALSE(ZanVibrationController::VibrationEnabled());
}

TEST_F(ZanVibrationControllerTest, SwitchedOffNothingVibrates) {
    ZanVibrationController::SetVibrationEnabled(false);
    for (auto i : {VibrationIntensity::Default, VibrationIntensity::Soft, VibrationIntensity::Normal,
                   VibrationIntensity::Hard, VibrationIntensity::None}) {
        ZanVibrationController::Vibrate(i);
        // 0.2 s is longer than the 0.1 s spacing, so the spacing cannot be what keeps the list
        // empty.
        RunFor(0.2);
    }
    EXPECT_TRUE(Bridge().HapticFeedbacks().empty());
    EXPECT_EQ(Bridge().VibrateCount(), 0u);
}

TEST_F(ZanVibrationControllerTest, IntensitiesMapToTheAndroidConstants) {
    ZanVibrationController::Vibrate();
    for (auto i : {VibrationIntensity::Soft, VibrationIntensity::Normal, VibrationIntensity::Hard,
                   VibrationIntensity::None}) {
        ZanVibrationController::Vibrate(i);
        RunFor(0.2);
    }
    // The call without an argument gives the one plain vibration. Soft and Normal both send 0,
    // Hard sends 1, and None adds to neither record.
    EXPECT_EQ(Bridge().VibrateCount(), 1u);
    EXPECT_EQ(Bridge().HapticFeedbacks(), (std::vector<int>{0, 0, 1}));
}

TEST_F(ZanVibrationControllerTest, FeedbackIsSpacedByAHundredMillisecondsAcrossIntensities) {
    ZanVibrationController::Vibrate(VibrationIntensity::Soft);  // t = 0: performed
    RunFrames(1, 0.099);
    ZanVibrationController::Vibrate(VibrationIntensity::Hard);  // 99 ms: dropped
    ZanVibrationController::Vibrate();  // plain vibration: neither limited nor counted
    RunFrames(1, 0.001);
    // A dropped call does not restart the interval: this one is measured from t = 0, not from the
    // attempt at 99 ms, and exactly 100 ms is enough.
    ZanVibrationController::Vibrate(VibrationIntensity::Hard);  // 100 ms: performed
    RunFrames(1, 0.05);
    ZanVibrationController::Feedback(7);  // 150 ms: dropped
    RunFrames(1, 0.05);
    ZanVibrationController::Feedback(7);  // 200 ms: performed
    EXPECT_EQ(Bridge().HapticFeedbacks(), (std::vector<int>{0, 1, 7}));
    EXPECT_EQ(Bridge().VibrateCount(), 1u);
}

TEST_F(ZanVibrationControllerTest, AWallClockSetBackDoesNotSilenceHaptics) {
    ZanVibrationController::Vibrate(VibrationIntensity::Normal);
    Clock().SetUtc(engine::DateTime(2020, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc));
    RunFrames(1, 0.1);
    ZanVibrationController::Vibrate(VibrationIntensity::Normal);
    Clock().SetUtc(engine::DateTime(2030, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc));
    ZanVibrationController::Vibrate(VibrationIntensity::Normal);  // a wall clock set forward does not either
    // Three calls give two feedbacks. The second comes 0.1 s of frame time after the first; the
    // third follows with no frame in between, so ten years of wall clock do not open the interval.
    EXPECT_EQ(Bridge().HapticFeedbacks(), (std::vector<int>{0, 0}));
}

}  // namespace
