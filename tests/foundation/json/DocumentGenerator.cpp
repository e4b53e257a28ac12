/*
 * Builds random JSON documents and altered copies of them, as input for tests that compute and
 * apply differences. Document() fills an object through Key() and Value(), which recurse up to the
 * depth limit; Mutate() walks such a document and removes, adds, moves or edits parts, using the
 * same generators for new content. Random choices go through Below, Chance and Next, so adding,
 * dropping or reordering a draw changes everything generated after it. Small pools of keys and
 * numbers make repeats frequent, which gives the comparison ambiguous matches to resolve.
 */
#include "tests/foundation/json/DocumentGenerator.h"

#include <limits>
#include <vector>

namespace jsontest {

namespace {

// Characters a stat text may hold: digits and separators of the stored lists, letters, the characters the
// patch format escapes or keeps, accents and CJK, and astral emoji (two UTF-16 units each).
const std::vector<std::string>& Alphabet(bool bmpOnly) {
    // Repeated entries act as weights: the comma stands here three times and is drawn three times
    // as often as a letter.
    static const std::vector<std::string> bmp = {
        "0", "1", "2",  "3",  "4",  "5",  "6", "7", "8", "9", ",", ",", ",",  ":",  "/",
        "a", "b", "c",  "x",  "y",  "z",  "A", "Q", " ", " ", "%", "#", "+",  "-",  "&",
        "=", "?", "\"", "\\", "\n", "\t", "~", "@", "é", "ß", "ü", "€", "中", "文", "ш"};
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v = bmp;
        for (const char* s : {"😀", "😁", "🚀", "𝄞"}) {
            v.emplace_back(s);
        }
        return v;
    }();
    return bmpOnly ? bmp : all;
}

// Splits UTF-8 into code points, so that edits never cut a character in half. Bytes of the form
// 10xxxxxx continue the character before them: "é" is C3 A9, where C3 starts an entry and A9 is
// appended to it. A continuation byte at the very start gets an entry of its own, because there is
// no back() to extend.
std::vector<std::string> SplitCharacters(const std::string& text) {
    std::vector<std::string> out;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 || out.empty()) {
            out.emplace_back(1, c);
        } else {
            out.back() += c;
        }
    }
    return out;
}

std::string Join(const std::vector<std::string>& chars) {
    std::string out;
    for (const auto& c : chars) {
        out += c;
    }
    return out;
}

}  // namespace

// Both limits are inclusive and count characters, not bytes: Text(0, 20) draws Below(21), 0 to 20.
// maxLength must not be less than minLength, or the unsigned subtraction wraps to a huge length.
std::string DocumentGenerator::Text(std::size_t minLength, std::size_t maxLength) {
    const auto& alphabet = Alphabet(_settings.BmpOnly);
    const std::size_t length = minLength + Below(maxLength - minLength + 1);
    std::string out;
    // Stored lists repeat short runs ("101,102,103"), which makes contexts ambiguous; mimic that.
    const bool listLike = Chance(50);
    for (std::size_t i = 0; i < length; ++i) {
        // In list-like text about nine characters in ten are a comma or a digit from 0 to 3; the
        // rest come from the full alphabet.
        if (listLike && !Chance(10)) {
            out += Chance(20) ? "," : std::string(1, static_cast<char>('0' + Below(4)));
        } else {
            out += alphabet[Below(alphabet.size())];
        }
    }
    return out;
}

// Applies one to four edits in turn, each to the result of the one before. The text can still come
// out unchanged, for instance when a character is replaced by itself.
std::string DocumentGenerator::EditText(const std::string& text) {
    std::vector<std::string> chars = SplitCharacters(text);
    const auto& alphabet = Alphabet(_settings.BmpOnly);
    const int edits = 1 + static_cast<int>(Below(4));
    for (int e = 0; e < edits; ++e) {
        // The position may equal the size, which is the end of the text. Inserting there is valid;
        // the other cases have to guard against it.
        const std::size_t at = Below(chars.size() + 1);
        switch (Below(4)) {
            case 0: {  // insert a run
                const std::size_t n = 1 + Below(12);
                for (std::size_t i = 0; i < n; ++i) {
                    chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(at),
                                 alphabet[Below(alphabet.size())]);
                }
                break;
            }
            case 1: {  // delete a run
                // The run is cut to what is left: with 5 characters, position 3 and a draw of 8, n
                // is 2. At the end n is 0 and the erase does nothing.
                const std::size_t n = std::min(chars.size() - std::min(at, chars.size()), 1 + Below(12));
                chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(std::min(at, chars.size())),
                            chars.begin() + static_cast<std::ptrdiff_t>(std::min(at, chars.size()) + n));
                break;
            }
            case 2:  // replace one character
                if (at < chars.size()) {
                    chars[at] = alphabet[Below(alphabet.size())];
                }
                break;
            default:  // append, as a growing list of opened plots does
                chars.push_back(",");
                // The three-digit number goes in as a single entry, so a later edit in the same
                // call replaces or deletes it as a whole.
                chars.push_back(std::to_string(100 + Below(900)));
                break;
        }
    }
    return Join(chars);
}

