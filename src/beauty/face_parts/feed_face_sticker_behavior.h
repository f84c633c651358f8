#pragma once
// FeedFaceStickerBehavior: draws a segmented face part again as a sticker. It sits on a node with a
// GPU face-part segmentation and, every update, sets the segmentation's face, feathering and contour,
// then hands the part's mask and rectangle, its placement, blend mode, opacity, look-up-table image
// and flips to the render of its "sticker" node (parameters _MainTex ... _VerticalFlip, see
// feed_face_sticker_behavior.cpp), gives that render its render order and puts the sticker on the
// behaviour node's layer (ApplyLayerRule). Anything missing ends the update silently; what came before
// it stays done.
//
// Members, stored and shown in this order: "sticker" (a node, hidden), "Render Order", "FaceID"
// (shows "0", "1", "2", stores 1, 2, 3), "horizontal" and "vertical" (image buttons), "BlendMode"
// (the 27 names of GetBlendModes), "Opacity", "Expand/Shrink", "Feathering" (reals 0 to 1),
// "Auto Z", "Tracking3D" (check boxes) and "UV2D" (a pair, hidden).
//
// Size: when the root carries a head tracker, a part of face FaceID is drawn at the size of the
// tracked head (the head's face size over FaceID's, when both are known); when the root carries
// none, the part is drawn half the detection width wide and anchored at the node (Tracking3D forced
// on for good).
#include <cstdint>

#include "core/behavior/described_behavior.h"
#include "maths/maths.h"
#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::beauty {

inline constexpr const char* kFeedFaceStickerBehaviorPath =
    "comm:script/behavior/feed_face_sticker_behavior.lua";

// Registered as "FeedFaceStickerBehavior" (base OrvelBehavior).
class FeedFaceStickerBehavior : public core::DescribedBehavior<FeedFaceStickerBehavior> {
 public:
  explicit FeedFaceStickerBehavior(runtime::Runtime& runtime);  // the runtime its class is described in

  // The sticker node (the member "sticker" holds it as its field).
  tamrixcore::NodePtr GetRender() const;
  void SetRender(const tamrixcore::NodePtr& sticker);
  double GetOpacity() const { return Opacity; }
  void SetOpacity(double opacity) { Opacity = opacity; }
  std::int64_t GetRenderOrder() const { return RenderOrder; }
  void SetRenderOrder(std::int64_t order) { RenderOrder = order; }
  std::int64_t GetFaceID() const { return FaceID; }
  void SetFaceID(std::int64_t face) { FaceID = face; }
  bool GetHFlip() const { return Hflip; }
  void SetHFlip(bool flip) { Hflip = flip; }
  bool GetVFlip() const { return Vflip; }
  void SetVFlip(bool flip) { Vflip = flip; }
  std::int64_t GetBlendMode() const { return BlendMode; }
  // Stores the mode and loads its row's look-up-table image; an image that does not load keeps the
  // previous one.
  void SetBlendMode(std::int64_t mode);
  double GetFeathering() const { return feathering; }
  void SetFeathering(double value) { feathering = value; }
  double GetMaskContourVal() const { return MaskContourVal; }
  void SetMaskContourVal(double value) { MaskContourVal = value; }
  bool GetAutoZ() const { return AutoZ; }
  void SetAutoZ(bool value) { AutoZ = value; }
  // UV2D as a list of one pair {{u, v}}; the setter takes that, a pair {u, v} or a vector2.
  value::Value GetUV2D() const;
  void SetUV2D(const value::Value& uv);
  bool GetTracking3D() const { return Tracking3D; }
  void SetTracking3D(bool value) { Tracking3D = value; }
  // The 27 display names of the blend modes, in table order (from 1).
  value::Value GetBlendModes() const;
  // A texture of the image at the path resolved by the files (static, clamped, linear, keeping its
  // source), or null when the image does not load.
  static tamrixcore::TexturePtr LoadTexture(const corelib::IFileSystem& files, std::string_view path);

  std::int64_t RenderOrder = 0;
  std::int64_t FaceID = 1;
  bool Hflip = false;
  bool Vflip = false;
  std::int64_t BlendMode = 0;
  double Opacity = 1.0;
  double MaskContourVal = 0.0;
  double feathering = 0.0;
  bool AutoZ = true;
  bool Tracking3D = true;
  maths::vector2 UV2D{0.5f, 0.5f};
  std::int64_t HeadID = 0;
  bool isFixedSize = false;
  tamrixcore::TexturePtr lutMapTex;

 protected:
  void _OnUpdate(double frameTime) override;

 private:
  runtime::Runtime& runtime_;  // the one it was made in: its detection input and files
};

// Describes the script class of FeedFaceStickerBehavior in the runtime's class table (when its library
// installs).
void DescribeFeedFaceStickerBehaviorClass(runtime::Runtime& runtime, value::ClassTable& classes);

// Makes the behaviour file yield the class.
void RegisterFeedFaceStickerBehaviorFile(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::beauty
