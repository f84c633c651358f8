#pragma once
// makeup_base: a makeup layer of an editor-made makeup scene, a behaviour (base OrvelBehavior) on a
// node with a render component (its first material paints the makeup) and a recognition component.
// Every late update the recognition utility writes one face-mesh region of one person into the
// render's mesh, and the material learns where that region lies in the makeup template (_MaskInfo,
// the region's box of makeup_uv_offset).
//
// Members, in this order: MakeupType (a choice over makeup_types, initially NONE) and FaceID (a
// choice over faceId, initially 1).
//
//   _OnAwake            BInitialParameters
//   _OnLateUpdate       not initialised: BInitialParameters and nothing else. Else BUpdateFaceData,
//                       IUpdateParameters, and with render, recognition and face-mesh type known the
//                       mesh update for FaceID.
//   _OnDestroy          IDestroy
//   BInitialParameters  IInitialParameters (its answer is the result), initialised, the render
//                       fetched; a render with a first material and a region of 2 or more gets
//                       _MaskInfo. Setting MakeupType runs it again (once the behaviour has its
//                       node: a bundle sets members before that).
//   BUpdateFaceData     while no face-mesh type is known: render and recognition fetched; with a
//                       recognition and a region other than NONE, the region's face-mesh type is kept
//                       for the life of the behaviour.
//   BGetRender          kept once found; none: ERROR "[makeup_base]" + display name +
//                       ": We Have No Render Component!"
//   BGetRecongnition    fetched anew; none: ERROR "[makeup_base]" + display name +
//                       ": We Have No Recognition Component!". A component the host does not feed
//                       and that has no detector gets the runtime's detection feed.
//
// Variants override IInitialParameters, IUpdateParameters and IDestroy (the base's do nothing and
// answer true). The shared mask objects of the iris variant are kept by MakeupMaskRegistry.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "beauty/makeup_layers/makeup_mask_registry.h"
#include "core/behavior/described_behavior.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/vision/recognition_component.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::beauty {

// The behaviour file scene bundles name the layer by.
inline constexpr const char* kMakeupBasePath = "comm:script/behavior/makeup/makeup_base.lua";

// Registered as "makeup_base" (base OrvelBehavior) with the members MakeupType and FaceID.
class MakeupBase : public core::DescribedBehavior<MakeupBase> {
 public:
  explicit MakeupBase(runtime::Runtime& runtime);  // the runtime its class is described in

  static constexpr std::int64_t NODE_RIGHT_IRIS = beauty::NODE_RIGHT_IRIS;
  static constexpr std::int64_t NODE_LEFT_IRIS = beauty::NODE_LEFT_IRIS;
  static constexpr std::int64_t NODE_CAMERA = beauty::NODE_CAMERA;

  std::int64_t BGetMakeupType() const { return MakeupType; }
  void BSetMakeupType(std::int64_t region);
  std::int64_t BGetFaceID() const { return FaceID; }
  void BSetFaceID(std::int64_t person) { FaceID = person; }
  tamrixcore::RenderPtr BGetRender();
  std::shared_ptr<vision::RecognitionComponent> BGetRecongnition();
  bool BInitialParameters();
  void BUpdateFaceData();

  bool hasInit() const { return hasInit_; }
  std::optional<std::int64_t> faceMeshType() const { return faceMeshType_; }
  // The region's display name.
  std::string MakeupName() const;

  // The shared mask registry of its runtime's scene manager.
  MakeupMaskRegistry Registry() const;

  std::int64_t MakeupType = 1;
  std::int64_t FaceID = 1;

 protected:
  virtual bool IInitialParameters() { return true; }
  virtual bool IUpdateParameters() { return true; }
  virtual bool IDestroy() { return true; }

  void _OnAwake() override { BInitialParameters(); }
  void _OnStart() override {}
  void _OnLateUpdate(double frameTime) override;
  void _OnDestroy() override { IDestroy(); }

  tamrixcore::NodePtr Node() const;
  // Sets a parameter on the render's first material; false without one.
  bool SetFirstMaterialParameter(std::string_view name, value::Value value);

  runtime::Runtime& runtime_;  // the one it was made in: its scenes, files, bundles and detection
  tamrixcore::RenderPtr render_;
  std::shared_ptr<vision::RecognitionComponent> recognition_;

 private:
  bool hasInit_ = false;
  std::optional<std::int64_t> faceMeshType_;
};

// Describes the script class of MakeupBase in the runtime's class table (when its library installs).
void DescribeMakeupBaseClass(runtime::Runtime& runtime, value::ClassTable& classes);

// Registers the behaviour file (kMakeupBasePath).
void RegisterMakeupBaseFile(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::beauty
