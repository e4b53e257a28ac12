#include "foundation/json/TextPatch.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "foundation/json/detail/ByteSearch.h"
#include "foundation/json/detail/TextEdits.h"
#include "foundation/json/detail/Utf8.h"

namespace foundation::json {

// The work runs on the UTF-8 texts as they come, counting UTF-16 units on the way: the common start and
// end of the two texts are found by comparing bytes and are never converted, so that a small edit in a
// long text costs little more than a few passes over its bytes. Only the part that differs (with as much
// of the common ends as its edits are long) becomes code points for the diff and its cleanups.

namespace {

using Operation = TextPatch::Operation;
using detail::Edit32;
using detail::IsContinuation;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

std::size_t UnitsOf(std::u32string_view text) {
    std::size_t units = text.size();
    for (const char32_t cp : text) {
        units += cp >= 0x10000 ? 1 : 0;
    }
    return units;
}

std::size_t BytesOf(std::u32string_view text) {
    std::size_t bytes = 0;
    for (const char32_t cp : text) {
        bytes += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    }
    return bytes;
}

// ---- the diff ----

// An edit by its lengths: a deletion or equality covers the next part of the text before, an insertion the
// next part of the text after.
struct Span {
    Operation Op;
    std::size_t Units;
    std::size_t Bytes;
};

// Byte `at` moved back by `count` characters of well-formed text, not past the start.
std::size_t BackCharacters(std::string_view text, std::size_t at, std::size_t count) {
    for (; count > 0 && at > 0; --count) {
        --at;
        while (at > 0 && IsContinuation(static_cast<unsigned char>(text[at]))) {
            --at;
        }
    }
    return at;
}

std::size_t ForwardCharacters(std::string_view text, std::size_t at, std::size_t count) {
    for (; count > 0 && at < text.size(); --count) {
        at += detail::SequenceLength(static_cast<unsigned char>(text[at]));
    }
    return std::min(at, text.size());
}

std::u32string CodePoints(std::string_view text) {
    std::u32string out;
    detail::AppendCodePoints(out, text);
    return out;
}

// The edits of the part that differs, before the cleanups. One side empty, or one side inside the other,
// needs no search at all; otherwise the bounded longest-common-subsequence search runs.
void AppendMiddleEdits(std::vector<Edit32>& edits, std::string_view a, std::string_view b, std::u32string a32,
                       std::u32string b32, std::int64_t budget) {
    auto push = [&](Operation op, std::u32string text) {
        if (!text.empty()) {
            edits.push_back({op, std::move(text)});
        }
    };
    if (a.empty() || b.empty()) {
        push(Operation::Delete, std::move(a32));
        push(Operation::Insert, std::move(b32));
        return;
    }
    // Well-formed text found inside well-formed text starts and ends on character boundaries.
    const bool aLonger = a.size() > b.size();
    const std::string_view longer = aLonger ? a : b;
    const std::string_view shorter = aLonger ? b : a;
    if (const std::size_t at = detail::FindBytes(longer, shorter); at != std::string_view::npos) {
        const Operation outside = aLonger ? Operation::Delete : Operation::Insert;
        push(outside, CodePoints(longer.substr(0, at)));
        push(Operation::Equal, aLonger ? std::move(b32) : std::move(a32));
        push(outside, CodePoints(longer.substr(at + shorter.size())));
        return;
    }
    if (a32.size() == 1 || b32.size() == 1) {
        // A single character not found in the other side: nothing is common.
        push(Operation::Delete, std::move(a32));
        push(Operation::Insert, std::move(b32));
        return;
    }
    for (auto& e : detail::MatchedEdits(a32, b32, budget)) {
        edits.push_back(std::move(e));
    }
}

// The edits from `a` to `b`; equal texts give one equality (none when empty) and are not checked, texts
// that differ must both be well-formed. `b` is checked only where it differs from `a`, since the rest is
// the same bytes.
std::vector<Span> DiffSpans(std::string_view a, std::string_view b, std::int64_t budget) {
    std::size_t prefix = detail::CommonPrefixBytes(a, b);
    if (prefix == a.size() && prefix == b.size()) {
        if (a.empty()) {
            return {};
        }
        return {{Operation::Equal, detail::Units(a), a.size()}};
    }
    const std::size_t unitsA = detail::CheckedUnits(a);
    // Both common ends on character boundaries of both texts: whole code points, never half a pair.
    auto insideCharacter = [](std::string_view text, std::size_t at) {
        return at < text.size() && IsContinuation(static_cast<unsigned char>(text[at]));
    };
    while (prefix > 0 && (insideCharacter(a, prefix) || insideCharacter(b, prefix))) {
        --prefix;
    }
    std::size_t suffix = detail::CommonSuffixBytes(a.substr(prefix), b.substr(prefix));
    while (suffix > 0 && insideCharacter(a, a.size() - suffix)) {
        --suffix;
    }
    const std::size_t suffixA = a.size() - suffix;
    const std::string_view middleA = a.substr(prefix, suffixA - prefix);
    const std::string_view middleB = b.substr(prefix, b.size() - suffix - prefix);
    std::u32string a32 = CodePoints(middleA);
    std::u32string b32 = CodePoints(middleB);

    // The cleanups see more of each common end than any edit can be long (a deletion lies within the part
    // of `a` that differs, an insertion within that of `b`). They slide an edit into an equality only when
    // the edit holds all of it, and never fold the first or last equality, so with longer ends they decide
    // as they would over the whole texts.
    const std::size_t reach = std::max(a32.size(), b32.size()) + 1;
    const std::size_t tailStart = BackCharacters(a, prefix, reach);
    const std::size_t headEnd = ForwardCharacters(a, suffixA, reach);
    std::vector<Edit32> edits;
    if (tailStart < prefix) {
        edits.push_back({Operation::Equal, CodePoints(a.substr(tailStart, prefix - tailStart))});
    }
    AppendMiddleEdits(edits, middleA, middleB, std::move(a32), std::move(b32), budget);
    if (suffixA < headEnd) {
        edits.push_back({Operation::Equal, CodePoints(a.substr(suffixA, headEnd - suffixA))});
    }
    detail::Cleanup(edits);

    std::vector<Span> spans;
    spans.reserve(edits.size() + 2);
    for (const auto& e : edits) {
        spans.push_back({e.Op, UnitsOf(e.Text), BytesOf(e.Text)});
    }
    // The parts of the common ends that the cleanups did not see; the shorter one is counted, the other one
    // has the units left over.
    const std::size_t seenUnits = detail::Units(a.substr(tailStart, headEnd - tailStart));
    const std::size_t headRest = a.size() - headEnd;
    const std::size_t tailUnits = tailStart <= headRest
                                      ? detail::Units(a.substr(0, tailStart))
                                      : unitsA - seenUnits - detail::Units(a.substr(headEnd));
    const std::size_t headUnits = unitsA - seenUnits - tailUnits;
    if (tailStart > 0) {
        const Span omitted{Operation::Equal, tailUnits, tailStart};
        if (!spans.empty() && spans.front().Op == Operation::Equal) {
            spans.front().Units += omitted.Units;
            spans.front().Bytes += omitted.Bytes;
        } else {
            spans.insert(spans.begin(), omitted);
        }
    }
    if (headRest > 0) {
        const Span omitted{Operation::Equal, headUnits, headRest};
        if (!spans.empty() && spans.back().Op == Operation::Equal) {
            spans.back().Units += omitted.Units;
            spans.back().Bytes += omitted.Bytes;
        } else {
            spans.push_back(omitted);
        }
    }
    return spans;
}

// ---- hunks ----

struct Edit8 {
    Operation Op;
    std::string Text;
    std::size_t Units;
};

struct Hunk8 {
    std::vector<Edit8> Edits;
    std::size_t Start1 = 0;
    std::size_t Start2 = 0;
    std::size_t Length1 = 0;
    std::size_t Length2 = 0;
};

// The text a hunk's context comes from: the text with the hunks before it applied, which is the text after
// up to where those hunks end, then the text before from there on.
struct Spliced {
    std::string_view First;
    std::string_view Second;

