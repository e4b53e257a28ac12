#include "foundation/json/TextPatch.h"

#include <algorithm>
#include <limits>

#include "foundation/json/SequenceMatcher.h"

namespace foundation::json {

namespace {

using Op = TextPatch::Operation;
using Hunk = TextPatch::Hunk;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Decodes one UTF-8 sequence at `i`; throws on anything that is not well-formed (overlong forms,
// surrogates, values past U+10FFFF, truncation).
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(s[at]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        throw TextPatchError("text is not valid UTF-8");
    }
    if (i + extra >= s.size()) {
        throw TextPatchError("text is not valid UTF-8 (truncated sequence)");
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            throw TextPatchError("text is not valid UTF-8");
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        throw TextPatchError("text is not valid UTF-8");
    }
    i += extra + 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Code points for the diff, so that no edit can cut a surrogate pair in two. A lone surrogate (possible
// only in text handed in as UTF-16) stays a unit of its own.
std::u32string ToCodePoints(std::u16string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (IsHighSurrogate(c) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
            out += static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::u16string FromCodePoints(std::u32string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (const char32_t cp : s) {
        AppendUtf16(out, cp);
    }
    return out;
}

// ---- diff over code points, with the cleanups that keep patches short and readable ----

struct Edit32 {
    TextPatch::Operation Op;
    std::u32string Text;
};

std::size_t CommonPrefix(const std::u32string& a, const std::u32string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i]) {
        ++i;
    }
    return i;
}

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
                if (countDelete + countInsert > 1) {
                    if (countDelete != 0 && countInsert != 0) {
                        std::size_t common = CommonPrefix(textInsert, textDelete);
                        if (common != 0) {
                            const std::size_t before = pointer - countDelete - countInsert;
                            if (before > 0 && diffs[before - 1].Op == Op::Equal) {
                                diffs[before - 1].Text += textInsert.substr(0, common);
                            } else {
                                diffs.insert(diffs.begin(), Edit32{Op::Equal, textInsert.substr(0, common)});
                                ++pointer;
                            }
                            textInsert.erase(0, common);
                            textDelete.erase(0, common);
                        }
                        common = CommonSuffix(textInsert, textDelete);
                        if (common != 0) {
                            diffs[pointer].Text =
                                textInsert.substr(textInsert.size() - common) + diffs[pointer].Text;
                            textInsert.resize(textInsert.size() - common);
                            textDelete.resize(textDelete.size() - common);
                        }
                    }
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
    if (!diffs.empty() && diffs.back().Text.empty()) {
        diffs.pop_back();
    }

    bool changes = false;
    pointer = 1;
    while (pointer + 1 < diffs.size()) {
        if (diffs[pointer - 1].Op == Op::Equal && diffs[pointer + 1].Op == Op::Equal) {
            const std::u32string prev = diffs[pointer - 1].Text;
            const std::u32string next = diffs[pointer + 1].Text;
            std::u32string& cur = diffs[pointer].Text;
            if (!prev.empty() && EndsWith(cur, prev)) {
                cur = prev + cur.substr(0, cur.size() - prev.size());
                diffs[pointer + 1].Text = prev + next;
                diffs.erase(diffs.begin() + static_cast<std::ptrdiff_t>(pointer - 1));
                changes = true;
            } else if (!next.empty() && StartsWith(cur, next)) {
                diffs[pointer - 1].Text += next;
                cur = cur.substr(next.size()) + next;
                diffs.erase(diffs.begin() + static_cast<std::ptrdiff_t>(pointer + 1));
                changes = true;
            }
        }
        ++pointer;
    }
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
    std::ptrdiff_t pointer = 0;
    std::size_t insertionsBefore = 0;
    std::size_t deletionsBefore = 0;
    std::size_t insertionsAfter = 0;
    std::size_t deletionsAfter = 0;
    while (pointer < static_cast<std::ptrdiff_t>(diffs.size())) {
        const auto& d = diffs[static_cast<std::size_t>(pointer)];
        if (d.Op == Op::Equal) {
            equalities.push_back(static_cast<std::size_t>(pointer));
            insertionsBefore = insertionsAfter;
            deletionsBefore = deletionsAfter;
            insertionsAfter = 0;
            deletionsAfter = 0;
            lastEquality = d.Text;
        } else {
            (d.Op == Op::Insert ? insertionsAfter : deletionsAfter) += d.Text.size();
            if (!lastEquality.empty() && lastEquality.size() <= std::max(insertionsBefore, deletionsBefore) &&
                lastEquality.size() <= std::max(insertionsAfter, deletionsAfter)) {
                const std::size_t at = equalities.back();
                diffs.insert(diffs.begin() + static_cast<std::ptrdiff_t>(at),
                             Edit32{Op::Delete, lastEquality});
                diffs[at + 1].Op = Op::Insert;
                equalities.pop_back();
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
            if (!lastEquality.empty() && ((preIns && preDel && postIns && postDel) ||
                                          (lastEquality.size() < editCost / 2 && sides == 3))) {
                const std::size_t at = equalities.back();
                diffs.insert(diffs.begin() + static_cast<std::ptrdiff_t>(at),
                             Edit32{Op::Delete, lastEquality});
                diffs[at + 1].Op = Op::Insert;
                equalities.pop_back();
                lastEquality.clear();
                if (preIns && preDel) {
                    postIns = true;
                    postDel = true;
                    equalities.clear();
                } else {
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

std::vector<Edit32> DiffCodePoints(const std::u32string& a, const std::u32string& b, std::int64_t budget) {
    const auto pairs = MatchSequences(
        a.size(), b.size(), [&](std::size_t i, std::size_t j) { return a[i] == b[j]; }, budget);
    std::vector<Edit32> edits;
    auto push = [&](Op op, std::u32string_view text) {
        if (text.empty()) {
            return;
        }
        if (!edits.empty() && edits.back().Op == op) {
            edits.back().Text += text;
        } else {
            edits.push_back({op, std::u32string(text)});
        }
    };
    const std::u32string_view va(a);
    const std::u32string_view vb(b);
    std::size_t i = 0;
    std::size_t j = 0;
    for (const auto& [x, y] : pairs) {
        push(Op::Delete, va.substr(i, x - i));
        push(Op::Insert, vb.substr(j, y - j));
        push(Op::Equal, va.substr(x, 1));
        i = x + 1;
        j = y + 1;
    }
    push(Op::Delete, va.substr(i));
    push(Op::Insert, vb.substr(j));
    CleanupMerge(edits);
    if (edits.size() > 2) {
        CleanupSemantic(edits);
        CleanupEfficiency(edits);
    }
    return edits;
}

// ---- patch text ----

bool KeptByEncodeUri(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return true;
    }
    // encodeURI's unreserved and reserved marks, plus the space, which the format writes as it is.
    static constexpr std::string_view kept = " ;,/?:@&=+$-_.!~*'()#";
    return kept.find(static_cast<char>(c)) != std::string_view::npos;
}

void AppendEncoded(std::string& out, std::u16string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const std::string utf8 = TextPatch::ToUtf8(text);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (KeptByEncodeUri(c)) {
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

std::u16string DecodeLine(std::string_view encoded) {
    std::string bytes;
    bytes.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            bytes += encoded[i];
            continue;
        }
        const int hi = i + 2 < encoded.size() ? HexValue(encoded[i + 1]) : -1;
        const int lo = hi >= 0 ? HexValue(encoded[i + 2]) : -1;
        if (lo < 0) {
            throw TextPatchError("Illegal escape in patch text: " + std::string(encoded));
        }
        bytes += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    try {
        return TextPatch::ToUtf16(bytes);
    } catch (const TextPatchError&) {
        throw TextPatchError("Illegal escape in patch text: " + std::string(encoded));
    }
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

Hunk ParseHeader(std::string_view line);

}  // namespace

// ---- UTF conversions ----

std::u16string TextPatch::ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        AppendUtf16(out, DecodeUtf8(utf8, i));
    }
    return out;
}

std::string TextPatch::ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t c = utf16[i];
        if (IsHighSurrogate(c) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            throw TextPatchError("text holds a lone UTF-16 surrogate");
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::size_t TextPatch::Utf16Length(std::string_view utf8) {
    std::size_t length = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        length += DecodeUtf8(utf8, i) >= 0x10000 ? 2 : 1;
    }
    return length;
}

// ---- diff and hunks ----

std::vector<TextPatch::Edit> TextPatch::Diff(std::u16string_view before, std::u16string_view after,
                                             std::int64_t budget) {
    const auto edits = DiffCodePoints(ToCodePoints(before), ToCodePoints(after), budget);
    std::vector<Edit> out;
    out.reserve(edits.size());
    for (const auto& e : edits) {
        out.push_back({e.Op, FromCodePoints(e.Text)});
    }
    return out;
}

namespace {

// Surrounds a hunk with context from the text it applies to: the margin, widened until the hunk's
// pattern occurs only once (so that a reader can find it again), and never cutting a surrogate pair.
void AddContext(TextPatch::Hunk& hunk, const std::u16string& text) {
    if (text.empty()) {
        return;
    }
    const auto len = static_cast<std::ptrdiff_t>(text.size());
    auto clamp = [&](std::ptrdiff_t v) { return std::clamp<std::ptrdiff_t>(v, 0, len); };
    auto sub = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
        const std::ptrdiff_t f = clamp(from);
        const std::ptrdiff_t t = std::max(f, clamp(to));
        return std::u16string_view(text).substr(static_cast<std::size_t>(f), static_cast<std::size_t>(t - f));
    };
    const auto start = static_cast<std::ptrdiff_t>(hunk.Start2);
    const auto length = static_cast<std::ptrdiff_t>(hunk.Length1);
    const auto margin = static_cast<std::ptrdiff_t>(TextPatch::Margin);
    std::ptrdiff_t padding = 0;
    std::u16string_view pattern = sub(start, start + length);
    while (text.find(pattern) != text.rfind(pattern) &&
           pattern.size() < TextPatch::MaxPatternLength - 2 * TextPatch::Margin) {
        padding += margin;
        pattern = sub(start - padding, start + length + padding);
    }
    padding += margin;

    std::ptrdiff_t prefixStart = clamp(start - padding);
    if (prefixStart > 0 && IsLowSurrogate(text[static_cast<std::size_t>(prefixStart)]) &&
        IsHighSurrogate(text[static_cast<std::size_t>(prefixStart - 1)])) {
        --prefixStart;
    }
    const std::u16string prefix(sub(prefixStart, start));
    const std::ptrdiff_t suffixStart = clamp(start + length);
    std::ptrdiff_t suffixEnd = clamp(suffixStart + padding);
    if (suffixEnd > 0 && suffixEnd < len && IsHighSurrogate(text[static_cast<std::size_t>(suffixEnd - 1)]) &&
        IsLowSurrogate(text[static_cast<std::size_t>(suffixEnd)])) {
        ++suffixEnd;
    }
    const std::u16string suffix(sub(suffixStart, suffixEnd));
    if (!prefix.empty()) {
        hunk.Edits.insert(hunk.Edits.begin(), {Op::Equal, prefix});
    }
    if (!suffix.empty()) {
        hunk.Edits.push_back({Op::Equal, suffix});
    }
    hunk.Start1 = hunk.Start1 >= prefix.size() ? hunk.Start1 - prefix.size() : 0;
    hunk.Start2 = hunk.Start2 >= prefix.size() ? hunk.Start2 - prefix.size() : 0;
    hunk.Length1 += prefix.size() + suffix.size();
    hunk.Length2 += prefix.size() + suffix.size();
}

}  // namespace

std::vector<TextPatch::Hunk> TextPatch::MakeHunks(std::u16string_view before,
                                                  const std::vector<Edit>& edits) {
    std::vector<Hunk> hunks;
    Hunk hunk;
    std::size_t count1 = 0;
    std::size_t count2 = 0;
    // Hunks carry a rolling context: each one's positions are in the text with the earlier hunks applied.
    std::u16string prepatch(before);
    std::u16string postpatch(before);
    for (std::size_t x = 0; x < edits.size(); ++x) {
        const Edit& e = edits[x];
        const std::size_t n = e.Text.size();
        if (hunk.Edits.empty() && e.Op != Op::Equal) {
            hunk.Start1 = count1;
            hunk.Start2 = count2;
        }
        switch (e.Op) {
            case Op::Insert:
                hunk.Edits.push_back(e);
                hunk.Length2 += n;
                postpatch.insert(count2, e.Text);
                break;
            case Op::Delete:
                hunk.Length1 += n;
                hunk.Edits.push_back(e);
                postpatch.erase(count2, n);
                break;
            case Op::Equal:
                if (n <= 2 * Margin && !hunk.Edits.empty() && x + 1 != edits.size()) {
                    hunk.Edits.push_back(e);
                    hunk.Length1 += n;
                    hunk.Length2 += n;
                } else if (n >= 2 * Margin && !hunk.Edits.empty()) {
                    AddContext(hunk, prepatch);
                    hunks.push_back(std::move(hunk));
                    hunk = Hunk{};
                    prepatch = postpatch;
                    count1 = count2;
                }
                break;
        }
        if (e.Op != Op::Insert) {
            count1 += n;
        }
        if (e.Op != Op::Delete) {
            count2 += n;
        }
    }
    if (!hunk.Edits.empty()) {
        AddContext(hunk, prepatch);
        hunks.push_back(std::move(hunk));
    }
    return hunks;
}

std::string TextPatch::ToText(const std::vector<Hunk>& hunks) {
    std::string out;
    for (const Hunk& hunk : hunks) {
        out += "@@ -";
        AppendCoords(out, hunk.Start1, hunk.Length1);
        out += " +";
        AppendCoords(out, hunk.Start2, hunk.Length2);
        out += " @@\n";
        for (const Edit& e : hunk.Edits) {
            out += e.Op == Op::Insert ? '+' : e.Op == Op::Delete ? '-' : ' ';
            AppendEncoded(out, e.Text);
            out += '\n';
        }
    }
    return out;
}

std::vector<TextPatch::Hunk> TextPatch::FromText(std::string_view patchText) {
    std::vector<Hunk> hunks;
    std::size_t pos = 0;
    std::vector<std::string_view> lines;
    while (pos <= patchText.size()) {
        const std::size_t end = std::min(patchText.find('\n', pos), patchText.size());
        lines.push_back(patchText.substr(pos, end - pos));
        pos = end + 1;
    }
    if (patchText.empty()) {
        return hunks;
    }
    std::size_t i = 0;
    while (i < lines.size()) {
        if (lines[i].empty()) {
            ++i;
            continue;
        }
        hunks.push_back(ParseHeader(lines[i]));
        Hunk& hunk = hunks.back();
        ++i;
        while (i < lines.size()) {
            const std::string_view line = lines[i];
            if (line.empty()) {
                ++i;
                continue;
            }
            const char sign = line[0];
            if (sign == '@') {
                break;
            }
            Op op = Op::Equal;
            if (sign == '-') {
                op = Op::Delete;
            } else if (sign == '+') {
                op = Op::Insert;
            } else if (sign != ' ') {
                throw TextPatchError("Invalid patch mode '" + std::string(1, sign) +
                                     "' in: " + std::string(line));
            }
            hunk.Edits.push_back({op, DecodeLine(line.substr(1))});
            ++i;
        }
    }
    return hunks;
}

namespace {

Hunk ParseHeader(std::string_view line) {
    Hunk hunk;
    std::size_t pos = 0;
    const bool ok = Consume(line, pos, "@@ -") && ParseCoords(line, pos, hunk.Start1, hunk.Length1) &&
                    Consume(line, pos, " +") && ParseCoords(line, pos, hunk.Start2, hunk.Length2) &&
                    Consume(line, pos, " @@") && pos == line.size();
    if (!ok) {
        throw TextPatchError("Invalid patch string: " + std::string(line));
    }
    return hunk;
}

}  // namespace

std::u16string TextPatch::ApplyHunks(std::u16string text, const std::vector<Hunk>& hunks) {
    // How far the last hunk sat from its own position; later hunks are looked for as far off.
    std::ptrdiff_t shift = 0;
    for (std::size_t h = 0; h < hunks.size(); ++h) {
        const Hunk& hunk = hunks[h];
        std::u16string source;
        std::u16string target;
        for (const Edit& e : hunk.Edits) {
            if (e.Op != Op::Insert) {
                source += e.Text;
            }
            if (e.Op != Op::Delete) {
                target += e.Text;
            }
        }
        const auto len = static_cast<std::ptrdiff_t>(text.size());
        const auto header = static_cast<std::ptrdiff_t>(std::min<std::size_t>(hunk.Start2, text.size()));
        const auto expected = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(header + shift, 0, len));
        std::size_t at = std::u16string::npos;
        if (text.compare(expected, source.size(), source) == 0 && expected + source.size() <= text.size()) {
            at = expected;
        } else {
            std::size_t best = std::u16string::npos;
            for (std::size_t found = text.find(source); found != std::u16string::npos;
                 found = text.find(source, found + 1)) {
                const std::size_t distance = found > expected ? found - expected : expected - found;
                if (best == std::u16string::npos || distance < best) {
                    best = distance;
                    at = found;
                }
                if (found > expected) {
                    break;
                }
            }
        }
        if (at == std::u16string::npos) {
            throw TextPatchError("text patch failed: hunk " + std::to_string(h + 1) + " of " +
                                 std::to_string(hunks.size()) + " does not match the text");
        }
        shift = static_cast<std::ptrdiff_t>(at) - header;
        text.replace(at, source.size(), target);
    }
    return text;
}

std::string TextPatch::Make(std::string_view before, std::string_view after) {
    if (before == after) {
        return {};
    }
    const std::u16string a = ToUtf16(before);
    const std::u16string b = ToUtf16(after);
    return ToText(MakeHunks(a, Diff(a, b)));
}

std::string TextPatch::Apply(std::string_view text, std::string_view patchText) {
    const auto hunks = FromText(patchText);
    if (hunks.empty()) {
        return std::string(text);
    }
    return ToUtf8(ApplyHunks(ToUtf16(text), hunks));
}

}  // namespace foundation::json
