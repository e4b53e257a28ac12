#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json/TextPatch.h"

namespace foundation::json::detail {

// An edit of the character diff, over code points, so that no edit can cut a surrogate pair in two.
struct Edit32 {
    TextPatch::Operation Op;
    std::u32string Text;
};

// The edits that turn `a` into `b` by longest common subsequence (bounded by the work budget), before the
// cleanups.
std::vector<Edit32> MatchedEdits(std::u32string_view a, std::u32string_view b, std::int64_t budget);

// The cleanups that keep patches short and readable: neighbouring edits joined and common ends of a
// deletion and insertion moved into the equalities around them, then (for more than two edits) equalities
// folded into the edits around them where they cost more lines than they save.
void Cleanup(std::vector<Edit32>& edits);

}  // namespace foundation::json::detail
