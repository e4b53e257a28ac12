/*
 * Turns the matching positions of two UTF-32 texts into delete, insert and equal edits, then
 * reshapes the list into fewer, larger edits. MatchedEdits builds the raw list and Cleanup
 * rewrites it in place: a merge first, then two passes that fold small equalities into the edits
 * around them. A pass that folded something merges again, since folding leaves deletions and
 * insertions side by side. Throughout, equalities plus deletions spell the first text and
 * equalities plus insertions the second; any change here must keep both readings.
 */
#include "foundation/json/detail/TextEdits.h"

#include <algorithm>
#include <cstddef>

#include "foundation/json/SequenceMatcher.h"

namespace foundation::json::detail {

namespace {

using Op = TextPatch::Operation;

std::size_t CommonPrefix(const std::u32string& a, const std::u32string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i]) {
        ++i;
    }
    return i;
}

// Stopping at the shorter length keeps both indexes from wrapping below zero.
std::size_t CommonSuffix(const std::u32string& a, const std::u32string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[a.size() - 1 - i] == b[b.size() - 1 - i]) {
        ++i;
    }
    return i;
}

bool StartsWith(const std::u32string& s, const std::u32string& p) {
    return s.size() >= p.size() && s.compare(0, p.size(), p) == 0;
}

bool EndsWith(const std::u32string& s, const std::u32string& p) {
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// Joins neighbouring edits of one kind, moves the common start and end of a deletion and insertion pair
// into the equalities around it, and slides single edits sideways where that removes an equality.
void CleanupMerge(std::vector<Edit32>& diffs) {
    // Pending edits are joined only when an equality is reached, so this empty one at the end
    // makes the last run get handled too.
    diffs.push_back({Op::Equal, {}});
    std::size_t pointer = 0;
    std::size_t countDelete = 0;
    std::size_t countInsert = 0;
    std::u32string textDelete;
    std::u32string textInsert;
    while (pointer < diffs.size()) {
        switch (diffs[pointer].Op) {
            case Op::Insert:
                ++countInsert;
                textInsert += diffs[pointer].Text;
                ++pointer;
                break;
            case Op::Delete:
                ++countDelete;
                textDelete += diffs[pointer].Text;
                ++pointer;
                break;
            case Op::Equal:
                // A single edit has nothing to join and stays as it is. For a deletion "abc" and
                // insertion "abd", "ab" moves to the equality before, leaving "c" and "d".
                if (countDelete + countInsert > 1) {
                    if (countDelete != 0 && countInsert != 0) {
                        std::size_t common = CommonPrefix(textInsert, textDelete);
                        if (common != 0) {
                            const std::size_t before = pointer - countDelete - countInsert;
                            if (before > 0 && diffs[before - 1].Op == Op::Equal) {
                                diffs[before - 1].Text += textInsert.substr(0, common);
                            } else {
                                // Reached when the run opens the list, so the new equality goes to
                                // the very front. That shifts every entry by one, and pointer
                                // follows to stay on the current equality.
                                diffs.insert(diffs.begin(), Edit32{Op::Equal, textInsert.substr(0, common)});
                                ++pointer;
                            }
                            textInsert.erase(0, common);
                            textDelete.erase(0, common);
                        }
                        // Measured after the common start is cut off, so no character is counted
                        // twice: "aa" against "a" gives a start of one and then no common end.
                        common = CommonSuffix(textInsert, textDelete);
                        if (common != 0) {
                            diffs[pointer].Text =
                                textInsert.substr(textInsert.size() - common) + diffs[pointer].Text;
                            textInsert.resize(textInsert.size() - common);
                            textDelete.resize(textDelete.size() - common);
                        }
                    }
                    // Replaces the whole run with at most one deletion followed by one insertion,
                    // either left out when its text is used up, then steps past the equality.
                    pointer -= countDelete + countInsert;
                    diffs.erase(
                        diffs.begin() + static_cast<std::ptrdiff_t>(pointer),
                        diffs.begin() + static_cast<std::ptrdiff_t>(pointer + countDelete + countInsert));
                    if (!textDelete.empty()) {
                        diffs.insert(diffs.begin() + static_cast<std::ptrdiff_t>(pointer),
                                     Edit32{Op::Delete, textDelete});
                        ++pointer;
                    }
                    if (!textInsert.empty()) {
                        diffs.insert(diffs.begin() + static_cast<std::ptrdiff_t>(pointer),
                                     Edit32{Op::Insert, textInsert});
                        ++pointer;
                    }
                    ++pointer;
                } else if (pointer != 0 && diffs[pointer - 1].Op == Op::Equal) {
                    // After the erase the next entry sits at the same index, so pointer must not
                    // advance.
                    diffs[pointer - 1].Text += diffs[pointer].Text;
                    diffs.erase(diffs.begin() + static_cast<std::ptrdiff_t>(pointer));
                } else {
                    ++pointer;
                }
                countInsert = 0;
                countDelete = 0;
                textDelete.clear();
                textInsert.clear();
                break;
        }
    }
    // The added equality goes away unless it took over a common end. If it was joined to an
    // equality before it, the entry tested here is that one.
    if (!diffs.empty() && diffs.back().Text.empty()) {
        diffs.pop_back();
    }

    bool changes = false;
    pointer = 1;
    while (pointer + 1 < diffs.size()) {
        if (diffs[pointer - 1].Op == Op::Equal && diffs[pointer + 1].Op == Op::Equal) {
            // Copies, because the neighbours are rewritten below while their old texts are still
            // needed.
            const std::u32string prev = diffs[pointer - 1].Text;
            const std::u32string next = diffs[pointer + 1].Text;
            std::u32string& cur = diffs[pointer].Text;
            if (!prev.empty() && EndsWith(cur, prev)) {
                // With equality "a", insertion "ba" and equality "c", this gives insertion "ab"
                // and equality "ac": both spell "abac", with one entry fewer.
                cur = prev + cur.substr(0, cur.size() - prev.size());
                diffs[pointer + 1].Text = prev + next;
                diffs.erase(diffs.begin() + static_cast<std::ptrdiff_t>(pointer - 1));
                changes = true;
            } else if (!next.empty() && StartsWith(cur, next)) {
                // The mirror case: "x", deletion "ab", "a" becomes "xa", deletion "ba".
                diffs[pointer - 1].Text += next;
                cur = cur.substr(next.size()) + next;
                diffs.erase(diffs.begin() + static_cast<std::ptrdiff_t>(pointer + 1));
                changes = true;
            }
        }
        ++pointer;
    }
    // Removing an equality can bring two edits together, so the joining has to run again.
    if (changes) {
        CleanupMerge(diffs);
    }
}

// Folds equalities that are no longer than the edits on both sides into those edits: a diff of
// "1,2,3" against "4,5,6" reads as one replacement, not as a run of single-character edits around commas.
void CleanupSemantic(std::vector<Edit32>& diffs) {
    bool changes = false;
    std::vector<std::size_t> equalities;
    std::u32string lastEquality;
    // Signed, because a restart sets it to -1 and the increment at the end of the loop brings it
    // to 0.
    std::ptrdiff_t pointer = 0;
    std::size_t insertionsBefore = 0;
    std::size_t deletionsBefore = 0;
    std::size_t insertionsAfter = 0;
    std::size_t deletionsAfter = 0;
    while (pointer < static_cast<std::ptrdiff_t>(diffs.size())) {
        const auto& d = diffs[static_cast<std::size_t>(pointer)];
        if (d.Op == Op::Equal) {
            equalities.push_back(static_cast<std::size_t>(pointer));
            // What followed the previous equality is what precedes this one.
            insertionsBefore = insertionsAfter;
            deletionsBefore = deletionsAfter;
            insertionsAfter = 0;
            deletionsAfter = 0;
            lastEquality = d.Text;
        } else {
            (d.Op == Op::Insert ? insertionsAfter : deletionsAfter) += d.Text.size();
            // Each side counts as the larger of its insertions and deletions. For "1,2,3" against
            // "4,5,6", the first comma has size 1 with 1 before it and 1 after it once "2" is
            // deleted, so it folds.
            if (!lastEquality.empty() && lastEquality.size() <= std::max(insertionsBefore, deletionsBefore) &&
                lastEquality.size() <= std::max(insertionsAfter, deletionsAfter)) {
                const std::size_t at = equalities.back();
                // The equality becomes a deletion and an insertion of the same text, which leaves
                // both texts as they were. The insert invalidates d, so d must not be read after
                // this.
                diffs.insert(diffs.begin() + static_cast<std::ptrdiff_t>(at),
                             Edit32{Op::Delete, lastEquality});
                diffs[at + 1].Op = Op::Insert;
                equalities.pop_back();
                // The equality before the folded one now has a longer edit after it and may
                // qualify too. It is dropped from the stack and the scan resumes after the one
                // before that, with the counts gathered afresh.
                if (!equalities.empty()) {
                    equalities.pop_back();
                }
                pointer = equalities.empty() ? -1 : static_cast<std::ptrdiff_t>(equalities.back());
                insertionsBefore = deletionsBefore = insertionsAfter = deletionsAfter = 0;
                lastEquality.clear();
                changes = true;
            }
        }
        ++pointer;
    }
    if (changes) {
        CleanupMerge(diffs);
    }
}

// Folds short equalities (under four characters) between edits on both sides, where the hunk lines they
// would cost outweigh the characters they save.
void CleanupEfficiency(std::vector<Edit32>& diffs) {
    constexpr std::size_t editCost = 4;
    bool changes = false;
    std::vector<std::size_t> equalities;
    std::u32string lastEquality;
    std::ptrdiff_t pointer = 0;
    bool preIns = false;
    bool preDel = false;
    bool postIns = false;
    bool postDel = false;
    while (pointer < static_cast<std::ptrdiff_t>(diffs.size())) {
        const auto& d = diffs[static_cast<std::size_t>(pointer)];
        if (d.Op == Op::Equal) {
            // Only a short equality with an edit right before it is a candidate. Any other one is
            // a barrier: no fold beyond it can affect those in front of it.
            if (d.Text.size() < editCost && (postIns || postDel)) {
                equalities.push_back(static_cast<std::size_t>(pointer));
                preIns = postIns;
                preDel = postDel;
                lastEquality = d.Text;
            } else {
                equalities.clear();
                lastEquality.clear();
            }
            postIns = false;
            postDel = false;
        } else {
            (d.Op == Op::Delete ? postDel : postIns) = true;
            const int sides = int{preIns} + int{preDel} + int{postIns} + int{postDel};
            // Folds up to three characters when both kinds of edit stand on both sides, but a
            // single character when three of those four are present. "xyz" between two
            // replacements folds; between a replacement and a lone insertion only something like
            // "x" does.
            if (!lastEquality.empty() && ((preIns && preDel && postIns && postDel) ||
                                          (lastEquality.size() < editCost / 2 && sides == 3))) {
                const std::size_t at = equalities.back();
                diffs.insert(diffs.begin() + static_cast<std::ptrdiff_t>(at),
                             Edit32{Op::Delete, lastEquality});
                diffs[at + 1].Op = Op::Insert;
                equalities.pop_back();
                lastEquality.clear();
                // The edits before already held both kinds, so earlier equalities gain nothing
                // from this fold and need no second look. The current edit has moved up one index
                // and is visited again, which merely sets a flag that is already true.
                if (preIns && preDel) {
                    postIns = true;
                    postDel = true;
                    equalities.clear();
                } else {
                    // Here the fold gives the edits before it a kind they lacked, so the previous
                    // equality may now qualify and the scan goes back for it.
                    if (!equalities.empty()) {
                        equalities.pop_back();
                    }
                    pointer = equalities.empty() ? -1 : static_cast<std::ptrdiff_t>(equalities.back());
                    postIns = false;
                    postDel = false;
                }
                changes = true;
            }
        }
        ++pointer;
    }
    if (changes) {
        CleanupMerge(diffs);
    }
}

}  // namespace

