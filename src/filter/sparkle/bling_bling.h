#pragma once
// BlingBling, the sparkle effect `blingbling` (the camera entry's BlingEffect slot): sparkles over
// the bright spots of the camera frame on the entry's "Stylish" layer. A package asks for it with
// "bling": {"texture": "<sparkle image>", "config": {"patch_size", "max_bling_size",
// "bling_size_curve_order", "max_bling_num", "intensity_threshold", "intensity_delta_threshold",
// "neighbor_count_threshold"}}.
//
// Loaded, every update reduces the camera frame to a patch image (PatchImageCreator at sequence
// -40000), hands it to the sparkle detector and draws the detector's billboards with the sparkle
// texture through a render node at the layer camera's sequence: the detector's stream is swapped in
// and the drawn range set to its sparkles, so no geometry is built per frame. A change of the
// framework resolution rebuilds everything within the same update. A frame whose detection gives no
// stream hides the sparkles; SetShow is remembered while loaded and reset by a release.
#include <memory>
#include <optional>
#include <string>

#include "filter/sparkle/patch_image_creator.h"
#include "filter/sparkle/sparkle_draw.h"
#include "filter/sparkle/sparkle_settings.h"
#include "filter/sparkle/stylish_slot_module.h"
#include "platform/blingeffect/bling_effect.h"
#include "platform/tamrixcore/sub_mesh.h"
#include "render/nodes/render_node.h"

namespace glimmora::filter {

// A texture path of a package, absolute: a prefixed one through the file service (after the
// resource path has been set to the package), a plain one inside the package folder; absent (logged)
// when it leads out of its folder.
std::optional<std::string> PackageTexturePath(const corelib::IFileSystem& files,
                                              const std::string& packageFolder, const std::string& path);

class BlingBling : public StylishSlotModule {
 public:
  static constexpr const char* kMaterial = "docs:blingbling/material/render_bling.material";
  static constexpr int kPatchSequence = -40000;

  explicit BlingBling(StylishSlotServices services);
  ~BlingBling() override;

  void Initialize(const feature::FeatureSetup& setup) override;
  bool LoadConfig(const std::string& configPath) override;
  void Update(double timespan) override;
  bool ReleaseResource() override;
  void SetShow(bool show) override;

  bool Showing() const { return showing_; }
  const std::string& TexturePath() const { return texturePath_; }
  const PatchImageCreator* PatchCreator() const { return sparkles_.patch_creator.get(); }
  const blingeffect::BlingEffect* Detector() const { return sparkles_.bling_creator.get(); }
  const std::shared_ptr<render::RenderNode>& Node() const { return sparkles_.rendernode; }
  const tamrixcore::SubMeshPtr& DrawnPart() const { return sparkles_.subMesh; }
  int Builds() const { return builds_; }

 private:
  void Build();
  std::optional<int> LayerSequence() const;

  bool showing_ = true;
  blingeffect::BlingEffectConfig settings_;  // the package's seven; the frame size is set at each build
  std::string texturePath_;
  maths::vector2 resolution_{0.0f};
  SparkleParts sparkles_;
  int pointTextureSlot_ = 0;
  int builds_ = 0;
};

}  // namespace glimmora::filter
