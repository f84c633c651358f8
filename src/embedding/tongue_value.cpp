#include "embedding/tongue_value.h"

#include <cmath>
#include <string>

#include "platform/mlservice/service_feed.h"

namespace glimmora::embedding {
namespace {

constexpr std::int64_t kTongueType = 10;  // the tongue detector's native type

}  // namespace

bool HandTongueValue(runtime::Runtime& runtime, double value, std::string& error) {
  if (!std::isfinite(value)) {
    error = "a tongue value must be a finite number";
    return false;
  }
  runtime.Get<mlservice::ServiceFeed>().For(kTongueType).run = {
      mlservice::Points{maths::vector2(static_cast<float>(value), 0.0f)}, std::nullopt};
  return true;
}

}  // namespace glimmora::embedding
