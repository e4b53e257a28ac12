#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "stats/StatErrors.h"

namespace testsupport::stats {

// Runs `action` and checks that it throws E with exactly `message`.
template <class E, class F>
void ExpectThrowWithMessage(F&& action, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "expected an exception with \"" << message << "\"";
    } catch (const E& e) {
        EXPECT_EQ(e.what(), message);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "unexpected exception: " << e.what();
    }
}

// The invalid-cast error with its default text.
template <class F>
void ExpectInvalidCast(F&& action) {
    ExpectThrowWithMessage<ZantraGM::YolStats::InvalidCastException>(std::forward<F>(action),
                                                                     "Specified cast is not valid.");
}

}  // namespace testsupport::stats
