#pragma once
// What the head-pose estimators share: the posture of a face in the main camera's space, the
// estimator interface, and what they read of the render side (the render view's size and the main
// camera), passed in so that detection does not depend on the engine.
#include <functional>
#include <optional>
#include <vector>

#include "detection/records/face_info.h"
#include "maths/maths.h"

namespace glimmora::detection {

// A head in the main camera's space (at the origin, looking down -z, y up): position in metres (the
// outer eye corners are about 8.3 cm apart) and rotation.
struct Posture {
  maths::vector3 position{0.0f};
  maths::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// One entry per face, in the order of the faces given; a face whose pose cannot be estimated (missing
// or degenerate landmarks, no angles) has an empty entry in its own place.
using PostureList = std::vector<std::optional<Posture>>;

// The render view's current size in pixels {width, height} (the engine framework's resolution).
using ViewSizeSource = std::function<maths::vector2()>;

// A ray from the camera through a point of the screen.
struct CameraRay {
  maths::vector3 origin{0.0f};
  maths::vector3 direction{0.0f, 0.0f, -1.0f};
};

// The main camera as the ray-based estimator sees it.
class CameraView {
 public:
  virtual ~CameraView() = default;
  // Projection times view.
  virtual maths::Matrix44 GetViewProj() const = 0;
  // The ray through a point in relative screen coordinates (-1..1, y up).
  virtual CameraRay PickRay(const maths::vector2& point) const = 0;
};

// A camera given by its view-projection matrix; the pick ray runs from the near plane to the far
// plane through the point, as the engine's camera casts it.
class ViewProjCamera : public CameraView {
 public:
  explicit ViewProjCamera(const maths::Matrix44& viewProj) : viewProj_(viewProj) {}
  maths::Matrix44 GetViewProj() const override { return viewProj_; }
  CameraRay PickRay(const maths::vector2& point) const override;

 private:
  maths::Matrix44 viewProj_;
};

// The interface the three estimators share.
class PostureEstimator {
 public:
  virtual ~PostureEstimator() = default;
  // Sets up; the posture list becomes empty.
  virtual void Initialize(const CameraView* camera) = 0;
  // Estimates the postures of the faces.
  virtual void Update(const FaceList& faces, const CameraView* maincamera) = 0;
  // The postures of the last estimate.
  const PostureList& GetPostures() const { return postures_; }

 protected:
  PostureList postures_;
};

}  // namespace glimmora::detection
