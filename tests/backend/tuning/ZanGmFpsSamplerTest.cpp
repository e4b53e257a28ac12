#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

#include "backend/tuning/ZanGmFpsSampler.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

using ZantraGM::ZanGmFpsSampler;

double Self(float x) {
    return static_cast<double>(x);
}

TEST(FpsSamplerStatisticsTest, TheOutlierCutKeepsReadingsWithinOneDeviationInTheirOrder) {
    struct Case {
        std::vector<float> readings;
        double k;
        std::vector<float> kept;
    };
    const std::vector<Case> cases = {
        // mean 6.8, deviation 2.4: the 2 is 4.8 away
        {{8, 8, 2, 8, 8}, 1.0, {8, 8, 8, 8}},
        // mean 50, deviation 10: both ends lie exactly on the limit and stay
        {{40, 60}, 1.0, {40, 60}},
        // no spread: everything stays
        {{30, 30, 30}, 1.0, {30, 30, 30}},
        {{42}, 1.0, {42}},
        // mean 25, deviation 11.18: 10 and 40 go
        {{10, 20, 30, 40}, 1.0, {20, 30}},
        // a wider cut keeps them
        {{10, 20, 30, 40}, 2.0, {10, 20, 30, 40}},
        {{}, 1.0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ZanGmFpsSampler::SkipOutliers(c.readings, c.k, Self), c.kept);
}

TEST(FpsSamplerStatisticsTest, TheDeviationIsThePopulationsAndZeroForNoReadings) {
    EXPECT_DOUBLE_EQ(ZanGmFpsSampler::StandardDeviation(std::vector<float>{8, 8, 2, 8, 8}, Self), 2.4);
    EXPECT_DOUBLE_EQ(ZanGmFpsSampler::StandardDeviation(std::vector<float>{40, 60}, Self), 10.0);
    EXPECT_EQ(ZanGmFpsSampler::StandardDeviation(std::vector<float>{}, Self), 0.0);
}

class FpsSamplerTest : public testsupport::EngineTest {
  protected:
    // Frames longer than the sampler's wait of 0.1 s give one reading each: 1 / the frame's length.
    void RunFrameTimes(std::initializer_list<double> frameTimes) {
        for (double dt : frameTimes) RunFrames(1, dt);
    }

    ZanGmFpsSampler sampler;
    std::vector<float> results;
    std::function<void(float)> Record() {
        return [this](float average) { results.push_back(average); };
    }
};

TEST_F(FpsSamplerTest, ReadsTheFrameRateOfTheFrameEachWaitEndsInAndAveragesWithoutOutliers) {
    sampler.TakeSample(5, 10, Record());
    // The first frame starts the first wait; the next five are read: 8, 8, 2, 8, 8 fps.
    RunFrameTimes({0.125, 0.125, 0.125, 0.5, 0.125});
    EXPECT_TRUE(results.empty());
    RunFrameTimes({0.125});

    EXPECT_EQ(sampler.Snapshots(), (std::vector<float>{8, 8, 2, 8, 8}));
    EXPECT_EQ(results, std::vector<float>{8.0f});
    RunFrameTimes({0.125, 0.125});
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(FpsSamplerTest, ReadsInRealTimeAtTheAskedRate) {
    sampler.TakeSample(3, 5, Record());  // a reading each 0.2 s
    RunFrames(1, 0.05);
    RunFor(0.35, 0.05);  // one wait ended so far
    EXPECT_EQ(sampler.Snapshots().size(), 1u);
    RunFor(0.5, 0.05);

    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(results.front(), 20.0f, 1e-3);
}

TEST_F(FpsSamplerTest, ARequestWhileOneRunsEmptiesTheReadingsAndOnlyTheFirstRequesterHearsBack) {
    std::optional<float> second;
    sampler.TakeSample(3, 10, Record());
    RunFrameTimes({0.125, 0.5, 0.5});  // two slow readings
    ASSERT_EQ(sampler.Snapshots().size(), 2u);

    sampler.TakeSample(30, 10, [&](float average) { second = average; });
    EXPECT_TRUE(sampler.Snapshots().empty());
    RunFrameTimes({0.125, 0.125, 0.125, 0.125});

    // The running sampling refilled from empty with its own count.
    EXPECT_EQ(results, std::vector<float>{8.0f});
    EXPECT_FALSE(second.has_value());
    EXPECT_EQ(sampler.Snapshots(), (std::vector<float>{8, 8, 8}));
}

TEST_F(FpsSamplerTest, CountsAndRatesBelowOneAreLoggedAndMeasureNothing) {
    sampler.TakeSample(0, 10, Record());
    sampler.TakeSample(5, 0, Record());
    RunFor(2.0, 0.125);

    EXPECT_TRUE(results.empty());
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "[ZanGmFpsSampler]"), 2u);
}

TEST_F(FpsSamplerTest, ASamplerGoneBeforeItsReadingsEndsQuietly) {
    auto gone = std::make_unique<ZanGmFpsSampler>();
    gone->TakeSample(3, 10, Record());
    RunFrameTimes({0.125, 0.125});
    gone.reset();
    RunFrameTimes({0.125, 0.125, 0.125});

    EXPECT_TRUE(results.empty());
    // Its key is free again.
    sampler.TakeSample(1, 10, Record());
    RunFrameTimes({0.125, 0.125});
    EXPECT_EQ(results, std::vector<float>{8.0f});
}

}  // namespace
