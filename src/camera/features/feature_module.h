#pragma once
// FeatureModule: what the camera entry asks of every feature it drives (sticker system, mini-game
// host, filters, templates, scene-bundle managers...). Initialize once at start-up with the
// feature's set-up, LoadConfig with a package's config.json, Update once per frame, ReleaseResource
// when the package goes; the extras are the few calls some features answer and the others ignore.
//
// The defaults are the answers of a feature that is not here: a package holding none of its keys
// loads (true), updates and releases do nothing, queries answer their empty answer. A module that is
// not built yet is an AbsentFeature, which the frame loop and the load chain call in its place.
#include <memory>
#include <optional>
#include <string>

namespace glimmora::render {
class CameraNode;
}

namespace glimmora::camera {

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

  virtual void OnResizeView(float width, float height) {
    (void)width;
    (void)height;
  }
  virtual void OnRecordStart() {}
  virtual void OnRecordStop() {}
  virtual void SetShow(bool show) { (void)show; }
  // The mini-game's result text; "" without one.
  virtual std::string GetStickerResult() { return ""; }
  // Back to the first stage; no answer while nothing is loaded.
  virtual std::optional<bool> ResetStickerEffect() { return std::nullopt; }
  virtual bool ResetTimeline() { return true; }
  // Releases every scene bundle the module holds (the scene loader at exit).
  virtual void ReleaseAllResource() {}
  // Whether the module holds a scene loaded as a sticker (the scene loader's `loadSticker`).
  virtual bool HoldsStickerScene() const { return false; }

 private:
  std::string name_;
};

// A feature not built yet: answers as a feature does for a package without its keys. `loadAnswer`
// is that answer of LoadConfig (false for the scripted video effects, true for every other).
class AbsentFeature : public FeatureModule {
 public:
  AbsentFeature(std::string name, bool loadAnswer)
      : FeatureModule(std::move(name)), loadAnswer_(loadAnswer) {}
  bool LoadConfig(const std::string& configPath) override {
    (void)configPath;
    return loadAnswer_;
  }

 private:
  bool loadAnswer_;
};

}  // namespace glimmora::camera
