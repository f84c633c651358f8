/*
 * Checks the host's points in full before touching the runtime, so a refusal leaves the previous
 * answer in place. Accepted points are scaled and stored as the run answer of the iris detection
 * service.
 */
#include "embedding/iris_keypoints.h"

#include <cmath>

#include "detection/ml/results.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "platform/mlservice/service_feed.h"

namespace glimmora::embedding {
bool HandIrisKeypoints(runtime::Runtime& runtime, const IrisKeypoints& irises, std::string& error) {
  if (irises.width < 1 || irises.height < 1) {
    error =
        "iris points of a " + std::to_string(irises.width) + "x" + std::to_string(irises.height) + " frame";
    return false;
  }
  const std::size_t points = irises.xy.size() / 2;
  // An empty list passes with zero points, and then replaces the stored answer with empty lists.
  if (irises.xy.size() % 2 != 0 || points % detection::kIrisPointsPerPerson != 0) {
    error = "iris points come 40 a person: " + std::to_string(irises.xy.size()) + " numbers given";
    return false;
  }
  if (irises.seen.size() != points) {
    error = std::to_string(irises.seen.size()) + " seen flags for " + std::to_string(points) + " iris points";
    return false;
  }
  for (std::size_t i = 0; i < irises.xy.size(); ++i)
    if (!std::isfinite(irises.xy[i])) {
      // Two numbers make a point, counted from 1: indexes 6 and 7 both report point 4.
      error = "iris point " + std::to_string(i / 2 + 1) + " is not a finite number";
      return false;
    }
  const auto [w, h] = runtime.Get<detection::faceseg>().GetTexSize();
  // Each axis scales on its own: from a 640 wide frame to a 320 wide texture sx is 0.5, and x =
  // 100 becomes 50.
  const float sx = w && *w > 0 ? static_cast<float>(*w) / static_cast<float>(irises.width) : 1.0f;
  const float sy = h && *h > 0 ? static_cast<float>(*h) / static_cast<float>(irises.height) : 1.0f;
  mlservice::RunAnswer answer{mlservice::Points{}, mlservice::Confidences{}};
  answer.array->reserve(points);
  answer.confidences->reserve(points);
  for (std::size_t i = 0; i < points; ++i) {
    answer.array->push_back({irises.xy[2 * i] * sx, irises.xy[2 * i + 1] * sy});
    // Unseen points are kept too, so both lists stay parallel by index.
    answer.confidences->push_back(irises.seen[i] ? 1.0f : 0.0f);
  }
  const std::int64_t type = detection_defined::MLServiceType(detection_defined::detectType::IrisDetection);
  runtime.Get<mlservice::ServiceFeed>().For(type).run = std::move(answer);
  return true;
}

}  // namespace glimmora::embedding
