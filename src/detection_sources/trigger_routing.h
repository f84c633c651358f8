#pragma once
#include "detection_sources/detection_names.h"
// How the device source splits the trigger codes that effects request between the in-engine
// detectors and the host: a code with a hand bit is a request for the hand classifier (its face
// bits go nowhere); otherwise a code with face bits is a request for the in-engine face detector,
// which only exists on the in-engine path; every other code goes to the host unchanged.
#include <cstdint>
#include <vector>

namespace glimmora::detection_sources {

struct RoutedCodes {
  std::vector<std::int64_t> face, hand, host;
  std::int64_t FaceBits() const;
  std::int64_t HandBits() const;
};

// Logs "actions <count>" and, per code, "value = <v>, hand = <hand bits>, face = <face bits>" (the
// face figure on the host path being the code's dynamic-expression bits).
RoutedCodes RouteCodes(const std::vector<std::int64_t>& pending, bool inEngineFaces);
// The same with the bits that count as a face request (none: every code without a hand bit goes to
// the host, and the log shows its dynamic-expression bits).
RoutedCodes RouteCodesByMask(const std::vector<std::int64_t>& pending, std::int64_t faceMask);

}  // namespace glimmora::detection_sources