// Relies on the pairs rising in both indexes, since the gaps between them are found by
// subtraction. For "abXc" and "abc", pairs (0,0), (1,1), (3,2) give equal "ab", delete "X", equal
// "c".
std::vector<Edit32> MatchedEdits(std::u32string_view a, std::u32string_view b, std::int64_t budget) {
    const auto pairs = MatchSequences(
        a.size(), b.size(), [&](std::size_t i, std::size_t j) { return a[i] == b[j]; }, budget);
    std::vector<Edit32> edits;
    auto push = [&](Op op, std::u32string_view text) {
        // Gaps are often empty on one side, and such a gap must not leave an empty edit in the
        // list.
        if (text.empty()) {
            return;
        }
        if (!edits.empty() && edits.back().Op == op) {
            edits.back().Text += text;
        } else {
            edits.push_back({op, std::u32string(text)});
        }
    };
    std::size_t i = 0;
    std::size_t j = 0;
    // Each run of pairs on one diagonal is one equality.
    for (std::size_t p = 0; p < pairs.size();) {
        const auto [x, y] = pairs[p];
        std::size_t run = 1;
        while (p + run < pairs.size() && pairs[p + run].first == x + run &&
               pairs[p + run].second == y + run) {
            ++run;
        }
        push(Op::Delete, a.substr(i, x - i));
        push(Op::Insert, b.substr(j, y - j));
        push(Op::Equal, a.substr(x, run));
        i = x + run;
        j = y + run;
        p += run;
    }
    // Whatever follows the last run has no match; with no pairs at all, this is the whole of both
    // texts.
    push(Op::Delete, a.substr(i));
    push(Op::Insert, b.substr(j));
    return edits;
}

void Cleanup(std::vector<Edit32>& edits) {
    CleanupMerge(edits);
    // Folding needs an equality with edits on both sides, which takes at least three entries.
    if (edits.size() > 2) {
        CleanupSemantic(edits);
        CleanupEfficiency(edits);
    }
}

}  // namespace foundation::json::detail
