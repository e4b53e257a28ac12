#pragma once

#include <string>
#include <string_view>

namespace engine {

// Letter case of ASCII text without any culture's rules: keys, header names, language codes and the
// words of stored formats compare the same on every machine. Bytes outside A-Z and a-z are left alone.
struct Ascii {
    static constexpr char ToLower(char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    static constexpr char ToUpper(char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }

    static std::string ToLower(std::string_view text) {
        std::string out(text);
        for (char& c : out) c = ToLower(c);
        return out;
    }
    static std::string ToUpper(std::string_view text) {
        std::string out(text);
        for (char& c : out) c = ToUpper(c);
        return out;
    }

    // The same letters in either case, and nothing else different.
    static constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (ToLower(a[i]) != ToLower(b[i])) return false;
        return true;
    }
};

}  // namespace engine
