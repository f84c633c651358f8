#pragma once
// FeatureModule: what the camera entry asks of every feature it drives (sticker system, mini-game
// host, beauty, filters, templates, scene-bundle managers...): Initialize once at start-up with the
// feature's set-up, LoadConfig with a package's config.json, Update once per frame, ReleaseResource
// when the package goes. The few calls some features answer and the others do not are capabilities of
// their own (capabilities.h, operations.h), which a module implements beside this interface and the
// entry finds with Capability<T>.
//
// The defaults are the answers of a feature that is not here: a package holding none of its keys
// loads (true), updates and releases do nothing.
#include <memory>
#include <string>

#include "render/render_fwd.h"

namespace glimmora::feature {

// Resource types the entry passes to the scene-bundle managers.
enum class ResourceType : int { None = 0, Makeup = 2, Sticker = 3, Background = 5 };

struct FeatureSetup {
  std::shared_ptr<render::CameraNode> camera;  // the main camera, for modules set up with it
  std::string layer;                           // the render-queue layer the module draws in
  ResourceType resourceType = ResourceType::None;
};

class FeatureModule {
 public:
  explicit FeatureModule(std::string name) : name_(std::move(name)) {}
  virtual ~FeatureModule() = default;
  FeatureModule(const FeatureModule&) = delete;
  FeatureModule& operator=(const FeatureModule&) = delete;

  const std::string& Name() const { return name_; }

  virtual void Initialize(const FeatureSetup& setup) { (void)setup; }
  // True when the package's keys for this feature loaded (or it holds none).
  virtual bool LoadConfig(const std::string& configPath) {
    (void)configPath;
    return true;
  }
  virtual void Update(double timespan) { (void)timespan; }
  virtual bool ReleaseResource() { return true; }

 private:
  std::string name_;
};

// The capability T of a module, or null when the module has none.
template <class T>
T* Capability(FeatureModule& module) {
  return dynamic_cast<T*>(&module);
}

}  // namespace glimmora::feature
