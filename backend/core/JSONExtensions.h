#pragma once

#include <string>
#include <string_view>

namespace ZantraGM {

// JSON text helpers of the backend client.
class JSONExtensions {
  public:
    JSONExtensions() = delete;

    // Compacts JSON text: line feeds, carriage returns, tabs and blanks between tokens go; everything
    // inside string values (escaped quotes included) stays exactly as it is. Text that is not well-formed
    // JSON is compacted the same way, without being checked.
    static std::string CompressString(std::string_view text);
};

}  // namespace ZantraGM