    std::size_t Size() const { return First.size() + Second.size(); }
    unsigned char At(std::size_t i) const {
        return static_cast<unsigned char>(i < First.size() ? First[i] : Second[i - First.size()]);
    }
    std::string Copy(std::size_t from, std::size_t to) const {
        std::string out;
        out.reserve(to - from);
        if (from < First.size()) {
            out.append(First.substr(from, std::min(to, First.size()) - from));
        }
        if (to > First.size()) {
            const std::size_t begin = std::max(from, First.size()) - First.size();
            out.append(Second.substr(begin, to - First.size() - begin));
        }
        return out;
    }
    // The surrogate pair that the four-byte character at `i` is written as in UTF-16.
    std::pair<char16_t, char16_t> Pair(std::size_t i) const {
        const char32_t cp = ((At(i) & 0x07U) << 18) | ((At(i + 1) & 0x3FU) << 12) |
                            ((At(i + 2) & 0x3FU) << 6) | (At(i + 3) & 0x3FU);
        const char32_t v = cp - 0x10000;
        return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
    }
};

// A stretch of UTF-16 units of a hunk's text: whole characters (the core, which starts at `CoreStart` of
// the hunk's window), possibly with the second half of a pair before them and the first half of one after
// them, where a unit count ends inside a pair.
struct Pattern {
    std::string Core;
    std::size_t CoreStart = 0;
    std::optional<char16_t> Lead;
    std::optional<char16_t> Trail;
    std::size_t Units = 0;
};

// Tells whether the growing patterns of one hunk occur only once in its text. Each pattern holds the one
// before it, so wherever it occurs the one before occurs too: once every place of a pattern's core is
// known, the next patterns are checked only at those places, and the text is searched through about once
// a hunk. A core that occurs often is searched for only up to a few places.
class UniquenessCheck {
  public:
    explicit UniquenessCheck(const Spliced& text) : text_(text) {}

