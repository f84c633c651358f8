#pragma once
// facecover: the face-cover overlay of version-1 packages. One picture (a still image or a looping
// frame sequence) authored on the face-template canvas, drawn on its manager's face mesh with a blend
// material. Every mesh vertex carries its template-normalised coordinate t; the material maps it into
// the picture through UNIFORM_FACETEXPARA p as (t.x * p.x + p.z, t.y * p.y + p.w), so the picture's
// top-left corner sits at the entry's `position` on the canvas and one picture pixel spans
// `imageScale` canvas pixels. TEXTURE_DIFFUSE holds the picture beneath (the sub-layers drawn before
// the overlay's own); UNIFORM_ALPHACOF scales the overlay's opacity.
//
// Its updates tick the shared version-1 trigger tree (the overlay's `trigger` element carries the
// trigger state), which plays it (Play: visible, one step of the sequence, never more than one frame
// period per step). The overlay numbered 1 of a manager (`addIndex`) uploads the manager's mesh into
// the shared vertex buffer in every update, whether it draws or not.
//
// Render order: -2000 + z position + addIndex / 100, so overlays of equal z get sub-layers of their
// own in entry order.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/tamrixcore/texture_entity.h"
#include "render/queue/queue_object.h"
#include "render/textures/async_texture.h"
#include "runtime/runtime_fwd.h"
#include "sticker/agent/effect_element.h"
#include "sticker/behavior/trigger_element.h"
#include "sticker/facecover/overlay_files.h"
#include "sticker/facecover/trianglenode.h"
#include "sticker/headtarget/parse_parameters.h"
#include "value/value.h"

namespace glimmora::tamrixcore {
class IResourceSystem;
}

namespace glimmora::sticker {

class facecover;

// The overlay's state for the trigger tree.
class FacecoverTrigger : public TriggerElement, public TriggerReader {
 public:
  explicit FacecoverTrigger(facecover& owner) : owner_(owner) {}
  TriggerReader* texturereader() override { return this; }
  void SetVisible(bool visible) override;
  void Play() override;
  std::int64_t GetLoopCount() override;
  void ResetLoopCount() override;
  std::int64_t GetLoopFrameCount() override;
  void ResetLoopFrameCount() override;
  // The frame reader as the tree rewinds it and counts its loops.
  void SetAccTime(double seconds) override;
  void Preloading() override;
  std::int64_t GetNextLoopCount(double timespan) override;

 private:
  facecover& owner_;
};

class facecover : public trianglenode, public render::QueueObject {
 public:
  static constexpr double kVersion1FrameRate = 30.0;
  static constexpr double kRenderOffset = -2000.0;

  // The material slots, registered by name with the material system.
  struct Slots {
    int backg, backgRgb, backgAlpha, lut, alphacof, facetexpara, diffuse;
    int lutWeight;  // UNIFORM_LIPTABLE: 1 while a lip table is bound, else 0
  };

  // Hidden, not loaded; registers the slots and makes the frame reader. The overlay works with the
  // runtime given.
  facecover(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);
  ~facecover() override = default;

  // Loads the entry (see the class comment); false for a missing entry, imagePath, position,
  // package folder or mesh, a frame folder without frames, or a texture that cannot be made (the
  // overlay is then loaded all the same and draws with what it has).
  virtual bool ParseConfig(const value::Value& config, const ParseParameters& para,
                           const value::Value& compress_root);
  std::optional<double> GetRenderOrder() const override;
  virtual void SetRenderOrder(std::optional<double> z);
  virtual std::string GetMaterialPath(std::int64_t blendModeIndex) const;
  // One step: the picture beneath and the picture (a sequence advances by the stored frame time);
  // answers the frame number (0 for a still image or an overlay that is not loaded).
  std::int64_t Render();
  void SetVisible(bool vis) { SetShow(vis); }
  bool IsBeFullFace() const { return false; }
  bool IsNeedZDepth() const { return false; }

  // The version-1 element operations.
  virtual void SetShowElement(bool isshow);
  virtual void Update(double timespan, const HeadState& head);
  void Play();
  std::int64_t GetLoopCount() const;
  void ResetLoopCount();
  void ReStart();

  bool isLoaded() const { return bParse; }
  FacecoverTrigger& trigger() { return *trigger_; }
  const Slots& slots() const { return slots_; }

  std::shared_ptr<render::CameraNode> maincamera;
  bool bParse = false;
  bool bseq = false;
  bool texturesplit = false;
  std::string textureext = ".png";
  tamrixcore::TexturePtr texture, alphatexture, liptexture;
  render::AsyncTexture texturereader;
  maths::vector2 imageSize{0.0f};  // the picture in canvas pixels
  std::int64_t blendIndex = 1;
  std::optional<double> zPos;
  std::int64_t addIndex = 0;
  double lastTimespan = 0;
  std::shared_ptr<detection::faceinfo> lastFace;
  maths::vector4 facetexpara{0.0f};
  int targetType = behdefined::targetType::Facechange;

 protected:
  // Finds and loads the picture files; false when a required key or file is missing.
  bool LoadPicture(const value::Table& entry, const std::string& folder, const CompressRecord& compress,
                   bool& texturesMade);
  bool LoadSequence(const std::string& imagePath, const std::string& folder, const CompressRecord& compress,
                    bool& texturesMade);
  void BindPicture();
  void SetFaceTexPara(const value::Table& entry);
  // The render's parameter by slot.
  void SetSlot(int slot, const value::Value& value);
  // Sets TEXTURE_DIFFUSE to the picture beneath, when the overlay has a sub-layer.
  void BindBeneath();
  // The lip table into TEXTURE_LUT and its weight to 1 when the overlay has one; else the weight to 0.
  void BindLipTable();
  // The sequence's textures of this step (advanced by `step` seconds); answers the frame number.
  std::int64_t BindFrame(double step, bool withLut);
  virtual double SequenceStep() const;
  // Whether a sequence's steps bind the lookup table (version 1); a still image binds it with the
  // picture when it is not split.
  virtual bool LutOnSequenceSteps() const { return true; }
  // LoadOverlayTexture through the resources of the overlay's runtime.
  tamrixcore::TexturePtr LoadTexture(const std::string& path) const;

  Slots slots_{};
  std::shared_ptr<FacecoverTrigger> trigger_;
  runtime::Runtime& runtime_;  // the one it was made in: its engine, render queue and trigger tree
};

// The render bounding box of a render order: (-1, -1, order - 1) to (1, 1, order).
tamrixcore::BoundingBox OrderBox(double order);

// A texture made at once from a file: static, automatic format, clamped, linear; null when it fails.
// Shared through the resource system by path.
tamrixcore::TexturePtr LoadOverlayTexture(tamrixcore::IResourceSystem& resources, const std::string& path);

}  // namespace glimmora::sticker
