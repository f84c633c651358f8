#pragma once
// CosmeticContactLenses: a coloured contact lens on one eye of one person, a behaviour (base
// OrvelBehavior) on a node whose render component holds the lens patch (19 vertices with their own
// texture coordinates, lens_patch.h) and the lens material.
//
// Members, in this order, each kept in the behaviour's field of its name: FaceDetection (true; in
// the editor it switches the Face detector each frame), IrisDetection (true; switches the iris
// detector each frame), UseVideoTexture (true; stored only), Type ("Left" 0, "Right" 1), PeopleID
// ("First" 1, "Second" 2, "Third" 3), Opacity (0.63), RadiusScale (1.0), BlendMode ("Normal" 1 ...
// "Lighter" 7, initially 7).
//
//   construction   in the editor a new keypoint detector of type IrisDetection replaces the
//                  registry's; the behaviour's judge _NeedIrisDetect (always true) is registered on
//                  IrisDetection, which is switched on; the slots TEXTURE_BASE, TEXTURE_MASK,
//                  BLEND_MODE and BLEND_OPACITY are registered.
//   _OnUpdate      iris detector by IrisDetection; the editor also switches Face by FaceDetection and
//                  takes the iris result at once, elsewhere the detector's cached result. No result:
//                  LOG "Iris detect result is null", nothing changes. No points: hidden. The chosen
//                  person wholly in the result: UpdateVertex, UpdateIndex, UpdateVisibility; else
//                  hidden and WARNING "Invalid PeopleID".
//   _OnDisable     the iris and the Face detectors switched off.
//
// The patch is moved in place: only the position attribute of its 19 vertices is written and marked
// for upload; the fan's index stream is made once and handed back every frame. A node without a
// render component, or a patch of fewer than 19 vertices, is left alone.
#include <cstdint>
#include <memory>
#include <string_view>

#include "beauty/lenses/lens_patch.h"
#include "core/behavior/described_behavior.h"
#include "core/behavior/native_start_behavior.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime_fwd.h"
#include "value/function.h"

namespace glimmora::beauty {

inline constexpr const char* kCosmeticContactLensesPath =
    "comm:script/behavior/cosmetic_contact_lenses/cosmetic_contact_lenses.lua";

// Registered as "CosmeticContactLenses" (base OrvelBehavior); one per runtime.
class CosmeticContactLenses
    : public core::DescribedBehavior<CosmeticContactLenses, core::NativeStartBehavior> {
 public:
  static constexpr int ModelCenterIndex = kLensCentreVertex;
  static constexpr int ModelVertexCount = kLensVertexCount;
  static constexpr int KeypointCount = kLensEyePoints;

  static constexpr std::string_view kTextureBase = "TEXTURE_BASE";
  static constexpr std::string_view kTextureMask = "TEXTURE_MASK";
  static constexpr std::string_view kBlendMode = "BLEND_MODE";
  static constexpr std::string_view kBlendOpacity = "BLEND_OPACITY";

  explicit CosmeticContactLenses(runtime::Runtime& runtime);  // the runtime its class is described in

  bool _NeedIrisDetect() const { return true; }
  void UpdateVertex(const LensEyePoints& points);
  void UpdateIndex();
  void UpdateVisibility(const LensEyeFlags& flags);

  int BlendModeSlot() const { return blendModeSlot_; }
  int BlendOpacitySlot() const { return blendOpacitySlot_; }

  // Construction (the class's initialiser).
  void Construct();

 protected:
  void _OnUpdate(double def) override;
  void _OnDisable() override;

 private:
  void Hide();

  runtime::Runtime& runtime_;  // the one it was made in: its detection and engine
  bool editor_ = false;
  value::FunctionPtr judge_;
  tamrixcore::IndicesStreamPtr fan_;
  int blendModeSlot_ = 0, blendOpacitySlot_ = 0;
};

// Describes the script class of CosmeticContactLenses in the runtime's class table (when its library
// installs).
void DescribeCosmeticContactLensesClass(runtime::Runtime& runtime, value::ClassTable& classes);

// Registers the behaviour file (kCosmeticContactLensesPath).
void RegisterCosmeticContactLensesFile(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::beauty
