#include "foundation/json/JsonDiffPatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/json/SequenceMatcher.h"
#include "foundation/json/TextPatch.h"

namespace foundation::json {

namespace {

constexpr int kRemoved = 0;
constexpr int kTextDiff = 2;
constexpr int kMoved = 3;

// Objects larger than this get an index for member look-ups; ordered_json finds members by scanning.
constexpr std::size_t kIndexThreshold = 16;

class MemberIndex {
  public:
    explicit MemberIndex(const Json& object)
        : _object(object),
          _members(static_cast<const Json::object_t::Container&>(object.get_ref<const Json::object_t&>())) {}

    // The member named `key`; looked for first at `position`, where it is when both objects have their
    // members in the same order, as two exports of one program do.
    const Json* FindAt(std::size_t position, const std::string& key) const {
        if (position < _members.size() && _members[position].first == key) {
            return &_members[position].second;
        }
        _allInPlace = false;
        return Find(key);
    }

    const Json* Find(const std::string& key) const {
        if (_members.size() > kIndexThreshold) {
            if (_index.empty()) {
                // One sorted vector of the names: a single allocation, where a hash map makes one a member.
                _index.reserve(_members.size());
                for (const auto& [name, value] : _members) {
                    _index.emplace_back(name, &value);
                }
                std::sort(_index.begin(), _index.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
            }
            const auto it =
                std::lower_bound(_index.begin(), _index.end(), std::string_view(key),
                                 [](const auto& entry, std::string_view k) { return entry.first < k; });
            return it == _index.end() || it->first != key ? nullptr : it->second;
        }
        const auto it = _object.find(key);
        return it == _object.end() ? nullptr : &*it;
    }

    // Whether every FindAt so far found its member at its position.
    bool AllInPlace() const { return _allInPlace; }

  private:
    const Json& _object;
    // The member vector itself: ordered_json's own operator[] looks members up by name.
    const Json::object_t::Container& _members;
    mutable std::vector<std::pair<std::string_view, const Json*>> _index;
    mutable bool _allInPlace = true;
};

// Exact comparison of a double with a 64-bit integer: the range is checked before any conversion, so no
// value is rounded on the way and no out-of-range conversion happens.
bool FloatEqualsSigned(double d, std::int64_t i) {
    if (!std::isfinite(d) || d != std::floor(d)) {
        return false;
    }
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) {
        return false;
    }
    return static_cast<std::int64_t>(d) == i;
}

bool FloatEqualsUnsigned(double d, std::uint64_t u) {
    if (!std::isfinite(d) || d != std::floor(d) || d < 0.0 || d >= 18446744073709551616.0) {
        return false;
    }
    return static_cast<std::uint64_t>(d) == u;
}

bool NumberEqual(const Json& a, const Json& b) {
    using T = Json::value_t;
    const T ta = a.type();
    const T tb = b.type();
    if (ta == T::number_float || tb == T::number_float) {
        if (ta == tb) {
            return a.get<double>() == b.get<double>();
        }
        const Json& f = ta == T::number_float ? a : b;
        const Json& n = ta == T::number_float ? b : a;
        const double d = f.get<double>();
        return n.type() == T::number_unsigned ? FloatEqualsUnsigned(d, n.get<std::uint64_t>())
                                              : FloatEqualsSigned(d, n.get<std::int64_t>());
    }
    if (ta == tb) {
        return ta == T::number_unsigned ? a.get<std::uint64_t>() == b.get<std::uint64_t>()
                                        : a.get<std::int64_t>() == b.get<std::int64_t>();
    }
    const Json& s = ta == T::number_integer ? a : b;
    const Json& u = ta == T::number_integer ? b : a;
    const std::int64_t sv = s.get<std::int64_t>();
    return sv >= 0 && static_cast<std::uint64_t>(sv) == u.get<std::uint64_t>();
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t Scramble(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x;
}

// A hash that agrees with Equal (member order ignored, 5 and 5.0 alike), so array matching can rule out
// most pairs without a deep comparison.
std::uint64_t HashValue(const Json& j) {
    using T = Json::value_t;
    switch (j.type()) {
        case T::null:
            return 0x11;
        case T::boolean:
            return j.get<bool>() ? 0x23 : 0x37;
        case T::number_integer: {
            const std::int64_t v = j.get<std::int64_t>();
            return v >= 0 ? Scramble(static_cast<std::uint64_t>(v))
                          : Scramble(static_cast<std::uint64_t>(v)) ^ 0x5A5A;
        }
        case T::number_unsigned:
            return Scramble(j.get<std::uint64_t>());
        case T::number_float: {
            const double d = j.get<double>();
            if (std::isfinite(d) && d == std::floor(d)) {
                if (d >= 0.0 && d < 18446744073709551616.0) {
                    return Scramble(static_cast<std::uint64_t>(d));
                }
                if (d < 0.0 && d >= -9223372036854775808.0) {
                    return Scramble(static_cast<std::uint64_t>(static_cast<std::int64_t>(d))) ^ 0x5A5A;
                }
            }
            std::uint64_t bits = 0;
            const double normalised = d == 0.0 ? 0.0 : d;
            std::memcpy(&bits, &normalised, sizeof bits);
            return Scramble(bits ^ 0xF10A7);
        }
        case T::string:
            return Scramble(std::hash<std::string>{}(j.get_ref<const std::string&>()));
        case T::array: {
            std::uint64_t h = 0xA77A;
            for (const auto& item : j) {
                h = Mix(h, HashValue(item));
            }
            return h;
        }
        case T::object: {
            std::uint64_t sum = 0x0B1EC7;
            for (auto it = j.begin(); it != j.end(); ++it) {
                sum += Scramble(Mix(std::hash<std::string>{}(it.key()), HashValue(it.value())));
            }
            return sum;
        }
        default:
            return 0x99;
    }
}

// The members of a delta object in the making, each known to be new (operator[] would scan the whole
// object for it first, which makes a delta of many members quadratic). They are kept apart until the
// object is made: a member of the object itself cannot be moved (its name is const), so each growth of the
// object would copy every name.
class Members {
  public:
    void Add(std::string key, Json value) { _members.emplace_back(std::move(key), std::move(value)); }
    bool Empty() const { return _members.empty(); }
    Json Take() {
        Json object = Json::object();
        auto& out = object.get_ref<Json::object_t&>();
        out.reserve(_members.size());
        for (auto& [key, value] : _members) {
            out.emplace_back(std::move(key), std::move(value));
        }
        _members.clear();
        return object;
    }

  private:
    std::vector<std::pair<std::string, Json>> _members;
};

bool IsZero(const Json& j) {
    return j.is_number_integer() && j.get<std::int64_t>() == 0;
}

bool IsCode(const Json& j, int code) {
    return j.is_number_integer() && j.get<std::int64_t>() == code;
}

bool IsRemoval(const Json& delta) {
    return delta.is_array() && delta.size() == 3 && IsZero(delta[1]) && IsZero(delta[2]);
}

bool IsValueDelta(const Json& delta) {
    return delta.is_array() && (delta.size() == 1 || delta.size() == 2);
}

// An error found somewhere inside the delta, with the path to it built on the way out.
struct PatchFailure {
    std::string Path;
    std::string Message;
};

[[noreturn]] void Fail(std::string message) {
    throw PatchFailure{{}, std::move(message)};
}

std::string EscapePathToken(const std::string& key) {
    std::string out;
    for (const char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

template <class F>
void AtPath(const std::string& token, F&& f) {
    try {
        f();
    } catch (PatchFailure& failure) {
        std::string path = "/";
        path += EscapePathToken(token);
        path += failure.Path;
        failure.Path = std::move(path);
        throw;
    }
}

// "_" and an index, built by appending: GCC 12 warns falsely on a short literal added to a temporary string.
std::string RemovedKey(std::size_t index) {
    std::string key = "_";
    key += std::to_string(index);
    return key;
}

std::size_t ParseIndex(std::string_view text, const std::string& key) {
    if (text.empty() || text.size() > 15 || (text.size() > 1 && text[0] == '0')) {
        Fail("\"" + key + "\" is not an array delta index");
    }
    std::size_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            Fail("\"" + key + "\" is not an array delta index");
        }
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value;
}

void PatchValue(Json& target, const Json& delta);

void PatchObject(Json& target, const Json& delta) {
    if (!target.is_object()) {
        Fail("an object delta meets a " + std::string(target.type_name()));
    }
    // The member vector itself: ordered_json's own look-ups scan it once per call.
    auto& members = static_cast<Json::object_t::Container&>(target.get_ref<Json::object_t&>());
    // A delta names its members in the document's order, so each is looked for first right after the one
    // before. Past that, large objects get an index of member positions (made when first needed), and
    // removals are swept out in one pass at the end, so that a delta of many members stays linear.
    std::unordered_map<std::string, std::size_t> index;
    std::size_t next = 0;
    auto find = [&](const std::string& key) -> std::size_t {
        std::size_t at = members.size();
        if (next < members.size() && members[next].first == key) {
            at = next;
        } else if (members.size() > kIndexThreshold) {
            if (index.empty()) {
                index.reserve(members.size());
                for (std::size_t i = 0; i < members.size(); ++i) {
                    index.emplace(members[i].first, i);
                }
            }
            const auto it = index.find(key);
            at = it == index.end() ? members.size() : it->second;
        } else {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (members[i].first == key) {
                    at = i;
                    break;
                }
            }
        }
        next = at + 1;
        return at;
    };
    std::vector<bool> removed;
    for (auto it = delta.begin(); it != delta.end(); ++it) {
        const std::string& key = it.key();
        const Json& member = it.value();
        AtPath(key, [&] {
            const std::size_t at = find(key);
            const bool present = at < members.size() && (at >= removed.size() || !removed[at]);
            if (IsRemoval(member)) {
                if (present) {
                    removed.resize(members.size(), false);
                    removed[at] = true;
                }
            } else if (IsValueDelta(member)) {
                if (present) {
                    members[at].second = member.back();
                } else {
                    if (!index.empty()) {
                        index[key] = members.size();
                    }
                    members.emplace_back(key, member.back());
                }
            } else {
                if (!present) {
                    Fail("the delta changes a member that the document does not have");
                }
                PatchValue(members[at].second, member);
            }
        });
    }
    if (std::find(removed.begin(), removed.end(), true) != removed.end()) {
        Json::object_t::Container kept;
        kept.reserve(members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i >= removed.size() || !removed[i]) {
                kept.emplace_back(members[i].first, std::move(members[i].second));
            }
        }
        members = std::move(kept);
    }
}

void PatchArray(Json& target, const Json& delta) {
    if (!target.is_array()) {
        Fail("an array delta meets a " + std::string(target.type_name()));
    }
    std::vector<std::size_t> removals;
    std::vector<std::pair<std::size_t, const Json*>> insertions;
    std::vector<std::pair<std::size_t, const Json*>> changes;
    for (auto it = delta.begin(); it != delta.end(); ++it) {
        const std::string& key = it.key();
        const Json& item = it.value();
        if (key == "_t") {
            continue;
        }
        AtPath(key, [&] {
            if (key[0] == '_') {
                const std::size_t index = ParseIndex(std::string_view(key).substr(1), key);
                if (item.is_array() && item.size() == 3 && IsCode(item[2], kMoved)) {
                    Fail("array moves are not part of this delta layout");
                }
                if (!IsRemoval(item)) {
                    Fail("only removals may stand at old array indices");
                }
                removals.push_back(index);
            } else {
                const std::size_t index = ParseIndex(key, key);
                if (item.is_array() && item.size() == 1) {
                    insertions.emplace_back(index, &item);
                } else {
                    if (IsRemoval(item)) {
                        Fail("a removal must stand at an old array index");
                    }
                    changes.emplace_back(index, &item);
                }
            }
        });
    }
    // Removals by old index, then insertions by new index in ascending order, then the changes of kept
    // items by new index: the order every reader of the layout uses. The first two are one merge pass.
    std::sort(removals.begin(), removals.end());
    if (std::adjacent_find(removals.begin(), removals.end()) != removals.end()) {
        Fail("the delta removes one array item twice");
    }
    auto& items = target.get_ref<Json::array_t&>();
    if (!removals.empty() && removals.back() >= items.size()) {
        AtPath(RemovedKey(removals.back()), [] { Fail("the document's array has no such item"); });
    }
    std::sort(insertions.begin(), insertions.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    Json::array_t result;
    result.reserve(items.size() - removals.size() + insertions.size());
    std::size_t nextRemoval = 0;
    std::size_t nextInsertion = 0;
    std::size_t old = 0;
    for (;;) {
        while (nextRemoval < removals.size() && removals[nextRemoval] == old) {
            ++nextRemoval;
            ++old;
        }
        if (nextInsertion < insertions.size() && insertions[nextInsertion].first == result.size()) {
            result.push_back((*insertions[nextInsertion++].second)[0]);
        } else if (old < items.size()) {
            result.push_back(std::move(items[old++]));
        } else if (nextInsertion < insertions.size()) {
            AtPath(std::to_string(insertions[nextInsertion].first),
                   [] { Fail("insertion past the end of the document's array"); });
        } else {
            break;
        }
    }
    items = std::move(result);
    for (const auto& [index, item] : changes) {
        AtPath(std::to_string(index), [&] {
            if (index >= target.size()) {
                Fail("the document's array has no such item");
            }
            PatchValue(target[index], *item);
        });
    }
}

void PatchValue(Json& target, const Json& delta) {
    if (delta.is_object()) {
        // A member delta is always an array or an object, so the text "a" under "_t" marks an array delta
        // even in a document that has a member named "_t".
        const auto marker = delta.find("_t");
        if (marker != delta.end() && marker->is_string() && marker->get_ref<const std::string&>() == "a") {
            PatchArray(target, delta);
        } else {
            PatchObject(target, delta);
        }
        return;
    }
    if (IsValueDelta(delta)) {
        target = delta.back();
        return;
    }
    if (delta.is_array() && delta.size() == 3 && IsZero(delta[1]) && IsCode(delta[2], kTextDiff)) {
        if (!target.is_string()) {
            Fail("a text patch meets a " + std::string(target.type_name()));
        }
        if (!delta[0].is_string()) {
            Fail("a text patch must be a string");
        }
        try {
            target = TextPatch::Apply(target.get_ref<const std::string&>(),
                                      delta[0].get_ref<const std::string&>());
        } catch (const TextPatchError& e) {
            Fail(e.what());
        }
        return;
    }
    if (IsRemoval(delta)) {
        Fail("a removal can only stand for a member or an array item");
    }
    if (delta.is_array() && delta.size() == 3 && IsCode(delta[2], kMoved)) {
        Fail("array moves are not part of this delta layout");
    }
    Fail("not a delta: " + delta.dump());
}

}  // namespace

bool JsonDiffPatch::Equal(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) {
        return NumberEqual(a, b);
    }
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
        case Json::value_t::object: {
            if (a.size() != b.size()) {
                return false;
            }
            const MemberIndex index(b);
            std::size_t position = 0;
            for (auto it = a.begin(); it != a.end(); ++it, ++position) {
                const Json* other = index.FindAt(position, it.key());
                if (other == nullptr || !Equal(it.value(), *other)) {
                    return false;
                }
            }
            return true;
        }
        case Json::value_t::array: {
            if (a.size() != b.size()) {
                return false;
            }
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!Equal(a[i], b[i])) {
                    return false;
                }
            }
            return true;
        }
        default:
            return a == b;
    }
}

