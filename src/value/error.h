#pragma once
// Errors that the system raises (as a script host would raise them): the text is the system's own.
// They travel as exceptions to the host entry boundary, which catches and logs them.
#include <stdexcept>
#include <string>

namespace glimmora::value {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace glimmora::value