// Picks among ten equally likely ranges, chosen for the places where integers and doubles are
// easily confused or lose precision.
Json DocumentGenerator::Number() {
    switch (Below(10)) {
        case 0:
            return static_cast<std::int64_t>(Below(10));
        case 1:
            return -static_cast<std::int64_t>(Below(100000));
        case 2:
            return static_cast<std::int64_t>(Below(1000000));
        case 3:  // a date-time tick count, far above 2^53
            return static_cast<std::int64_t>(638000000000000000LL +
                                             static_cast<std::int64_t>(Below(1000000000)));
        case 4:
            // The offsets of 0 to 2 point inwards from each limit, so neither expression can
            // overflow.
            return Chance(50)
                       ? Json(std::numeric_limits<std::int64_t>::max() - static_cast<std::int64_t>(Below(3)))
                       : Json(std::numeric_limits<std::int64_t>::min() + static_cast<std::int64_t>(Below(3)));
        case 5:  // unsigned values past the signed range
            return std::numeric_limits<std::uint64_t>::max() - Below(5);
        case 6:  // around 2^53, where a double stops being exact
            // Gives 2^53 - 2 to 2^53 + 2. Of these, 2^53 + 1 has no exact double and would be
            // changed by a detour through one.
            return static_cast<std::int64_t>((1LL << 53) + static_cast<std::int64_t>(Below(5)) - 2);
        case 7:
            // Multiples of one eighth are exact in binary, from 0.125 to 12500.0.
            return static_cast<double>(Below(100000)) / 8.0 + 0.125;
        case 8:
            // Thousandths from -500.0 to 499.999, most of them not exact in binary, so they depend
            // on being written with enough digits.
            return static_cast<double>(Next() % 1000000) * 1e-3 - 500.0;
        default:
            return static_cast<double>(Below(1000));  // integral floats, equal to the integers
    }
}

std::string DocumentGenerator::Key() {
    static const std::vector<std::string> names = {
        "CoinAmount", "Energy",   "Calorie",  "PlayerLevel", "OpenedPlots", "PlotPrices",
        "Vibration",  "Language", "LastQuit", "Workers",     "Barn",        "Region_1",
        "Region_2",   "items",    "name",     "id",          "level",       "t",
        "_t",         "n",        "f",        "é",           "中文",        "a/b",
        "x~y",        ""};
    std::string name = names[Below(names.size())];
    // The rename happens before the suffix is added, so with the setting off no key begins with
    // "_t": the results are "t_" or, say, "t_12".
    if (name == "_t" && !_settings.MembersNamedT) {
        name = "t_";
    }
    return name + (Chance(50) ? std::to_string(Below(40)) : std::string());
}