std::optional<Json> JsonDiffPatch::Diff(const Json& left, const Json& right) const {
    try {
        return DiffValue(left, right);
    } catch (const TextPatchError& e) {
        throw JsonDeltaError(std::string("cannot diff: ") + e.what());
    }
}

std::optional<Json> JsonDiffPatch::DiffValue(const Json& left, const Json& right) const {
    if (left.is_object() && right.is_object()) {
        return DiffObject(left, right);
    }
    if (left.is_array() && right.is_array()) {
        return DiffArray(left, right);
    }
    if (left.is_string() && right.is_string()) {
        return DiffText(left, right);
    }
    if (Equal(left, right)) {
        return std::nullopt;
    }
    return Json::array({left, right});
}

std::optional<Json> JsonDiffPatch::DiffText(const Json& left, const Json& right) const {
    const auto& a = left.get_ref<const std::string&>();
    const auto& b = right.get_ref<const std::string&>();
    if (a == b) {
        return std::nullopt;
    }
    // A UTF-16 unit takes at most four bytes, so a text of more than four bytes for each unit allowed is long
    // without a count. Either way every text is checked whole, by the count or by the patch.
    const std::size_t limit = _options.TextDiffMinLength;
    auto longer = [&](const std::string& text) {
        return text.size() / 4 > limit || TextPatch::Utf16Length(text) > limit;
    };
    if (longer(a) || longer(b)) {
        return Json::array({TextPatch::Make(a, b, _options.MatchBudget), kRemoved, kTextDiff});
    }
    return Json::array({left, right});
}

