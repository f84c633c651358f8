#pragma once
// LandmarkInput: where the ML shells take the current faces' landmarks from, the selected detection
// source's GetPixelFacekeypointArray (106 points per face in frame pixels, face after face). A
// source installs its answer when it is selected; until one does, and whenever it answers nothing,
// there are no landmarks. A service of the runtime.
#include <functional>
#include <optional>
#include <vector>

#include "maths/maths.h"

namespace glimmora::detection {

class LandmarkInput {
 public:
  using Points = std::vector<maths::vector2>;
  using Provider = std::function<std::optional<Points>()>;

  void SetProvider(Provider provider) { provider_ = std::move(provider); }
  std::optional<Points> GetPixelFacekeypointArray() const { return provider_ ? provider_() : std::nullopt; }

 private:
  Provider provider_;
};

}  // namespace glimmora::detection
