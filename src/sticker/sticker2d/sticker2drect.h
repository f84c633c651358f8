#pragma once
// sticker2drect: the version-1 2D sticker, one entry of a package's parts map drawn as one quad that
// plays the part's numbered frames in a loop (30 frames per second). It reads the part record once,
// finds its frames (frame_probe), loads them through a frame reader, picks its material by blend mode
// and frame layout, and places itself at every draw by its position type (placement.h): on the head
// (types 1, 2, 4, through a model-view-projection), fixed on the screen (foreground), over the whole
// screen behind the others (background), or on the person's hand gesture.
//
// A part with trigger code 0 and no delay plays by itself: each update runs the draw step. Any other
// part is driven by the shared version-1 trigger tree (cutebehavior), which it answers as a
// TriggerElement. The head target's SetShow shows or hides a self-playing part; other parts only take
// the hiding, which also restarts them (frame 0, trigger state NULL).
//
// The sticker is a node of its head target (SetRootNode), an object of the render queue (its render
// order: zPosition plus -3000 for backgrounds or -2000, else -2000 plus addIndex) and a table the
// trigger tree takes as its target: make it with std::make_shared.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "maths/maths.h"
#include "render/nodes/camera_node.h"
#include "render/queue/queue_object.h"
#include "render/textures/async_texture.h"
#include "runtime/runtime_fwd.h"
#include "sticker/agent/effect_element.h"
#include "sticker/behavior/trigger_element.h"
#include "sticker/quad/rect_node.h"
#include "sticker/sticker2d/frozen_placement.h"
#include "sticker/sticker2d/part_geometry.h"
#include "sticker/sticker2d/part_record.h"
#include "sticker/sticker2d/reader_clock.h"
#include "value/function.h"
#include "value/value.h"

namespace glimmora::sticker {

// What a manager hands each sticker's parse: the package folder, the part's name and the package
// version as a number ("3.0" gives 3).
struct StickerParameters {
  std::string folder;
  std::string name;
  double version = 1;
};

class sticker2drect : public rectnode, public TriggerElement, public render::QueueObject {
 public:
  // Works with the runtime given (its engine, files, detection and trigger tree).
  sticker2drect(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);
  ~sticker2drect() override;

  // The part record, the parameters and the package's compress_root; false (the probe's failure
  // logged) when a required key is missing, the anchor has no template point, the blend mode has no
  // material, the part's folder leaves the package or holds no frames.
  virtual bool ParseConfig(const value::Value& config, const StickerParameters& para,
                           const value::Value& compress_root);
  virtual void SetShow(bool isshow);
  virtual void Update(double timespan, const HeadState& head);
  void SetRootNode(render::VirtualNode& node) { node.AttachNode(*this); }
  std::optional<double> GetRenderOrder() const override;

  // The trigger tree's operations.
  void PauseInFirstFrame() override;
  void Play() override;
  void Pause() override;
  void PauseInLastFrame() override;
  void Hide() override;
  void SetVisible(bool vis) override;
  std::int64_t GetLoopCount() override { return reader_.GetLoopCount(); }
  void ResetLoopCount() override;
  std::int64_t GetLoopFrameCount() override { return curFrame; }
  void ResetLoopFrameCount() override { curFrame = 0; }
  TriggerReader* texturereader() override;

  // Back to the first frame and the trigger state NULL, with nothing frozen.
  void ReStart();
  // Whether this frame wants the full-portrait segmentation (background parts only ask).
  bool NeedBackGroundSplit() const;

  std::shared_ptr<render::CameraNode> maincamera;
  std::int64_t addIndex = 0;
  bool bParse = false;
  std::int64_t curFrame = 0;  // updates since the last reset
  bool texturesplit = false;
  sticker2d::FrameSize texSize;
  // The per-frame inputs of the last update (the action list copied: absent when none came).
  HeadState head;
  std::optional<ActionList> actionRecord;

  const std::optional<sticker2d::PartRecord>& part() const { return part_; }
  const sticker2d::PartGeometry& geometry() const { return geometry_; }
  const render::AsyncTexture& reader() const { return reader_; }
  maths::vector2 posOffset() const { return posOffset_; }

 protected:
  virtual bool IsVersion3() const { return false; }
  virtual const char* ProbeFailureText() const { return "sticker 2d: file count failed"; }
  virtual double FrameRate() const { return 30; }
  virtual std::int64_t RenderOffset() const;

  // Advances the reader by t, binds its frame, then places the quad; the frame index it reported.
  std::optional<std::int64_t> DrawStep(double t);
  // The background mask, the resolution check and the placement by position type, for a draw whose
  // frame index is `frame` (nothing when the reader did not advance).
  void PlaceStep(double t, std::optional<std::int64_t> frame);
  // A hand-placed part's placement step: version 1 on the first action of its trigger code.
  virtual void PlaceHand();
  // The placement of a hand-placed part on the first action of `actions` whose code is `code`.
  void ProcessHand(const detection_sources::ActionList* actions, std::int64_t code);
  void HideAndRestart();
  void BindTransparent();
  void SetSlot(std::string_view slot, const value::Value& value);
  void ShowQuad(bool show) { rectnode::SetShow(show); }
  bool IsHandPlaced() const { return handPlaced_; }

  render::AsyncTexture reader_;
  sticker2d::ReaderClock clock_;

 private:
  class ReaderAdapter;

  bool TakeRecord(const value::Value& config, const StickerParameters& para);
  bool LoadFrames(const std::string& partFolder, const StickerParameters& para,
                  const std::optional<sticker2d::CompressRoot>& compress);
  void BuildQuad(std::string_view material);
  void FinishParse();
  void BindFrame(const render::AsyncTexture::Frame& frame);
  void BindBackgroundMask();
  void ProcessViewChange();
  void PlaceOnHead(std::optional<std::int64_t> frame);
  maths::Matrix44 HeadMvp();
  void PinToNose(const maths::Matrix44& mvp);
  void RegisterSegmentationJudge();

  runtime::Runtime& runtime_;  // the one it was made in: its engine, files, detection and trigger tree
  std::optional<sticker2d::PartRecord> part_;
  sticker2d::PartGeometry geometry_;
  bool handPlaced_ = false;
  bool selfPlaying_ = false;
  std::unique_ptr<ReaderAdapter> readerAdapter_;
  sticker2d::FrozenAtFirstFrame<maths::Matrix44> frozenMvp_;
  sticker2d::FrozenPerLoop<sticker2d::Corners> frozenHand_;
  maths::vector2 posOffset_{0.0f, 0.0f};
  maths::vector2 resolution_{0.0f, 0.0f};  // the screen the background corners were made for
  tamrixcore::TexturePtr bgConstAlphaTex;
  value::FunctionPtr segJudge_;  // held here: the registry holds judges weakly
};

}  // namespace glimmora::sticker
