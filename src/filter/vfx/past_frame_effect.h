#pragma once
// PastFrameEffect: the built-in video effects that rebuild a layer's picture from many past frames
// ("displacemain", "dustmain", "interlacemain"). Each keeps the layer's recent input as tiles of a
// HistoricalFrameSplice and draws the layer's output with one full-screen post effect on the layer's
// camera, whose material reads the atlases and the parameters the effect writes into it (units in
// docs/formats.md, "Past-frame atlas effects").
//
// Set-up stops early, leaving the effect inert (nothing on the camera, Update and Exit do nothing),
// when the layer has no camera, when the post effect cannot be made, when the atlas needs more than
// four textures, and (logged) when dust has no `texture` or interlace no `history_frame_size`. The
// post effect is off for the atlas's three waiting updates and on from the fourth; a frame in which
// the layer has no input changes nothing.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "filter/vfx/historical_frame_splice.h"
#include "platform/corelib/file_system_fwd.h"
#include "render/nodes/post_effect.h"
#include "value/value.h"

namespace glimmora::filter {

// What tells the three effects apart besides their configuration.
struct PastFrameLook {
  int frames;          // tiles kept
  int sequenceOffset;  // of the atlas against the layer's camera
  std::string_view script;
  std::string_view material;
  bool placeholder;  // the four atlas parameters start as the empty placeholder texture
};

// The services an effect works with; the render queue and the file service outlive it.
struct PastFrameServices {
  render::RenderQueue& queue;
  corelib::IFileSystem& files;
};

class PastFrameEffect {
 public:
  static constexpr int kMaxAtlases = 4;
  static constexpr float kFrameWidth = 180.0f;
  static constexpr float kFrameHeight = 320.0f;

  PastFrameEffect(PastFrameServices services, PastFrameLook look) : services_(services), look_(look) {}
  virtual ~PastFrameEffect() = default;
  PastFrameEffect(const PastFrameEffect&) = delete;
  PastFrameEffect& operator=(const PastFrameEffect&) = delete;

  // Set-up over the layer's camera; true also when the effect stays inert.
  bool Initialize(const std::string& layer, const value::Value& config);
  void Update();
  // Deletes the post effect from the camera and clears the atlas; after an early stop only what exists.
  void Exit();
  // Switches the post effect until the next Update sets it again from the atlas.
  void SetShow(bool show);

  bool Inert() const { return !splice_ || !effect_; }
  const HistoricalFrameSplice* Splice() const { return splice_.get(); }
  const render::PostEffect* Effect() const { return effect_.get(); }
  // The resolved path of the effect's material, which its parameters are written into.
  const std::string& MaterialPath() const { return materialPath_; }

 protected:
  // Builds the effect's own texture (or decides it cannot); false leaves the effect inert.
  virtual bool PrepareExtra(const value::TablePtr& config) = 0;
  // Registers and sets the parameters of the effect's configuration and its own texture.
  virtual void SetOwnParameters(const value::TablePtr& config) = 0;
  // Per frame after the atlas has advanced (interlace's sawtooth).
  virtual void AfterUpdate() {}
  virtual void Release() {}

  void Register(const std::string& name);
  void Set(std::string_view name, const value::Value& value);
  void SetNumber(std::string_view name, double number);
  render::RenderQueue& Queue() const { return services_.queue; }
  corelib::IFileSystem& Files() const { return services_.files; }
  const std::string& Layer() const { return layer_; }

 private:
  bool MakePostEffect();
  void DropPostEffect();
  void RegisterCommon();

  PastFrameServices services_;
  PastFrameLook look_;
  std::string layer_;
  std::string materialPath_;
  std::unique_ptr<HistoricalFrameSplice> splice_;
  std::shared_ptr<render::PostEffect> effect_;
  tamrixcore::TexturePtr placeholder_;
};

// A real number of the config, or the default when absent or not a number.
double ConfigNumber(const value::TablePtr& config, std::string_view key, double fallback);
// The 4 x 1 transparent placeholder: RGBA8, clamped to the edge, linear filters.
tamrixcore::TexturePtr MakePlaceholderTexture();

}  // namespace glimmora::filter
