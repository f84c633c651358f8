#pragma once
// MorphRenderer: the single-pass face-morph renderer. It follows the timeline of MorphRendererV2
// (the same boundaries, segments, store and host fetches) but draws the morph in one pass: a
// cross-dissolve of the two slot pictures over the morph mesh, the vertices and "ALPHA" moved
// linearly by the progress, without the homography warp and without easing. Its drawing state is a
// morph pass of its own (`pass`: the slots' points, textures and texture coordinates, the streams,
// the node at defined::SEQUENCE, the camera and the target). Nothing requires it; the module
// FaceMorph builds the two-pass renderer.
//
// SetFboSize replaces the camera and target (destroying the ones it replaces), and ReleaseResource
// destroys the camera, the node and the target.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "avatar/facemorph/morph_pass.h"
#include "avatar/facemorph/morph_pictures.h"
#include "avatar/facemorph/morph_schedule.h"
#include "platform/corelib/file_system.h"
#include "platform/host/dovrapp.h"

namespace glimmora::avatar::facemorph {

class MorphRenderer : public MorphSchedule {
 public:
  MorphRenderer(host::BridgeModule& bridge, double defaultMorphTime, double defaultShowTime);
  MorphRenderer(const MorphRenderer&) = delete;
  MorphRenderer& operator=(const MorphRenderer&) = delete;

  bool InitMorph(const std::optional<std::vector<std::int64_t>>& indices,
                 const std::optional<std::vector<double>>& showTimes,
                 const std::optional<std::vector<double>>& transitionTimes);
  void SetFboSize(maths::vector2 size);
  void Update(double t);
  void SetShow(bool show) { pass.SetShow(show); }
  tamrixcore::TexturePtr GetMorphTex() const { return pass.GetTargetTexture(); }
  static tamrixcore::TexturePtr LoadTexture(const corelib::IFileSystem& files, const std::string& path) {
    return LoadMorphTexture(files, path);
  }
  // The slot record, the stores, the timeline, and the slots' points, textures and coordinates.
  void Clear();
  void ReleaseResource();

  MorphPass pass;

 private:
  bool Morphing(int k1, int k2, double p);
  host::BridgeModule& bridge_;
};

}  // namespace glimmora::avatar::facemorph