    bool IsUnique(const Pattern& p) {
        if (p.Units == 0) {
            return false;  // an empty pattern is found everywhere
        }
        if (p.Core.empty()) {
            // Only half a pair on either side: every position is a candidate.
            std::size_t count = 0;
            for (std::size_t q = 0; q <= text_.Size() && count < 2; ++q) {
                count += Fits(p, q) ? 1 : 0;
            }
            complete_ = false;
            return count < 2;
        }
        if (complete_) {
            const std::size_t shift = coreStart_ - p.CoreStart;
            std::size_t kept = 0;
            for (const std::size_t place : places_) {
                if (place >= shift && CoreAt(p.Core, place - shift)) {
                    places_[kept++] = place - shift;
                }
            }
            places_.resize(kept);
        } else {
            places_.clear();
            complete_ = true;
            Scan(p.Core, [&](std::size_t q) {
                if (places_.size() == kPlaceLimit) {
                    complete_ = false;
                    return false;
                }
                places_.push_back(q);
                return true;
            });
        }
        coreStart_ = p.CoreStart;
        std::size_t count = 0;
        for (const std::size_t place : places_) {
            count += Fits(p, place) ? 1 : 0;
        }
        if (count >= 2 || complete_) {
            return count < 2;
        }
        // Too many places to keep, too few of the first ones fit the halves of pairs: count them all.
        count = 0;
        Scan(p.Core, [&](std::size_t q) {
            count += Fits(p, q) ? 1 : 0;
            return count < 2;
        });
        return count < 2;
    }

  private:
    static constexpr std::size_t kPlaceLimit = 8;

    // Whether the halves of pairs around the core at byte `q` are the pattern's.
    bool Fits(const Pattern& p, std::size_t q) const {
        const std::size_t m = p.Core.size();
        if (p.Lead && (q < 4 || text_.At(q - 4) < 0xF0 || text_.Pair(q - 4).second != *p.Lead)) {
            return false;
        }
        if (p.Trail &&
            (q + m + 4 > text_.Size() || text_.At(q + m) < 0xF0 || text_.Pair(q + m).first != *p.Trail)) {
            return false;
        }
        return true;
    }

