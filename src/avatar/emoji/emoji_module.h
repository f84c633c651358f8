#pragma once
// emoji: the expression avatar's module, the feature of the camera entry's slot "emoji" (the entry
// knows it as `blendshape`, the package key it reads). A package whose config.json holds a
// `blendshape` block gets a 3D head (orvelemoji) over the first face that follows the face's pose
// and mirrors its mouth, eyes, gaze and tongue; `emoji3d` holds that head exactly while such a
// package is loaded, and the runtime's ExpressionAvatar mirrors it for the other features (makeup
// hides its own head targets while it holds one).
//
// Per frame: the frame's faces and the first posture, SetPosition; when positioned the record
// (GetEmojiData), the weight adjustment and the part updates, then the head shown, also in a frame
// without a record (the last expression stays); not positioned: hidden.
#include <memory>
#include <optional>
#include <string>

#include "avatar/emoji/orvelemoji.h"
#include "detection/detection_fwd.h"
#include "feature/feature_module.h"

namespace glimmora::avatar::emoji {

class emoji : public feature::FeatureModule {
 public:
  explicit emoji(runtime::Runtime& runtime);

  // The head, or none.
  std::shared_ptr<orvelemoji> emoji3d;

  // Nothing: the posture estimator is set up by the sticker system of the same entry.
  void Initialize(const feature::FeatureSetup& setup) override { (void)setup; }
  // True for a package without `blendshape`; else the package folder becomes the resource path and
  // the block is loaded. A path without a folder part or a file extension is refused (logged).
  bool LoadConfig(const std::string& path) override;
  // A new head from the block into emoji3d (the previous one released); false, emoji3d empty, when
  // the head's tracker does not start.
  bool LoadEmojiConfig(const value::Value& block);
  void Update(double def) override;
  // The expression without positioning: world scale 0.9, the record applied, shown.
  void UpdateExp(double def);
  std::optional<detection::Posture> GetPosition(const detection::CameraView* camera = nullptr);
  bool Positioning();
  std::optional<EmojiData> GetEmojiData();
  const std::shared_ptr<orvelemoji>& GetRootNode() const { return emoji3d; }
  bool ReleaseResource() override;

 private:
  void _UpdateExpression(double def);
  void Mirror();

  runtime::Runtime& runtime_;
};

// The package folder of a config path (the part before the last "/" that precedes a file name with
// an extension), or nothing.
std::optional<std::string> PackageFolderOf(const std::string& configPath);

}  // namespace glimmora::avatar::emoji
