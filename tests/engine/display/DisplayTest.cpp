/*
 * Changes the pacing and resolution settings through static setters and reads them back through
 * the matching getters, with refusals checked by counting error entries in the engine's log. The
 * settings are process-wide, and some tests begin by expecting the defaults, so values set by one
 * test must be gone before the next starts.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/display/Display.h"
#include "engine/display/QualitySettings.h"
#include "engine/ui/Screen.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Display;
using engine::LogType;
using engine::QualitySettings;
using engine::Resolution;
using engine::Screen;

class DisplayTest : public testsupport::EngineTest {};

TEST_F(DisplayTest, FrameRateAndVSyncStartAtThePlatformPaceAndTakeWhatTheGameSets) {
    EXPECT_EQ(QualitySettings::TargetFrameRate(), QualitySettings::kDefaultTargetFrameRate);
    EXPECT_EQ(QualitySettings::VSyncCount(), QualitySettings::kDefaultVSyncCount);

    QualitySettings::SetTargetFrameRate(40);
    QualitySettings::SetVSyncCount(0);
    EXPECT_EQ(QualitySettings::TargetFrameRate(), 40);
    EXPECT_EQ(QualitySettings::VSyncCount(), 0);

    // No rate at all hands the pace back to the platform.
    QualitySettings::SetTargetFrameRate(0);
    EXPECT_EQ(QualitySettings::TargetFrameRate(), QualitySettings::kDefaultTargetFrameRate);
}

TEST_F(DisplayTest, VSyncCountsOutsideTheRangeAreRefusedAndLogged) {
    // A valid count is set first, so that a refused one can be seen to leave the previous value in
    // place.
    QualitySettings::SetVSyncCount(2);
    for (int bad : {-1, QualitySettings::kMaxVSyncCount + 1}) {
        // Emptied per round so that the single error counted below belongs to this value alone.
        engine::Log::ClearEntries();
        QualitySettings::SetVSyncCount(bad);
        EXPECT_EQ(QualitySettings::VSyncCount(), 2) << bad;
        EXPECT_EQ(engine::Log::Count(LogType::Error, "VSync count"), 1u) << bad;
    }
}

TEST_F(DisplayTest, RenderingAtALowerResolutionLeavesTheDisplaysOwnModeAlone) {
    // Two sizes are kept apart: the display's mode stays 1440 by 2560 while the screen the game
    // draws to becomes 720 by 1280.
    Display::SetCurrentResolution({1440, 2560});
    Display::SetResolution(720, 1280, false);

    EXPECT_EQ(Display::CurrentResolution(), (Resolution{1440, 2560}));
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1280);
    EXPECT_FALSE(Display::FullScreen());

    Display::SetResolution(1080, 1920, true);
    EXPECT_TRUE(Display::FullScreen());
}

TEST_F(DisplayTest, SizesBelowOnePixelChangeNothing) {
    EXPECT_EQ(Display::CurrentResolution(), (Resolution{Screen::kDefaultWidth, Screen::kDefaultHeight}));
    // Leaves full screen off, so that the refused call below, which asks for it, would show if it
    // changed the flag alone.
    Display::SetResolution(800, 600, false);

    // One bad side refuses the whole request: the valid height 600 and the full-screen flag are
    // dropped along with the zero width.
    Display::SetResolution(0, 600, true);
    Display::SetCurrentResolution({100, -1});

    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_FALSE(Display::FullScreen());
    EXPECT_EQ(Display::CurrentResolution(), (Resolution{Screen::kDefaultWidth, Screen::kDefaultHeight}));
    // One error from each setter, for the zero width and for the height of -1.
    EXPECT_EQ(engine::Log::Count(LogType::Error, "is not valid"), 2u);
}

TEST_F(DisplayTest, AProcessResetBringsTheDefaultsBack) {
    QualitySettings::SetTargetFrameRate(30);
    QualitySettings::SetVSyncCount(0);
    Display::SetCurrentResolution({600, 800});
    Display::SetResolution(300, 400, false);

    engine::Engine::ResetProcessState();

    EXPECT_EQ(QualitySettings::TargetFrameRate(), QualitySettings::kDefaultTargetFrameRate);
    EXPECT_EQ(QualitySettings::VSyncCount(), QualitySettings::kDefaultVSyncCount);
    EXPECT_EQ(Display::CurrentResolution(), (Resolution{Screen::kDefaultWidth, Screen::kDefaultHeight}));
    // The SetResolution call above turned full screen off, so true can only come from the reset.
    EXPECT_TRUE(Display::FullScreen());
}

}  // namespace
