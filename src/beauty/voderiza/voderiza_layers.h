#pragma once
// The three lipstick layers (voderiza_layer.h), each with its members (in this order) and its
// parameters on the first material (scalars as one-component vectors):
//
//   Voderiza_ShadingLayer    FaceDetection, Opacity, ShaderStyle ("Lut" 1, "Mask" 2; 1), BlendFirst
//                            ("Origin" 1, "Multiply" 2, "ColorBurn" 3; 1). Every frame _ShaderStyle,
//                            _BlendFirst, _Alpha = Opacity; once, _MainTex = a texture of the camera
//                            frame (DEVICE_CAPTURE). Builds on its first update.
//   Voderiza_SelfHLLayer     FaceDetection, Opacity, BlendSecond ("SoftLight" 1, "Origin" 2; 1). Every
//                            frame _BlendSecond, _Alpha. Builds on its first update.
//   Voderiza_ComputeHLLayer  FaceDetection, Opacity. Every frame _Alpha; once, _HighTex = the colour of
//                            a new render target described by kHighlightTargetPath (the scene's
//                            highlight target; without a project folder kHighlightTargetInPackage
//                            in the folder the layer was read from (ress: then); a file that cannot be read
//                            is logged and leaves _HighTex unset). Builds in _OnStart, so again after every
//                            new awake, with a new target. The layer's highlight camera draws the highlight
//                            quad into the target (voderiza_highlight_pass.h); it goes with the layer.
#include <cstdint>
#include <string>

#include "beauty/voderiza/voderiza_layer.h"
#include "core/behavior/described_behavior.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "value/class_table_fwd.h"

namespace glimmora::beauty {

inline constexpr const char* kVoderizaShadingLayerPath =
    "comm:script/behavior/voderiza_layer/voderiza_shadinglayer.lua";
inline constexpr const char* kVoderizaSelfHLLayerPath =
    "comm:script/behavior/voderiza_layer/voderiza_selfhllayer.lua";
inline constexpr const char* kVoderizaComputeHLLayerPath =
    "comm:script/behavior/voderiza_layer/voderiza_computehllayer.lua";
inline constexpr const char* kHighlightTargetPath = "proj:assets/VodEriza/FBOs/highlight.fbo";
// Where a package played outside the editor (no project folder) keeps it, in its own folder.
inline constexpr const char* kHighlightTargetInPackage = "assets/VodEriza/FBOs/highlight.fbo";

class VoderizaShadingLayer : public core::DescribedBehavior<VoderizaShadingLayer, VoderizaLayer> {
 public:
  explicit VoderizaShadingLayer(runtime::Runtime& runtime);  // the runtime its class is described in
  bool UpdateParameters() override;
  tamrixcore::TexturePtr CameraTexture() const { return capture_; }

 protected:
  void SetOnceTextures(const tamrixcore::RenderPtr& render) override;

 private:
  tamrixcore::TexturePtr capture_;
};

// Describes the script class of VoderizaShadingLayer in the runtime's class table (when its library
// installs).
void DescribeVoderizaShadingLayerClass(runtime::Runtime& runtime, value::ClassTable& classes);

class VoderizaSelfHLLayer : public core::DescribedBehavior<VoderizaSelfHLLayer, VoderizaLayer> {
 public:
  explicit VoderizaSelfHLLayer(runtime::Runtime& runtime);  // the runtime its class is described in
  bool UpdateParameters() override;
};

// Describes the script class of VoderizaSelfHLLayer in the runtime's class table (when its library installs).
void DescribeVoderizaSelfHLLayerClass(runtime::Runtime& runtime, value::ClassTable& classes);

class VoderizaComputeHLLayer : public core::DescribedBehavior<VoderizaComputeHLLayer, VoderizaLayer> {
 public:
  explicit VoderizaComputeHLLayer(runtime::Runtime& runtime);  // the runtime its class is described in
  bool UpdateParameters() override;
  tamrixcore::RenderTargetPtr HighlightTarget() const { return target_; }
  // The scene's highlight camera the layer made (voderiza_highlight_pass.h), or null.
  tamrixcore::NodePtr HighlightCamera() const { return camera_; }

 protected:
  bool BuildsOnStart() const override { return true; }
  void SetOnceTextures(const tamrixcore::RenderPtr& render) override;
  void _OnDestroy() override;

 private:
  std::string packageFolder_;  // the resource folder while the bundle was read, with a trailing "/"
  tamrixcore::RenderTargetPtr target_;
  tamrixcore::NodePtr camera_;
};

// Describes the script class of VoderizaComputeHLLayer in the runtime's class table (when its library
// installs).
void DescribeVoderizaComputeHLLayerClass(runtime::Runtime& runtime, value::ClassTable& classes);

// Registers the three layers' behaviour files.
void RegisterVoderizaLayerFiles(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::beauty
