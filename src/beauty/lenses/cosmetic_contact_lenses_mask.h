#pragma once
// CosmeticContactLensesMask: the openings of both eyes of up to three faces, one mask mesh on the
// node's render component (mask_mesh.h), which lens scenes draw ahead of the lenses to keep them
// inside the eyes. A behaviour (base OrvelBehavior).
//
// Members, in this order: FaceDetection (true; switches the Face detector each frame),
// IrisDetection and UseVideoTexture (registered without a value; nothing reads them).
//
//   construction  in the editor a new keypoint detector of type Face replaces the registry's, with
//                 the judge _NeedFaceDetect (always true), switched on; the platform's triangle list
//                 of three faces is made; the slot TEXTURE_DIFFUSE is registered (never set).
//   _OnUpdate     at the first update the mesh is built (48 or 132 vertices at the origin, texture
//                 coordinate (0, 0), the triangle list). Face switched by FaceDetection. Fewer than
//                 two points in the 106-landmark array: hidden, nothing else. Else shown and every
//                 vertex placed from its landmark (phones: the 134 extra landmarks), the detection
//                 frame size converting pixels to relative positions; every vertex marked for upload.
//   _OnDisable    the Face detector switched off.
//
// Outside the editor the node is drawn into its scene's eye mask target (lens_mask_target.h), which
// lens materials read under kLensMaskTextureName.
//
// A node without a render component is left alone; without a detection frame size the mesh keeps
// its place.
#include <cstdint>
#include <memory>
#include <vector>

#include "beauty/lenses/lens_platform.h"
#include "beauty/lenses/mask_mesh.h"
#include "core/behavior/described_behavior.h"
#include "core/behavior/native_start_behavior.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime_fwd.h"
#include "value/function.h"

namespace glimmora::beauty {

class LensMaskTarget;

inline constexpr const char* kCosmeticContactLensesMaskPath =
    "comm:script/behavior/cosmetic_contact_lenses/cosmetic_contact_lenses_mask.lua";

// Registered as "CosmeticContactLensesMask" (base OrvelBehavior); one per runtime.
class CosmeticContactLensesMask
    : public core::DescribedBehavior<CosmeticContactLensesMask, core::NativeStartBehavior> {
 public:
  explicit CosmeticContactLensesMask(runtime::Runtime& runtime);  // the runtime its class is described in

  bool _NeedFaceDetect() const { return true; }
  void Construct();

  LensPlatform Platform() const { return platform_; }
  const std::vector<std::uint16_t>& Triangles() const { return triangles_; }
  bool MeshBuilt() const { return built_; }

 protected:
  void _OnUpdate(double def) override;
  void _OnDisable() override;

 private:
  void BuildMesh(tamrixcore::RenderComponent& render);
  void PlacePoints(tamrixcore::RenderComponent& render);
  void TakeMaskTarget();

  runtime::Runtime& runtime_;  // the one it was made in: its detection, engine and lens target
  LensPlatform platform_ = LensPlatform::Unknown;
  std::vector<std::uint16_t> triangles_;
  value::FunctionPtr judge_;
  bool built_ = false;
  std::shared_ptr<LensMaskTarget> target_;
};

// Describes the script class of CosmeticContactLensesMask in the runtime's class table (when its library
// installs).
void DescribeCosmeticContactLensesMaskClass(runtime::Runtime& runtime, value::ClassTable& classes);

void RegisterCosmeticContactLensesMaskFile(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::beauty