    bool CoreAt(std::string_view core, std::size_t q) const {
        const std::size_t first = text_.First.size();
        if (q + core.size() > text_.Size()) {
            return false;
        }
        if (q >= first) {
            return text_.Second.compare(q - first, core.size(), core) == 0;
        }
        if (q + core.size() <= first) {
            return text_.First.compare(q, core.size(), core) == 0;
        }
        return text_.Copy(q, q + core.size()) == core;
    }

    // Calls `visit` with every byte place of the core (in no particular order) until it returns false.
    template <class Visit>
    void Scan(std::string_view core, Visit&& visit) const {
        const std::size_t m = core.size();
        auto scan = [&](std::string_view part, std::size_t offset, std::size_t startsBelow) {
            for (std::size_t q = detail::FindBytes(part, core);
                 q != std::string_view::npos && q < startsBelow; q = detail::FindBytes(part, core, q + 1)) {
                if (!visit(offset + q)) {
                    return false;
                }
            }
            return true;
        };
        const std::size_t first = text_.First.size();
        if (!scan(text_.First, 0, std::string_view::npos)) {
            return;
        }
        if (first > 0 && !text_.Second.empty() && m > 1) {
            // Places across the join start in the last m - 1 bytes of the first part.
            const std::size_t before = std::min(first, m - 1);
            const std::string seam = text_.Copy(first - before, std::min(text_.Size(), first + m - 1));
            if (!scan(seam, first - before, before)) {
                return;
            }
        }
        scan(text_.Second, first, std::string_view::npos);
    }

