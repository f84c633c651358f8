#pragma once
// MorphRendererV2: the face morph's renderer. It turns a timeline (picture numbers, show times,
// transition times; morph_timeline.h) into one output texture: during a show the picture as it is,
// during a transition the morph of one face into the next. Two slots (defined::SOURCE, TARGET) hold
// the pictures of the current segment, each made into a texture when the slot takes a new picture;
// the warp pass moves both faces towards each other by homographies and the morph pass blends the
// two warped pictures over the morph mesh, the progress eased by a sine.
//
//   MorphRendererV2 renderer(runtime.Get<host::BridgeModule>(), 3000, 1000);
//   renderer.SetFboSize({480, 640});
//   renderer.InitMorph(std::vector<std::int64_t>{1, 2}, std::vector<double>{}, std::vector<double>{});
//   renderer.Update(elapsed);                 // every frame, in the timeline's unit
//   ... renderer.GetMorphTex() ...
//
// Draw order: the morph pass draws at defined::SEQUENCE (-3000), the warp slots at -2999 and -2998,
// so within a frame the morph pass blends what the warp pass drew in the frame before.
//
// Mends: a transition between two positions naming the same picture shows that picture as a show
// does; a picture the host has no image or no landmarks for leaves its slot without geometry (logged
// once per picture); times below 0 count as 0.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/facemorph/morph_pass.h"
#include "avatar/facemorph/morph_pictures.h"
#include "avatar/facemorph/morph_schedule.h"
#include "avatar/facemorph/warp_pass.h"
#include "platform/corelib/file_system.h"
#include "platform/host/dovrapp.h"

namespace glimmora::avatar::facemorph {

class MorphRendererV2 : public MorphSchedule {
 public:
  MorphRendererV2(host::BridgeModule& bridge, double defaultMorphTime, double defaultShowTime);
  MorphRendererV2(const MorphRendererV2&) = delete;
  MorphRendererV2& operator=(const MorphRendererV2&) = delete;

  // Clear, then false when a list is missing; else keeps the picture list, builds the boundaries.
  bool InitMorph(const std::optional<std::vector<std::int64_t>>& indices,
                 const std::optional<std::vector<double>>& showTimes,
                 const std::optional<std::vector<double>>& transitionTimes);
  void SetFboSize(maths::vector2 size);
  // Renders time t of the timeline.
  void Update(double t);
  void SetShow(bool show);
  tamrixcore::TexturePtr GetMorphTex() const;
  static tamrixcore::TexturePtr LoadTexture(const corelib::IFileSystem& files, const std::string& path) {
    return LoadMorphTexture(files, path);
  }
  // Empties the slot record, both stores, the picture list and the boundaries.
  void Clear();
  void ReleaseResource();

  WarpPass& Warp() const;
  MorphPass& Morph() const;

  std::map<std::string, std::unique_ptr<RenderPassBase>, std::less<>> passes;

  // The morph step: SOURCE takes position k1's picture and TARGET k2's, then the passes are set for
  // progress p; false when it stops early.
  bool _DoMorphing(int k1, int k2, double p);
  bool _DoExhibition(int k) { return _DoMorphing(k, k, 0.0); }
  std::pair<int, int> _Search(double t) const;

 private:
  struct Stages {
    static constexpr std::string_view WARP = "warp";
    static constexpr std::string_view MORPH = "morph";
  };
  // Fills the slot with the picture when it shows another; true when it changed.
  bool TakePicture(int slot, std::int64_t picture);

  host::BridgeModule& bridge_;
};

}  // namespace glimmora::avatar::facemorph