std::optional<Json> JsonDiffPatch::DiffObject(const Json& left, const Json& right) const {
    Members result;
    const MemberIndex rightIndex(right);
    std::size_t position = 0;
    for (auto it = left.begin(); it != left.end(); ++it, ++position) {
        const Json* other = rightIndex.FindAt(position, it.key());
        if (other == nullptr) {
            result.Add(it.key(), Json::array({it.value(), kRemoved, kRemoved}));
        } else if (auto delta = DiffValue(it.value(), *other)) {
            result.Add(it.key(), std::move(*delta));
        }
    }
    // Members only the right has: none when every member of the left sat in place in a right as long.
    if (!rightIndex.AllInPlace() || left.size() != right.size()) {
        const MemberIndex leftIndex(left);
        position = 0;
        for (auto it = right.begin(); it != right.end(); ++it, ++position) {
            if (leftIndex.FindAt(position, it.key()) == nullptr) {
                result.Add(it.key(), Json::array({it.value()}));
            }
        }
    }
    if (result.Empty()) {
        return std::nullopt;
    }
    return result.Take();
}

std::optional<Json> JsonDiffPatch::DiffArray(const Json& left, const Json& right) const {
    const std::size_t n = left.size();
    const std::size_t m = right.size();
    std::size_t head = 0;
    while (head < n && head < m && Equal(left[head], right[head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (head + tail < n && head + tail < m && Equal(left[n - 1 - tail], right[m - 1 - tail])) {
        ++tail;
    }
    if (head + tail == n && head + tail == m) {
        return std::nullopt;
    }
    Members result;
    result.Add("_t", "a");
    if (head + tail == n) {
        for (std::size_t j = head; j < m - tail; ++j) {
            result.Add(std::to_string(j), Json::array({right[j]}));
        }
        return result.Take();
    }
    if (head + tail == m) {
        for (std::size_t i = head; i < n - tail; ++i) {
            result.Add(RemovedKey(i), Json::array({left[i], kRemoved, kRemoved}));
        }
        return result.Take();
    }

    const std::size_t sizeA = n - head - tail;
    const std::size_t sizeB = m - head - tail;
    std::vector<std::uint64_t> hashA(sizeA);
    std::vector<std::uint64_t> hashB(sizeB);
    for (std::size_t i = 0; i < sizeA; ++i) {
        hashA[i] = HashValue(left[head + i]);
    }
    for (std::size_t j = 0; j < sizeB; ++j) {
        hashB[j] = HashValue(right[head + j]);
    }
    // Equal items are matched first, by longest common subsequence. Then, within each stretch between two
    // matched items, the removed and the inserted objects (or arrays) pair up in order and become deltas of
    // kept items, so that one changed member of a record in a list does not resend the whole record. Both
    // steps keep the pairs in order, which the patch's removal-insertion-change sequence relies on.
    auto equal = [&](std::size_t i, std::size_t j) {
        return hashA[i] == hashB[j] && Equal(left[head + i], right[head + j]);
    };
    SequenceMatcher equalMatcher(sizeA, sizeB, equal, _options.MatchBudget);
    const auto equalPairs = equalMatcher.Run();
    std::int64_t budget = equalMatcher.RemainingBudget();

    std::vector<bool> keptA(sizeA, false);
    std::vector<std::size_t> matchOfB(sizeB, sizeA);
    std::size_t gapA = 0;
    std::size_t gapB = 0;
    auto pairGap = [&](std::size_t endA, std::size_t endB) {
        if (endA > gapA && endB > gapB && budget > 0) {
            auto sameKind = [&](std::size_t i, std::size_t j) {
                const Json& a = left[head + gapA + i];
                const Json& b = right[head + gapB + j];
                return (a.is_object() && b.is_object()) || (a.is_array() && b.is_array());
            };
            SequenceMatcher kindMatcher(endA - gapA, endB - gapB, sameKind, budget);
            for (const auto& [i, j] : kindMatcher.Run()) {
                keptA[gapA + i] = true;
                matchOfB[gapB + j] = gapA + i;
            }
            budget = kindMatcher.RemainingBudget();
        }
    };
    for (const auto& [i, j] : equalPairs) {
        pairGap(i, j);
        keptA[i] = true;
        matchOfB[j] = i;
        gapA = i + 1;
        gapB = j + 1;
    }
    pairGap(sizeA, sizeB);
    for (std::size_t i = 0; i < sizeA; ++i) {
        if (!keptA[i]) {
            result.Add(RemovedKey(head + i), Json::array({left[head + i], kRemoved, kRemoved}));
        }
    }
    for (std::size_t j = 0; j < sizeB; ++j) {
        if (matchOfB[j] == sizeA) {
            result.Add(std::to_string(head + j), Json::array({right[head + j]}));
        } else if (auto delta = DiffValue(left[head + matchOfB[j]], right[head + j])) {
            result.Add(std::to_string(head + j), std::move(*delta));
        }
    }
    return result.Take();
}

Json JsonDiffPatch::Patch(Json document, const Json& delta) const {
    try {
        if (IsRemoval(delta)) {
            Fail("a delta cannot remove the whole document");
        }
        PatchValue(document, delta);
    } catch (const PatchFailure& failure) {
        throw JsonDeltaError("cannot apply delta at " +
                             (failure.Path.empty() ? std::string("/") : failure.Path) + ": " +
                             failure.Message);
    }
    return document;
}

}  // namespace foundation::json
