/*
 * Appends a running number, so repeated stems differ: Probe_1, then Probe_2.
 */
#include "testing/unique_name.h"

namespace glimmora::testing {

std::string UniqueName(std::string_view stem) {
  static int counter = 0;
  return std::string(stem) + "_" + std::to_string(++counter);
}

}  // namespace glimmora::testing
