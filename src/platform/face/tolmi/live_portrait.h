#pragma once
// LivePortrait: the face library's morphable portrait model (`libtolmi`'s native class). It is fitted
// to a still photo's landmarks, cuts the photo into a textured mesh and moves the mesh by blendshape
// weights, iris offsets and a head pose (docs/platform.md, "The portrait model": every displacement and
// matrix is written there).
//
// The stand-in fits nothing: the mesh is the 169-point layout of a face image (106 face landmarks, 23
// forehead points, 40 frame points) that the caller hands in with its triangle table, laid on the
// photo's landmarks, each point given a template depth.
//
//   tolmi::LivePortrait model({triangles, borderPoints});
//   model.Init(w, h, morphable, basis, templ, blendshapes, "", track);
//   model.Fit(face212, forehead46, angles, {}, expression, rightIrisCentre, leftIrisCentre, 0);
//   model.Triangulation(hairMask, rightIris38, leftIris38);
//   mesh: GetFP3d(), GetTexCoords(), GetFaceTri(), GetEnableProj()
//   every frame: model.Update(weights, leftOffset, rightOffset); model.UpdateModelview(angles, t, s);
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::face::tolmi {

// The point layout the model's mesh is cut by: the triangle table over the 169 points and the 40
// frame points of an image of w x h.
struct PortraitMeshLayout {
  std::span<const std::uint16_t> triangles;
  std::function<std::vector<maths::vector2>(float width, float height)> borderPoints;
};

class LivePortrait {
 public:
  static constexpr int kFacePoints = 106;
  static constexpr int kForeheadPoints = 23;
  static constexpr int kBorderPoints = 40;
  static constexpr int kMeshPoints = kFacePoints + kForeheadPoints + kBorderPoints;
  static constexpr std::size_t kMostVertices = 65536;

  explicit LivePortrait(PortraitMeshLayout layout) : layout_(std::move(layout)) {}
  virtual ~LivePortrait() = default;

  // Keeps the photo size and the model paths (the stand-in reads no model file). True.
  virtual bool Init(double width, double height, const std::string& morphable, const std::string& basis,
                    const std::string& faceTemplate, const std::string& blendshapes,
                    const std::string& reserved, const std::string& track);
  // "jawOpen", "eyeBlink_L", "eyeBlink_R", "mouthSmile".
  virtual int GetBSNumber() const;
  // Blendshape k from 0; empty outside.
  virtual std::string GetBSName(int index) const;

  // False for a face list not of 212 numbers or a forehead list not of 46; else keeps them.
  virtual bool Fit(const std::vector<float>& faceLandmarks, const std::vector<float>& foreheadLandmarks,
                   const maths::vector3& angles, const std::vector<float>& visibility,
                   const std::vector<float>& expression, const maths::vector2& rightIrisCentre,
                   const maths::vector2& leftIrisCentre, float tongue);
  // The mesh over the fitted landmarks; false before a fit, before Init (no photo size) or for a
  // layout without a frame of 40 points.
  virtual bool Triangulation(const tamrixcore::TexturePtr& hairMask, const std::vector<float>& rightIris,
                             const std::vector<float>& leftIris);

  // The mesh at rest: positions in photo pixels with their depth, texture coordinates (point / photo
  // size), the triangle list (the layout's, without the mouth opening) and the projection flags.
  const std::vector<maths::vector3>& GetFP3d() const { return current_; }
  const std::vector<maths::vector2>& GetTexCoords() const { return texCoords_; }
  const std::vector<std::uint32_t>& GetFaceTri() const { return triangles_; }
  const std::vector<float>& GetEnableProj() const { return enableProj_; }

  int GetHeadCenterIdx() const { return 46; }
  int GetForeHeadCenterIdx() const { return kFacePoints + 11; }
  int GetLeftFaceCenterIdx() const { return 8; }
  int GetLeftMouthCornerIdx() const { return 84; }
  int GetRightFaceCenterIdx() const { return 24; }
  int GetRightMouthCornerIdx() const { return 90; }
  int GetUpperTeethAttach() const { return 98; }
  int GetLowerTeethAttach() const { return 102; }
  // Point `index` of the mesh, at rest or as the last Update left it; (0, 0, 0) outside the mesh.
  maths::vector3 GetFacePoint(int index, bool rest) const;
  // The mouth's width (points 84 to 90) over 40.
  float GetMouthScale() const;
  float GetForeheadWrinkleFactor() const { return 0.6f; }
  float GetDecreeWrinkleFactor() const { return 0.8f; }

  // The mesh moved by the weights (in blendshape order; missing ones count 0) and the iris offsets;
  // false before a mesh or for more weights than blendshapes.
  virtual bool Update(const std::vector<float>& weights, const maths::vector2& leftIrisOffset,
                      const maths::vector2& rightIrisOffset);
  // M = T(c + translation) Rz(roll) Ry(yaw) Rx(pitch) Scale(scale) T(-c), c the head centre at rest;
  // angles (pitch, roll, yaw) in radians.
  void UpdateModelview(const maths::vector3& angles, const maths::vector3& translation,
                       const maths::vector3& scale);
  const maths::Matrix44& GetModelview() const { return modelview_; }
  // The model-view stacked on the photo's fitted pose: the photo is its own pose, so the same matrix.
  const maths::Matrix44& GetStackedModelview() const { return modelview_; }

  // The model's face width E: the distance of contour points 0 and 32 at rest.
  float FaceWidth() const;

 private:
  PortraitMeshLayout layout_;
  maths::vector2 size_{0.0f};
  std::vector<float> face_, forehead_;
  bool fitted_ = false;
  std::vector<maths::vector3> rest_, current_;
  std::vector<maths::vector2> texCoords_;
  std::vector<std::uint32_t> triangles_;
  std::vector<float> enableProj_;
  maths::Matrix44 modelview_{1.0f};
};

// The displacement, in photo pixels, of every mesh point by the weights and iris offsets, over the
// rest points (docs/platform.md, "The portrait model").
std::vector<maths::vector3> PortraitDisplacements(std::span<const maths::vector3> rest,
                                                  std::span<const float> weights,
                                                  const maths::vector2& leftIrisOffset,
                                                  const maths::vector2& rightIrisOffset);

}  // namespace glimmora::face::tolmi
