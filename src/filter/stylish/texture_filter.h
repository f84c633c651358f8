#pragma once
// The texture filter scripts the post-effect filter loader runs by name:
//
// StaticTexFilter (`statictexmain`) builds, on the camera of the loader's layer, a chain of the
// library's post effects from `config.posteffect`, a list of one-member objects {module name:
// parameters}; effect i (from 1) runs the script "comm:script/tamrixengine/posteffect/<module>" at
// queue i and starts hidden. A module name must be a plain name (no "/", "\\", ":" or ".."; others are
// logged and left out). Parameters are converted by value: a number as vector1, a list of 2 to 4
// numbers as vector2 .. vector4, an image file name (".png", ".jpeg", ".jpg") as its texture, a
// `BlendMode` name as its number; anything else is not set. SetShow shows or hides the chain;
// SetPostEffectStrength writes `strength`, a plain real, into every effect.
//
// DynamicTexFilter (`dynamictexmain`) builds the same chain and, with `animation_control`, plays
// image sequences into its texture parameters through a frame player on the camera's node, after
// `Delay` milliseconds counted from the first update.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/render_fwd.h"
#include "value/value.h"

namespace glimmora::filter {

struct TexFilterServices {
  render::RenderQueue& queue;
  corelib::IFileSystem& files;
};

// The number of a blend-mode name of the blend layer; absent for a name not in the table.
std::optional<int> BlendModeNumber(std::string_view name);

class StaticTexFilter {
 public:
  explicit StaticTexFilter(TexFilterServices services) : services_(services) {}
  virtual ~StaticTexFilter() = default;
  StaticTexFilter(const StaticTexFilter&) = delete;
  StaticTexFilter& operator=(const StaticTexFilter&) = delete;

  virtual void Initialize(const std::string& cameraLayer, const value::Value& config);
  virtual void Update(double def) { (void)def; }
  void SetShow(bool show);
  void SetPostEffectStrength(double strength);
  virtual void Exit();

  const std::shared_ptr<render::CameraNode>& Camera() const { return camera_; }
  const std::vector<std::shared_ptr<render::PostEffect>>& Chain() const { return chain_; }

 protected:
  // The parameter value as it is set; absent when it is not set.
  std::optional<value::Value> Convert(const std::string& name, const value::Value& given) const;

  TexFilterServices services_;
  std::shared_ptr<render::CameraNode> camera_;
  std::vector<std::shared_ptr<render::PostEffect>> chain_;
};

class DynamicTexFilter : public StaticTexFilter {
 public:
  using StaticTexFilter::StaticTexFilter;

  void Initialize(const std::string& cameraLayer, const value::Value& config) override;
  void Update(double def) override;
  void Exit() override;

  const std::map<std::string, std::size_t>& TextureMapping() const { return textures_; }
  const std::shared_ptr<tamrixcore::FrameAnimationComponent>& Player() const { return player_; }
  bool Played() const { return played_; }
  std::optional<double> Timer() const { return timer_; }

 private:
  void BuildTextureMapping();
  void SetUpPlayer(const value::TablePtr& control);

  std::map<std::string, std::size_t> textures_;
  double delay_ = 0;
  std::optional<double> timer_;
  bool played_ = false;
  std::shared_ptr<tamrixcore::FrameAnimationComponent> player_;
};

}  // namespace glimmora::filter