    const Spliced& text_;
    std::vector<std::size_t> places_;
    bool complete_ = false;
    std::size_t coreStart_ = 0;
};

// Surrounds the hunk with context from the text it applies to: the margin, widened until the hunk's pattern
// occurs only once (so that a reader can find it again), and never cutting a surrogate pair. `start` and
// `sourceBytes` place the hunk's deletions and equalities in the text.
void AddContext(Hunk8& hunk, const Spliced& text, std::size_t start, std::size_t sourceBytes) {
    if (text.Size() == 0) {
        return;
    }
    // A window that holds every unit the context can take (at most 4 bytes a unit).
    constexpr std::size_t reach = 4 * (TextPatch::MaxPatternLength + 2 * TextPatch::Margin);
    std::size_t windowBegin = start > reach ? start - reach : 0;
    while (windowBegin < start && IsContinuation(text.At(windowBegin))) {
        ++windowBegin;
    }
    const std::size_t end = start + sourceBytes;
    std::size_t windowEnd = std::min(text.Size(), end + reach);
    while (windowEnd > end && windowEnd < text.Size() && IsContinuation(text.At(windowEnd))) {
        --windowEnd;
    }
    const std::string window = text.Copy(windowBegin, windowEnd);
    const std::size_t s = start - windowBegin;
    const std::size_t e = end - windowBegin;

    auto patternFor = [&](std::size_t padding) {
        const detail::Walk back = detail::WalkBackward(window, s, padding);
        const detail::Walk ahead = detail::WalkForward(window, e, padding);
        Pattern p;
        p.Core = window.substr(back.At, ahead.At - back.At);
        p.CoreStart = back.At;
        p.Units = back.Units + hunk.Length1 + ahead.Units;
        if (back.Cut) {
            p.Lead = text.Pair(windowBegin + back.At - 4).second;
            ++p.Units;
        }
        if (ahead.Cut) {
            p.Trail = text.Pair(windowBegin + ahead.At).first;
            ++p.Units;
        }
        return p;
    };
    UniquenessCheck check(text);
    std::size_t padding = 0;
    Pattern pattern = patternFor(padding);
    while (pattern.Units < TextPatch::MaxPatternLength - 2 * TextPatch::Margin && !check.IsUnique(pattern)) {
        padding += TextPatch::Margin;
        pattern = patternFor(padding);
    }
    padding += TextPatch::Margin;

    // A context that would end inside a pair takes the whole pair.
    const detail::Walk back = detail::WalkBackward(window, s, padding);
    const std::size_t prefixStart = back.Cut ? back.At - 4 : back.At;
    const std::size_t prefixUnits = back.Units + (back.Cut ? 2 : 0);
    const detail::Walk ahead = detail::WalkForward(window, e, padding);
    const std::size_t suffixEnd = ahead.Cut ? ahead.At + 4 : ahead.At;
    const std::size_t suffixUnits = ahead.Units + (ahead.Cut ? 2 : 0);
    if (prefixStart < s) {
        hunk.Edits.insert(hunk.Edits.begin(),
                          {Operation::Equal, window.substr(prefixStart, s - prefixStart), prefixUnits});
    }
    if (e < suffixEnd) {
        hunk.Edits.push_back({Operation::Equal, window.substr(e, suffixEnd - e), suffixUnits});
    }
    hunk.Start1 = hunk.Start1 >= prefixUnits ? hunk.Start1 - prefixUnits : 0;
    hunk.Start2 = hunk.Start2 >= prefixUnits ? hunk.Start2 - prefixUnits : 0;
    hunk.Length1 += prefixUnits + suffixUnits;
    hunk.Length2 += prefixUnits + suffixUnits;
}

std::vector<Hunk8> MakeHunks8(std::string_view a, std::string_view b, const std::vector<Span>& spans) {
    std::vector<Hunk8> hunks;
    Hunk8 hunk;
    // Hunks carry a rolling context: each one's positions are in the text with the earlier hunks applied.
    std::size_t count1 = 0;
    // Where the edits have got to in `a` and `b` (bytes; units of `b`, which count2 of the headers is).
    std::size_t atA = 0;
    std::size_t atB = 0;
    std::size_t count2 = 0;
    // Where the text the next hunk's context comes from turns from `b` to `a`.
    std::size_t splitA = 0;
    std::size_t splitB = 0;
    std::size_t hunkStartA = 0;
    std::size_t sourceBytes = 0;
    auto flush = [&] {
        AddContext(hunk, Spliced{b.substr(0, splitB), a.substr(splitA)}, splitB + (hunkStartA - splitA),
                   sourceBytes);
        hunks.push_back(std::move(hunk));
        hunk = Hunk8{};
        sourceBytes = 0;
    };
    for (std::size_t x = 0; x < spans.size(); ++x) {
        const Span& e = spans[x];
        if (hunk.Edits.empty() && e.Op != Operation::Equal) {
            hunk.Start1 = count1;
            hunk.Start2 = count2;
            hunkStartA = atA;
        }
        switch (e.Op) {
            case Operation::Insert:
                hunk.Edits.push_back({e.Op, std::string(b.substr(atB, e.Bytes)), e.Units});
                hunk.Length2 += e.Units;
                break;
            case Operation::Delete:
                hunk.Edits.push_back({e.Op, std::string(a.substr(atA, e.Bytes)), e.Units});
                hunk.Length1 += e.Units;
                sourceBytes += e.Bytes;
                break;
            case Operation::Equal:
                if (e.Units <= 2 * TextPatch::Margin && !hunk.Edits.empty() && x + 1 != spans.size()) {
                    hunk.Edits.push_back({e.Op, std::string(a.substr(atA, e.Bytes)), e.Units});
                    hunk.Length1 += e.Units;
                    hunk.Length2 += e.Units;
                    sourceBytes += e.Bytes;
                } else if (e.Units >= 2 * TextPatch::Margin && !hunk.Edits.empty()) {
                    flush();
                    splitA = atA;
                    splitB = atB;
                    count1 = count2;
                }
                break;
        }
        if (e.Op != Operation::Insert) {
            count1 += e.Units;
            atA += e.Bytes;
        }
        if (e.Op != Operation::Delete) {
            count2 += e.Units;
            atB += e.Bytes;
        }
    }
    if (!hunk.Edits.empty()) {
        flush();
    }
    return hunks;
}

// ---- patch text ----

constexpr std::array<bool, 256> MakeKeptTable() {
    std::array<bool, 256> kept{};
    for (int c = 'A'; c <= 'Z'; ++c) {
        kept[static_cast<std::size_t>(c)] = true;
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        kept[static_cast<std::size_t>(c)] = true;
    }
    for (int c = '0'; c <= '9'; ++c) {
        kept[static_cast<std::size_t>(c)] = true;
    }
    // encodeURI's unreserved and reserved marks, plus the space, which the format writes as it is.
    for (const char c : std::string_view(" ;,/?:@&=+$-_.!~*'()#")) {
        kept[static_cast<unsigned char>(c)] = true;
    }
    return kept;
}

constexpr std::array<bool, 256> kKeptByEncodeUri = MakeKeptTable();

void AppendEncoded(std::string& out, std::string_view utf8) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (kKeptByEncodeUri[c]) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

Edit8 DecodeLine(Operation op, std::string_view encoded) {
    Edit8 edit{op, {}, 0};
    edit.Text.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            const std::size_t run = std::min(encoded.find('%', i), encoded.size()) - i;
            edit.Text.append(encoded.substr(i, run));
            i += run - 1;
            continue;
        }
        const int hi = i + 2 < encoded.size() ? HexValue(encoded[i + 1]) : -1;
        const int lo = hi >= 0 ? HexValue(encoded[i + 2]) : -1;
        if (lo < 0) {
            throw TextPatchError("Illegal escape in patch text: " + std::string(encoded));
        }
        edit.Text += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    try {
        edit.Units = detail::CheckedUnits(edit.Text);
    } catch (const TextPatchError&) {
        throw TextPatchError("Illegal escape in patch text: " + std::string(encoded));
    }
    return edit;
}

void AppendCoords(std::string& out, std::size_t start, std::size_t length) {
    if (length == 0) {
        out += std::to_string(start) + ",0";
    } else if (length == 1) {
        out += std::to_string(start + 1);
    } else {
        out += std::to_string(start + 1) + "," + std::to_string(length);
    }
}

// Reads "start[,length]" of a hunk header; `pos` moves past it.
bool ParseCoords(std::string_view line, std::size_t& pos, std::size_t& start, std::size_t& length) {
    auto number = [&](std::size_t& value) {
        const std::size_t begin = pos;
        value = 0;
        while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
            const auto digit = static_cast<std::size_t>(line[pos] - '0');
            if (value > (std::numeric_limits<std::size_t>::max() - digit) / 10) {
                return false;
            }
            value = value * 10 + digit;
            ++pos;
        }
        return pos > begin;
    };
    std::size_t first = 0;
    if (!number(first)) {
        return false;
    }
    std::size_t second = 1;
    bool hasSecond = false;
    if (pos < line.size() && line[pos] == ',') {
        ++pos;
        hasSecond = pos < line.size() && line[pos] >= '0' && line[pos] <= '9';
        if (hasSecond && !number(second)) {
            return false;
        }
    }
    if (hasSecond && second == 0) {
        start = first;
        length = 0;
        return true;
    }
    if (first == 0) {
        return false;
    }
    start = first - 1;
    length = hasSecond ? second : 1;
    return true;
}

