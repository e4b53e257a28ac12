/*
 * Checks how an Android device id is derived from the machine id and the application identifier,
 * and that haptic calls, setting reads and device facts are recorded or scripted as asked. The
 * bridge and the device info are process-wide: tests read through Get(), as callers do, and script
 * or inspect the same object through Instance().
 */
#include "platform/android/AndroidBridge.h"

#include "engine/core/Application.h"
#include "platform/device/DeviceInfo.h"
#include "tests/support/EngineFixture.h"

namespace {
class AndroidBridgeTest : public testsupport::EngineTest {};

// Sixteen digits stand for the 8 bytes kept of the hash; uppercase digits are refused, so the
// spelling of an id is fixed too.
bool IsLowerHex16(const std::string& id) {
    return id.size() == 16 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(AndroidBridgeTest, DeviceIdIsAKeyedOneWayDerivation) {
    // HMAC-SHA256 of a published test message, cut to its first 8 bytes.
    EXPECT_EQ(platform::DeriveDeviceId("key", "The quick brown fox jumps over the lazy dog"),
              "f7bc83f430538424");

    const std::string machine = "4f8e2a6c1d3b4e5f9a0b1c2d3e4f5a6b";
    const std::string a = platform::DeriveDeviceId(machine, "com.zantra.tondera");
    EXPECT_TRUE(IsLowerHex16(a)) << a;
    EXPECT_EQ(a, platform::DeriveDeviceId(machine, "com.zantra.tondera"));
    EXPECT_NE(a, platform::DeriveDeviceId(machine, "com.zantra.other"));
    // The two machine ids differ in their first digit alone, and that is enough to change the
    // result.
    EXPECT_NE(a, platform::DeriveDeviceId("0f8e2a6c1d3b4e5f9a0b1c2d3e4f5a6b", "com.zantra.tondera"));
    EXPECT_EQ(machine.find(a), std::string::npos);
}

TEST_F(AndroidBridgeTest, AndroidIdBelongsToThisMachineAndApplication) {
    auto& bridge = platform::DefaultAndroidBridge::Instance();
    const std::string machine = platform::ReadMachineId();
    ASSERT_FALSE(machine.empty());
    const std::string id = platform::AndroidBridge::Get().GetSecureSetting("android_id");
    EXPECT_EQ(id, platform::DeriveDeviceId(machine, engine::Application::Identifier()));
    EXPECT_TRUE(IsLowerHex16(id));
    EXPECT_EQ(machine.find(id), std::string::npos);

    // The new identifier counts at the next read, which shows that the id is derived per read and
    // not kept from the first one.
    engine::Application::SetIdentifier("com.zantra.other");
    EXPECT_NE(bridge.GetSecureSetting("android_id"), id);
    EXPECT_EQ(bridge.GetSecureSetting("bluetooth_name"), "");
    // The first read went through Get() and is listed too; a setting without a value answers with
    // an empty string and is still recorded.
    EXPECT_EQ(bridge.SecureSettingReads(),
              (std::vector<std::string>{"android_id", "android_id", "bluetooth_name"}));

    bridge.SetSecureSetting("android_id", "scripted");
    EXPECT_EQ(bridge.GetSecureSetting("android_id"), "scripted");
}

TEST_F(AndroidBridgeTest, HapticsAndVibrationsAreRecordedAndReset) {
    auto& bridge = platform::AndroidBridge::Get();
    EXPECT_TRUE(bridge.PerformHapticFeedback(platform::HapticFeedbackConstants::VirtualKey));
    bridge.PerformHapticFeedback(platform::HapticFeedbackConstants::LongPress);
    bridge.Vibrate();
    auto& recorded = platform::DefaultAndroidBridge::Instance();
    // Kept in call order as the constants' numbers: VirtualKey is 1 and LongPress is 0.
    EXPECT_EQ(recorded.HapticFeedbacks(), (std::vector<int>{1, 0}));
    EXPECT_EQ(recorded.VibrateCount(), 1u);

    engine::Engine::ResetProcessState();
    // Instance() is asked again, so the check does not lean on a reference taken before the reset.
    EXPECT_TRUE(platform::DefaultAndroidBridge::Instance().HapticFeedbacks().empty());
    EXPECT_EQ(platform::DefaultAndroidBridge::Instance().VibrateCount(), 0u);
}

TEST_F(AndroidBridgeTest, DeviceFactsComeFromTheSystemUnlessScripted) {
    auto& info = platform::DefaultDeviceInfo::Instance();
    EXPECT_FALSE(platform::DeviceInfo::Get().OperatingSystem().empty());
    EXPECT_FALSE(platform::DeviceInfo::Get().DeviceModel().empty());
    info.ScriptOperatingSystem("Android OS 14 / API-34");
    info.ScriptDeviceModel("Zantra Phone 1");
    EXPECT_EQ(platform::DeviceInfo::Get().OperatingSystem(), "Android OS 14 / API-34");
    EXPECT_EQ(platform::DeviceInfo::Get().DeviceModel(), "Zantra Phone 1");
    // Two reads before the scripting and two after it; both facts share one counter, and scripting
    // adds nothing to it.
    EXPECT_EQ(info.ReadCount(), 4u);
}

}  // namespace
