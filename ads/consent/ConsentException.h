#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ZantraAds {

// The consent-management SDK reported an error while refreshing the consent information or showing its
// form.
class ConsentException : public std::runtime_error {
  public:
    static constexpr std::string_view ConsentErrorTemplate =
        "A consent error occurred with code {0} and message: {1}";

    ConsentException(int code, const std::string& message);

    int Code() const { return code_; }

  private:
    int code_;
};

}  // namespace ZantraAds