bool Consume(std::string_view line, std::size_t& pos, std::string_view text) {
    if (line.substr(pos, text.size()) != text) {
        return false;
    }
    pos += text.size();
    return true;
}

Hunk8 ParseHeader(std::string_view line) {
    Hunk8 hunk;
    std::size_t pos = 0;
    const bool ok = Consume(line, pos, "@@ -") && ParseCoords(line, pos, hunk.Start1, hunk.Length1) &&
                    Consume(line, pos, " +") && ParseCoords(line, pos, hunk.Start2, hunk.Length2) &&
                    Consume(line, pos, " @@") && pos == line.size();
    if (!ok) {
        throw TextPatchError("Invalid patch string: " + std::string(line));
    }
    return hunk;
}

std::string ToText8(const std::vector<Hunk8>& hunks) {
    std::string out;
    for (const Hunk8& hunk : hunks) {
        out += "@@ -";
        AppendCoords(out, hunk.Start1, hunk.Length1);
        out += " +";
        AppendCoords(out, hunk.Start2, hunk.Length2);
        out += " @@\n";
        for (const Edit8& e : hunk.Edits) {
            out += e.Op == Operation::Insert ? '+' : e.Op == Operation::Delete ? '-' : ' ';
            AppendEncoded(out, e.Text);
            out += '\n';
        }
    }
    return out;
}

