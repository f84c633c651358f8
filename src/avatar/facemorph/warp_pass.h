#pragma once
// WarpPass: before the two faces of a transition are blended, each picture is moved as a whole
// towards the other by a homography, so that the mesh morph only bridges what the faces still differ
// in. The face library's FaceMorph fits the homographies and the warped landmark lists; each slot's
// WarpFilter draws its picture warped, at sequence defined::SEQUENCE + slot, with a camera of fixed
// resolution into a target of the SOURCE picture's size. The base's `texs` and `points` hold each
// slot's picture texture and landmark list.
//
// The lists the face library is handed are both in pixels of the warp outputs: the TARGET list is
// scaled from its picture's size to the SOURCE size (the target filter stretches its picture over
// the same frame), so the warped TARGET points are where the warped picture shows its landmarks even
// when the two pictures differ in size.
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "avatar/facemorph/render_pass.h"
#include "avatar/facemorph/warp_filter.h"
#include "platform/face/tolmi/face_morph.h"

namespace glimmora::avatar::facemorph {

class WarpPass : public RenderPassBase {
 public:
  WarpPass();

  // Nothing: the warp outputs take the SOURCE picture's size, not the output size.
  void SetFboSize(maths::vector2 size) override;
  // Tells the face library the size, rebuilds both slot cameras and targets of that size (sequences
  // -2999 and -2998), making each slot's filter the first time.
  void SetFboSize2(maths::vector2 size);
  // Starts the warp for the two slots: outputs of the SOURCE picture's size, the face library reset
  // with both lists, each filter given its picture and the identity, both filters shown. Without a
  // SOURCE picture the filters are hidden instead.
  void Reset();
  // The face library at progress alpha (not eased); the SOURCE filter takes its inter homography, the
  // TARGET filter the inverse one.
  void Update(float alpha);
  // SOURCE: the warped source points; any other slot the warped target points (258 numbers each).
  std::vector<float> GetWarppedLandmarks(int slot) const;
  tamrixcore::TexturePtr GetTargetTexture(int slot) const;
  // The same, none for a slot outside 1 .. 2.
  tamrixcore::TexturePtr GetWarpTexture(int slot) const;
  // Every existing filter's show flag.
  void SetShow(bool show) override;
  // The base's Clear, and the warped-image table is emptied.
  void Clear() override;
  // The base's release; drops the face library's object, clears and drops both filters and destroys
  // both slot cameras.
  void ReleaseResource() override;

  std::unique_ptr<face::tolmi::FaceMorph> morph;
  std::map<int, std::unique_ptr<WarpFilter>> filters;
  std::map<int, std::shared_ptr<render::CameraNode>> seqCams;
  std::map<int, tamrixcore::TexturePtr> warpTexs;
  std::map<int, tamrixcore::RenderTargetPtr> warpTargets;
};

}  // namespace glimmora::avatar::facemorph
