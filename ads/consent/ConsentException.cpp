/*
 * Fills the two placeholders of the consent error template before the base class is built, so
 * what() carries the finished text.
 */
#include "ads/consent/ConsentException.h"

namespace ZantraAds {
namespace {
std::string Fill(int code, const std::string& message) {
    std::string text(ConsentException::ConsentErrorTemplate);
    const std::string codeText = std::to_string(code);
    // The code goes in first: its digits cannot contain a placeholder, while a message might.
    text.replace(text.find("{0}"), 3, codeText);
    text.replace(text.find("{1}"), 3, message);
    return text;
}
}  // namespace

ConsentException::ConsentException(int code, const std::string& message)
    : std::runtime_error(Fill(code, message)), code_(code) {}

}  // namespace ZantraAds
