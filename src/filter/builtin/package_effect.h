#pragma once
// PackageEffect: the one post effect a built-in filter main script puts on its camera. It loads the
// package's post-effect script from the package's resource folder and registers the script's
// parameters against the package's material there, so each parameter is a setter of that name
// writing into the material the post-effect script draws with.
//
//   PackageEffect effect;
//   effect.Create(camera, files, "docs:filter/ripple/filter/resource", "ripple", "ripple.material",
//                 {"UNIFORM_TIME", ...});
//   effect.SetNumber("UNIFORM_TIME", 0.0); ... effect.Delete();
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/corelib/file_system_fwd.h"
#include "render/render_fwd.h"
#include "value/value.h"

namespace glimmora::filter {

class PackageEffect {
 public:
  // False (logged) when there is no camera or the effect cannot be made; nothing is left behind.
  bool Create(const std::shared_ptr<render::CameraNode>& camera, const corelib::IFileSystem& files,
              std::string_view resourceFolder, std::string_view script, std::string_view material,
              std::initializer_list<const char*> parameters);
  bool Made() const { return effect_ != nullptr; }
  // Writes a registered parameter; nothing once deleted.
  void Set(std::string_view name, const value::Value& value);
  void SetNumber(std::string_view name, double number);
  void Enable();
  void Disable();
  bool Enabled() const;
  // Disables the effect, deletes it from its camera and drops it.
  void Delete();
  render::PostEffect* Get() const { return effect_.get(); }
  const std::string& MaterialPath() const { return materialPath_; }

 private:
  std::weak_ptr<render::CameraNode> camera_;
  std::shared_ptr<render::PostEffect> effect_;
  std::string materialPath_;
};

}  // namespace glimmora::filter
