#pragma once
// BilinearTracking: the face tracker behind the face image behaviour. It fits a rigid head pose to
// the basic landmarks of one face (the head model's points, solved by EPnP with its refinement) and
// answers the tracked face mesh (face_mesh.h) in the head's frame, with the scale that maps it to the
// user's head.
//
// A perspective pinhole camera of the view size is assumed: SetProjMat takes the focal lengths from
// a projection matrix; until one is taken the tracker uses a vertical field of view of 60 degrees.
// Poses are in camera space (x right, y up, looking down -z); landmarks are pixels of the view
// (origin top-left, y down), point i at positions 2i and 2i + 1 (from 0) of the list.
//
// The model, configuration, global and rigid-prior files are kept as they are named; the rigid fit
// needs none of them, so they may be absent.
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "platform/pnp/epnp_shell.h"

namespace glimmora::detection {

struct BilinearFiles {
  std::string configuration, model, global, rigidPrior;
};

// The head's rotation as the tracker answers it.
struct TrackedRotation {
  maths::Matrix33 matrix{1.0f};
  maths::Quaternion ToQuaternion() const { return glm::quat_cast(matrix); }
};

class BilinearTracking {
 public:
  BilinearTracking();

  // True for a positive view size; the file names (model configuration, model, global configuration)
  // are kept unresolved. The face image behaviour names a rigid prior as well.
  bool Init(int width, int height, bool perspective, const std::string& configuration,
            const std::string& model, const std::string& global);
  bool Init(int width, int height, bool perspective, const std::string& configuration,
            const std::string& model, const std::string& global, const std::string& rigidPrior);
  bool isInited() const { return inited_; }
  const BilinearFiles& Files() const { return files_; }
  // Whether the user's proportions may adapt the mesh, and the expressions with them (kept; the rigid
  // fit follows the head model either way).
  void EnableDynamicUser(bool user, bool expression);
  bool DynamicUser() const { return dynamicUser_; }
  // Forgets the tracked face: no pose until the next successful Track.
  void Reset();
  // Takes the focal lengths of a perspective projection for a view of that size; false (the current
  // ones kept) for another kind of matrix or a size that is not positive.
  bool SetProjMat(int width, int height, const maths::Matrix44& projection);
  // Fits the pose to the landmarks (at least the 106 basic points: 212 numbers); the euler angles,
  // visibilities, eyes and tongue are taken as the detector reports them. False without Init, for too
  // few or unusable landmarks, or when no pose places the head in front of the camera.
  bool Track(bool useAdvanced, const maths::vector3& euler, const std::vector<float>& landmarks,
             const std::vector<float>& visibility, const maths::vector2& leftEye,
             const maths::vector2& rightEye, float tongue);

  // The head's position and rotation in camera space; absent without a tracked face.
  std::optional<maths::vector3> GetTranslation() const;
  std::optional<TrackedRotation> GetRotation() const;
  // The mesh is in metres of the head model, the user's head is taken to be of that size: 1.
  float GetScale() const { return 1.0f; }
  // Translation x rotation x scale: the matrix that takes a mesh vertex to camera space; absent
  // without a tracked face.
  std::optional<maths::Matrix44> GetModelMat() const;
  // x, y, z of every mesh vertex in the head's frame (kept by the tracker: nothing is copied).
  const std::vector<float>& GetTrackingVertices() const { return vertices_; }
  int tracks() const { return tracks_; }
  // What the last Track call was handed besides the landmarks (for callers that check their inputs).
  struct Handed {
    maths::vector3 euler{0.0f};
    maths::vector2 leftEye{0.0f}, rightEye{0.0f};
    float tongue = 0.0f;
    std::size_t visibilities = 0;
  };
  const Handed& LastHanded() const { return handed_; }
  int resets() const { return resets_; }

 private:
  bool SetIntrinsicsOfFieldOfView(int width, int height, double fovYDegrees);

  pnp::EPnPShell solver_;
  std::optional<pnp::CameraPose> pose_;
  std::vector<float> vertices_;
  Handed handed_;
  BilinearFiles files_;
  bool inited_ = false;
  bool dynamicUser_ = false;
  int tracks_ = 0;
  int resets_ = 0;
};

}  // namespace glimmora::detection