Json DocumentGenerator::Value(int depth) {
    // At the depth limit only the first six cases remain, which are all scalars and texts, so the
    // recursion ends there. Below it, three cases in nine are containers: two objects and one
    // array.
    const std::size_t kinds = depth >= _settings.MaxDepth ? 6 : 9;
    switch (Below(kinds)) {
        case 0:
            return nullptr;
        case 1:
            return Chance(50);
        case 2:
        case 3:
            return Number();
        case 4:
            return Text(0, 20);
        case 5:
            return Text(40, 140);
        case 6:
        case 7: {
            Json obj = Json::object();
            const std::size_t n = Below(7);
            for (std::size_t i = 0; i < n; ++i) {
                // A key drawn twice overwrites the earlier member, so the object can have fewer
                // than n members.
                obj[Key()] = Value(depth + 1);
            }
            return obj;
        }
        default: {
            Json arr = Json::array();
            const std::size_t n = Below(9);
            // Arrays mostly hold one kind, as list stats do.
            const bool records = Chance(40);
            for (std::size_t i = 0; i < n; ++i) {
                if (records) {
                    // A brace list of pairs that begin with a string becomes an object. Passing
                    // the depth limit keeps the level a scalar or text, and ids from 0 to 5 repeat
                    // within longer arrays.
                    arr.push_back(Json{{"id", static_cast<std::int64_t>(Below(6))},
                                       {"level", Value(_settings.MaxDepth)}});
                } else {
                    arr.push_back(Chance(70) ? Json(static_cast<std::int64_t>(Below(6))) : Value(depth + 1));
                }
            }
            return arr;
        }
    }
}

Json DocumentGenerator::Document() {
    Json doc = Json::object();
    const std::size_t n = 3 + Below(10);
    for (std::size_t i = 0; i < n; ++i) {
        // The document itself is depth 0, so its members start at 1. Repeated keys can leave fewer
        // members than the 3 to 12 drawn.
        doc[Key()] = Value(1);
    }
    return doc;
}

// Returns an altered copy and leaves the given value untouched. Containers keep their kind and
// change inside; other values are edited or replaced. The depth is passed along so that new
// content obeys the same limit as in Value().
Json DocumentGenerator::MutateValue(const Json& value, int depth) {
    if (value.is_object()) {
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (Chance(10)) {
                continue;  // removed
            }
            // Of the members that are kept, about three in ten are altered further and the others
            // are copied as they are.
            out[it.key()] = Chance(30) ? MutateValue(it.value(), depth + 1) : it.value();
        }
        if (Chance(30)) {
            // The key may match an existing member, which then gets a new value instead of a
            // neighbour.
            out[Key()] = Value(depth + 1);
        }
        if (Chance(10) && out.size() > 1) {  // members in another order: no change at all
            Json reordered = Json::object();
            for (auto it = out.rbegin(); it != out.rend(); ++it) {
                reordered[it.key()] = it.value();
            }
            out = std::move(reordered);
        }
        return out;
    }
    if (value.is_array()) {
        Json out = value;
        const int edits = static_cast<int>(Below(4));
        for (int e = 0; e < edits; ++e) {
            // Taken anew for each edit, because earlier edits change the size. It can equal the
            // size, which suits an insert but makes a removal or an inner change do nothing.
            const std::size_t at = Below(out.size() + 1);
            switch (Below(5)) {
                case 0:
                    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), Value(depth + 1));
                    break;
                case 1:
                    if (at < out.size()) {
                        out.erase(out.begin() + static_cast<std::ptrdiff_t>(at));
                    }
                    break;
                case 2:  // an item changes place
                    if (out.size() > 1) {
                        const std::size_t from = Below(out.size());
                        // The item is copied out before the erase destroys it. The target position
                        // is then drawn against the shortened array, so the item can also land
                        // where it was.
                        Json item = out[from];
                        out.erase(out.begin() + static_cast<std::ptrdiff_t>(from));
                        out.insert(out.begin() + static_cast<std::ptrdiff_t>(Below(out.size() + 1)),
                                   std::move(item));
                    }
                    break;
                case 3:  // an item changes inside
                    if (at < out.size()) {
                        out[at] = MutateValue(out[at], depth + 1);
                    }
                    break;
                default:
                    out.push_back(Value(depth + 1));
                    break;
            }
        }
        return out;
    }
    // The remaining one string in five falls through to Value() and may change its type, as do
    // three numbers in ten and every boolean or null.
    if (value.is_string() && Chance(80)) {
        return EditText(value.get<std::string>());
    }
    if (value.is_number() && Chance(70)) {
        return Number();
    }
    return Value(depth);
}

Json DocumentGenerator::Mutate(const Json& doc) {
    // The mutation is drawn even when it is then thrown away, so the final choice comes after the
    // same number of draws. A mutation can also happen to leave the document equal.
    Json out = MutateValue(doc, 0);
    if (Chance(3)) {
        out = doc;  // unchanged now and then: no delta at all
    }
    return out;
}

}  // namespace jsontest
