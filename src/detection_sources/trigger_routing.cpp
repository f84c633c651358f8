/*
 * Sorts pending trigger codes into face, hand and host lists, each code landing in exactly one.
 * RouteCodes picks the face mask and RouteCodesByMask does the sorting, testing hand bits before
 * face bits. FaceBits and HandBits then merge a list into one mask.
 */
#include "detection_sources/trigger_routing.h"

#include <string>

#include "core/logging.h"
#include "detection_defined/defined.h"
#include "detection_sources/detection_names.h"

namespace glimmora::detection_sources {
namespace {

// Codes 1 and 4 give 5; an empty list gives 0.
std::int64_t OrOf(const std::vector<std::int64_t>& codes) {
  std::int64_t bits = 0;
  for (std::int64_t code : codes) bits |= code;
  return bits;
}

}  // namespace

std::int64_t RoutedCodes::FaceBits() const {
  return OrOf(face);
}

std::int64_t RoutedCodes::HandBits() const {
  return OrOf(hand);
}

RoutedCodes RouteCodes(const std::vector<std::int64_t>& pending, bool inEngineFaces) {
  return RouteCodesByMask(pending, inEngineFaces ? detection_defined::faceDetectType : 0);
}

RoutedCodes RouteCodesByMask(const std::vector<std::int64_t>& pending, std::int64_t faceMask) {
  RoutedCodes routed;
  core::LOG("actions " + std::to_string(pending.size()));
  for (std::int64_t v : pending) {
    const std::int64_t hand = v & detection_defined::handActionType;
    const std::int64_t face = v & faceMask;
    const std::int64_t shown = faceMask != 0 ? face : v & detection_defined::faceDynamicExpressType;
    core::LOG("value = " + std::to_string(v) + ", hand = " + std::to_string(hand) +
              ", face = " + std::to_string(shown));
    // Hand and face requests keep just their masked bits, while a host code is passed on whole.
    // With a zero mask the face branch cannot be reached.
    if (hand != 0)
      routed.hand.push_back(hand);
    else if (face != 0)
      routed.face.push_back(face);
    else
      routed.host.push_back(v);
  }
  return routed;
}

}  // namespace glimmora::detection_sources
