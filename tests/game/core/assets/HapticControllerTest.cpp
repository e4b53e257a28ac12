/*
 * Checks the repeating haptic pulse, which runs as a coroutine under a string key chosen by the
 * caller. HapticController starts and stops it, but the results are read elsewhere:
 * CoroutineController knows whether a key runs, and the Android bridge's list of feedbacks gives
 * the pulse count. Between these steps the fixture's run helpers move time forward.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/device/ZanVibrationController.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/assets/HapticController.h"
#include "platform/android/AndroidBridge.h"
#include "tests/support/EngineFixture.h"

namespace {
using namespace game;
using ZantraCoroutine::CoroutineController;

class HapticControllerTest : public testsupport::EngineTest {
  protected:
    static std::size_t Pulses() {
        return platform::DefaultAndroidBridge::Instance().HapticFeedbacks().size();
    }
};

TEST_F(HapticControllerTest, PulsesRunUnderTheKeyUntilStopped) {
    const std::string key = "hapticRoutine42";
    HapticController::StartContinuousHaptic(key);
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning(key));
    RunFor(1.0);
    // A pulse every 0.05 s of game time; the vibration controller performs at most one per 100 ms.
    const std::size_t pulses = Pulses();
    // One second holds ten slots of 100 ms, and a pulse right at the start can make eleven. The
    // lower bound leaves room for waits that end between frames. Without the limit, a pulse every
    // 0.05 s would give about 20.
    EXPECT_GE(pulses, 8u);
    EXPECT_LE(pulses, 11u);

    HapticController::StopContinuousHaptic(key);
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning(key));
    RunFor(1.0);
    EXPECT_EQ(Pulses(), pulses);
}

TEST_F(HapticControllerTest, StartingTwiceUnderOneKeyLeavesOneRoutine) {
    std::vector<bool> finished;
    CoroutineController::CoroutineFinished().Subscribe(
        engine::Delegate<ZantraCoroutine::ZanCoroutine&, bool>::Wrap(
            [&](ZantraCoroutine::ZanCoroutine&, bool stopped) { finished.push_back(stopped); }));
    HapticController::StartContinuousHaptic("hapticRoutine1");
    RunFrames(2);
    // The second start replaces the running routine instead of being ignored: one finish is
    // reported, and the key still runs.
    HapticController::StartContinuousHaptic("hapticRoutine1");
    RunFrames(5);
    EXPECT_EQ(finished, std::vector<bool>{true});  // the first was stopped
    EXPECT_EQ(CoroutineController::Coroutines().size(), 1u);
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning("hapticRoutine1"));

    // Another key is another routine; stopping a key that runs nothing does nothing.
    HapticController::StartContinuousHaptic("hapticRoutine2");
    HapticController::StopContinuousHaptic("hapticRoutine3");
    EXPECT_EQ(CoroutineController::Coroutines().size(), 2u);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(HapticControllerTest, NoPulseWhileVibrationIsSwitchedOffOrGameTimeStands) {
    ZantraVibration::ZanVibrationController::SetVibrationEnabled(false);
    HapticController::StartContinuousHaptic("hapticRoutine7");
    RunFor(0.5);
    EXPECT_EQ(Pulses(), 0u);
    // Switching vibration off silences the pulses but leaves the routine alive, so it needs no new
    // start afterwards.
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning("hapticRoutine7"));

    ZantraVibration::ZanVibrationController::SetVibrationEnabled(true);
    RunFrames(1);  // the routine's next pulse comes with the next wait's end
    engine::Time::SetTimeScale(0.0f);
    // Read after the time scale is set to 0, so that a pulse from the frame above is already
    // counted. The routine waits in game time, so its wait cannot end while that time stands
    // still.
    const std::size_t before = Pulses();
    RunFor(1.0);
    EXPECT_EQ(Pulses(), before);
}

}  // namespace