std::vector<Hunk8> FromText8(std::string_view patchText) {
    std::vector<Hunk8> hunks;
    std::size_t pos = 0;
    while (pos < patchText.size()) {
        const std::size_t end = std::min(patchText.find('\n', pos), patchText.size());
        const std::string_view line = patchText.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty()) {
            continue;
        }
        const char sign = line[0];
        if (sign == '@' || hunks.empty()) {
            hunks.push_back(ParseHeader(line));
            continue;
        }
        Operation op = Operation::Equal;
        if (sign == '-') {
            op = Operation::Delete;
        } else if (sign == '+') {
            op = Operation::Insert;
        } else if (sign != ' ') {
            throw TextPatchError("Invalid patch mode '" + std::string(1, sign) +
                                 "' in: " + std::string(line));
        }
        hunks.back().Edits.push_back(DecodeLine(op, line.substr(1)));
    }
    return hunks;
}

// ---- applying ----

std::string Apply8(std::string text, const std::vector<Hunk8>& hunks) {
    std::size_t length = detail::CheckedUnits(text);
    // How far the last hunk sat from its own position; later hunks are looked for as far off.
    std::ptrdiff_t shift = 0;
    // A known place in the text (units, bytes), so that positions are found walking from the last hunk.
    std::size_t knownUnits = 0;
    std::size_t knownBytes = 0;
    for (std::size_t h = 0; h < hunks.size(); ++h) {
        const Hunk8& hunk = hunks[h];
        std::string source;
        std::string target;
        std::size_t sourceUnits = 0;
        std::size_t targetUnits = 0;
        for (const Edit8& e : hunk.Edits) {
            if (e.Op != Operation::Insert) {
                source += e.Text;
                sourceUnits += e.Units;
            }
            if (e.Op != Operation::Delete) {
                target += e.Text;
                targetUnits += e.Units;
            }
        }
        const auto header = static_cast<std::ptrdiff_t>(std::min(hunk.Start2, length));
        const auto expected = static_cast<std::size_t>(
            std::clamp<std::ptrdiff_t>(header + shift, 0, static_cast<std::ptrdiff_t>(length)));
        if (expected < knownUnits) {
            knownUnits = 0;
            knownBytes = 0;
        }
        const detail::Walk walk = detail::WalkForward(text, knownBytes, expected - knownUnits);
        std::size_t at = std::string::npos;
        std::size_t atByte = std::string::npos;
        if (!walk.Cut && text.compare(walk.At, source.size(), source) == 0) {
            at = expected;
            atByte = walk.At;
        } else if (source.empty()) {
            throw TextPatchError("text patch failed: hunk " + std::to_string(h + 1) + " of " +
                                 std::to_string(hunks.size()) + " would split a surrogate pair");
        } else {
            // The nearest place the hunk's text occurs, the earlier one of two as near.
            std::size_t best = std::string::npos;
            std::size_t units = 0;
            std::size_t counted = 0;
            for (std::size_t found = detail::FindBytes(text, source); found != std::string::npos;
                 found = detail::FindBytes(text, source, found + 1)) {
                units += detail::Units(std::string_view(text).substr(counted, found - counted));
                counted = found;
                const std::size_t distance = units > expected ? units - expected : expected - units;
                if (best == std::string::npos || distance < best) {
                    best = distance;
                    at = units;
                    atByte = found;
                }
                if (units > expected) {
                    break;
                }
            }
        }
        if (at == std::string::npos) {
            throw TextPatchError("text patch failed: hunk " + std::to_string(h + 1) + " of " +
                                 std::to_string(hunks.size()) + " does not match the text");
        }
        shift = static_cast<std::ptrdiff_t>(at) - header;
        text.replace(atByte, source.size(), target);
        length = length - sourceUnits + targetUnits;
        knownUnits = at;
        knownBytes = atByte;
    }
    return text;
}

// ---- UTF-16 forms of the steps ----

Hunk8 ToHunk8(const TextPatch::Hunk& hunk) {
    Hunk8 out{{}, hunk.Start1, hunk.Start2, hunk.Length1, hunk.Length2};
    out.Edits.reserve(hunk.Edits.size());
    for (const auto& e : hunk.Edits) {
        out.Edits.push_back({e.Op, TextPatch::ToUtf8(e.Text), e.Text.size()});
    }
    return out;
}

