#pragma once

#include <stdexcept>

namespace content {

// Map data that cannot make a world; the message names the file, the plot or region and what is wrong.
class MapDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace content
