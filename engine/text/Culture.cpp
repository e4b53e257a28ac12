/*
 * Keeps the process's current culture in one slot that reading and setting share, and rejects
 * ambiguous separators whenever a culture is built from texts. Until one is set, the slot holds a
 * copy of the invariant culture.
 */
#include "engine/text/Culture.h"

#include <stdexcept>
#include <utility>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {
Culture& CurrentSlot() {
    static ProcessLocal<Culture> current([] { return Culture::Invariant(); });
    return *current;
}
}  // namespace

Culture::Culture(std::string decimalSeparator, std::string groupSeparator, std::string negativeSign)
    : decimal_(std::move(decimalSeparator)),
      group_(std::move(groupSeparator)),
      negative_(std::move(negativeSign)) {
    // A reader could not tell the parts of a number apart otherwise.
    if (decimal_.empty() || negative_.empty() || decimal_ == group_)
        throw std::invalid_argument(
            "A culture needs a decimal separator and a negative sign, and a group separator that differs "
            "from the decimal one.");
}

const Culture& Culture::Invariant() {
    static const Culture invariant(".", ",", "-");
    return invariant;
}

const Culture& Culture::Current() {
    return CurrentSlot();
}

void Culture::SetCurrent(const Culture& culture) {
    // Overwrites the slot in place, so references from Current see the change.
    CurrentSlot() = culture;
}

}  // namespace engine
