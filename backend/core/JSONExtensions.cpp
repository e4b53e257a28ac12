/*
 * Compacts JSON text in one pass, with two flags that tell whether the current character lies
 * inside a string and whether a backslash precedes it.
 */
#include "backend/core/JSONExtensions.h"

namespace ZantraGM {

std::string JSONExtensions::CompressString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    bool escaped = false;
    for (const char ch : text) {
        if (inString) {
            out.push_back(ch);
            // The character after a backslash is used up here, so in "a\" b" the escaped quote
            // does not end the string and the blank stays.
            if (escaped) {
                escaped = false;
            } else if (ch == '\\') {
                escaped = true;
            } else if (ch == '"') {
                inString = false;
            }
            continue;
        }
        switch (ch) {
            case ' ':
            case '\t':
            case '\n':
            case '\r':
                break;
            case '"':
                inString = true;
                out.push_back(ch);
                break;
            default:
                out.push_back(ch);
                break;
        }
    }
    return out;
}

}  // namespace ZantraGM
