#pragma once
// facechange: the face-overlay manager of a head target for the package key `faceMorph` (version-1
// packages). It owns one face mesh that follows the head and one face-cover overlay per enabled
// entry of `makeups` (`enable` exactly true), all drawing on that mesh. Per frame it updates the mesh
// first, then its elements in entry order.
//
// Loading writes into the parse parameters, before each entry, the mesh, the entry's 1-based place in
// `makeups` (disabled entries counted) and, in version 1, the `zPosition` of `faceMorph`. Once an
// entry fails, the later ones are made and listed but not loaded. Then the listed overlays are
// renumbered 1 to n (overlay 1 uploads the mesh), handed to the render queue for the sub-layer
// commit, and the highest render order among them (from -10000) becomes the queue's maximum face
// order. Overlays that are not loaded have no render order and are left out of both.
//
// facechange3 (version "3.0") wraps every overlay in an EffectAgent named by its entry;
// facechangemakeup (the makeup feature) is facechange3 with a makeup type and, with the all-points
// flag, the 240-point makeup mesh in place of the 106-point one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/nodes/camera_node.h"
#include "sticker/agent/effect_agent.h"
#include "sticker/facecover/facecover.h"
#include "sticker/facemesh/face_mesh.h"
#include "sticker/headtarget/sticker_element.h"

namespace glimmora::sticker {

class facechange : public StickerElement {
 public:
  static constexpr double kNoFaceOrder = -10000.0;

  // The manager and its overlays work with the runtime given.
  facechange(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  bool ParseConfig(const value::Value& config, ParseParameters& para) override;
  void AddToRenderQueue();
  void SetRootNode(render::VirtualNode& node) override;
  void SetShow(bool isshow) override;
  void Update(double timespan, const HeadState& head) override;
  EffectAgent* getAsset(std::string_view name) override;
  void ReleaseResource() override;

  // The overlay of the first entry of that name, or null.
  facecover* GetOverlay(std::string_view name) const;
  // The highest render order of the loaded overlays, from -10000.
  double MaxFaceOrder() const;

  std::shared_ptr<render::CameraNode> maincamera;
  std::shared_ptr<FaceMesh> facecoverpri;
  std::vector<std::shared_ptr<facecover>> overlays;  // in entry order, enabled entries only
  std::vector<EffectAgentPtr> facechanges;           // their agents (version "3.0" managers)
  std::vector<std::string> facechangenames;

 protected:
  // The version-1 manager with a mesh made by the caller.
  facechange(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera,
             std::shared_ptr<FaceMesh> mesh);
  virtual bool IsVersion3() const { return false; }
  virtual std::shared_ptr<facecover> MakeOverlay() const;

  runtime::Runtime& runtime_;

 private:
  void SetMeshFlags();
};

class facechange3 : public facechange {
 public:
  facechange3(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);
  void SetMakeupStrength(double strength) override;

 protected:
  facechange3(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera,
              std::shared_ptr<FaceMesh> mesh);
  bool IsVersion3() const override { return true; }
  std::shared_ptr<facecover> MakeOverlay() const override;
};

class facechangemakeup : public facechange3 {
 public:
  facechangemakeup(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera,
                   std::int64_t makeuptype, bool isallpoint);
  std::optional<std::int64_t> GetMakeuptype() const override { return makeuptype_; }
  void SetMakeuptype(std::int64_t makeuptype) { makeuptype_ = makeuptype; }

 private:
  std::int64_t makeuptype_;
};

}  // namespace glimmora::sticker