TextPatch::Hunk FromHunk8(const Hunk8& hunk) {
    TextPatch::Hunk out{{}, hunk.Start1, hunk.Start2, hunk.Length1, hunk.Length2};
    out.Edits.reserve(hunk.Edits.size());
    for (const auto& e : hunk.Edits) {
        out.Edits.push_back({e.Op, TextPatch::ToUtf16(e.Text)});
    }
    return out;
}

}  // namespace

// ---- UTF conversions ----

std::u16string TextPatch::ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::u32string codePoints;
    detail::AppendCodePoints(codePoints, utf8);
    for (const char32_t cp : codePoints) {
        detail::AppendUtf16(out, cp);
    }
    return out;
}

std::string TextPatch::ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t c = utf16[i];
        if (IsHighSurrogate(c) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            detail::AppendUtf8(
                out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            throw TextPatchError("text holds a lone UTF-16 surrogate");
        } else {
            detail::AppendUtf8(out, c);
        }
    }
    return out;
}

std::size_t TextPatch::Utf16Length(std::string_view utf8) {
    return detail::CheckedUnits(utf8);
}

// ---- the steps ----

std::vector<TextPatch::Edit> TextPatch::Diff(std::u16string_view before, std::u16string_view after,
                                             std::int64_t budget) {
    const std::string a = ToUtf8(before);
    const std::string b = ToUtf8(after);
    std::vector<Edit> out;
    std::size_t atA = 0;
    std::size_t atB = 0;
    for (const Span& span : DiffSpans(a, b, budget)) {
        std::size_t& at = span.Op == Operation::Insert ? atB : atA;
        out.push_back(
            {span.Op,
             ToUtf16(std::string_view(span.Op == Operation::Insert ? b : a).substr(at, span.Bytes))});
        at += span.Bytes;
        if (span.Op == Operation::Equal) {
            atB += span.Bytes;
        }
    }
    return out;
}

std::vector<TextPatch::Hunk> TextPatch::MakeHunks(std::u16string_view before,
                                                  const std::vector<Edit>& edits) {
    const std::string a = ToUtf8(before);
    std::string b;
    std::vector<Span> spans;
    spans.reserve(edits.size());
    for (const Edit& e : edits) {
        const std::string text = ToUtf8(e.Text);
        spans.push_back({e.Op, e.Text.size(), text.size()});
        if (e.Op != Operation::Delete) {
            b += text;
        }
    }
    std::vector<Hunk> out;
    for (const Hunk8& hunk : MakeHunks8(a, b, spans)) {
        out.push_back(FromHunk8(hunk));
    }
    return out;
}

std::string TextPatch::ToText(const std::vector<Hunk>& hunks) {
    std::vector<Hunk8> hunks8;
    hunks8.reserve(hunks.size());
    for (const Hunk& hunk : hunks) {
        hunks8.push_back(ToHunk8(hunk));
    }
    return ToText8(hunks8);
}

std::vector<TextPatch::Hunk> TextPatch::FromText(std::string_view patchText) {
    std::vector<Hunk> out;
    for (const Hunk8& hunk : FromText8(patchText)) {
        out.push_back(FromHunk8(hunk));
    }
    return out;
}

std::u16string TextPatch::ApplyHunks(std::u16string text, const std::vector<Hunk>& hunks) {
    std::vector<Hunk8> hunks8;
    hunks8.reserve(hunks.size());
    for (const Hunk& hunk : hunks) {
        hunks8.push_back(ToHunk8(hunk));
    }
    return ToUtf16(Apply8(ToUtf8(text), hunks8));
}

// ---- whole texts ----

std::string TextPatch::Make(std::string_view before, std::string_view after, std::int64_t budget) {
    return ToText8(MakeHunks8(before, after, DiffSpans(before, after, budget)));
}

std::string TextPatch::Apply(std::string_view text, std::string_view patchText) {
    const auto hunks = FromText8(patchText);
    if (hunks.empty()) {
        return std::string(text);
    }
    return Apply8(std::string(text), hunks);
}

}  // namespace foundation::json
