/*
 * Adapts three scene managers of the runtime to the feature interface, so that the frame loop and
 * the load chain can drive them like other modules. Each adapter fetches its manager and gives it
 * a garbage collector callback when constructed, then passes the layer and resource type on in
 * Initialize. After that the calls are mostly plain forwarding; the places where an adapter
 * answers by itself are the ones to watch.
 */
#include "camera/features/layer_scene_features.h"

#include "feature/capabilities.h"
#include "feature/operations.h"
#include "feature/script_garbage.h"
#include "runtime/runtime.h"
#include "scenefx/background_manager.h"
#include "scenefx/editor_makeup_manager.h"
#include "scenefx/editor_stylish_manager.h"

namespace glimmora::camera {
namespace {

// The callback holds the runtime by reference and looks ScriptGarbage up only when it runs, so the
// runtime must still exist whenever a manager calls it.
std::function<void()> CollectorOf(runtime::Runtime& runtime) {
  return [&runtime] { runtime.Get<feature::ScriptGarbage>().Collect(); };
}

// Loads through DocumentOperations, which hands over the config as a value next to its path. The
// LoadConfig that takes only a path is not overridden here.
class BackgroundFeature : public feature::FeatureModule, public feature::DocumentOperations {
 public:
  explicit BackgroundFeature(runtime::Runtime& runtime)
      : feature::FeatureModule("backgroundmanager"), manager_(runtime.Get<scenefx::BackgroundManager>()) {
    manager_.SetGarbageCollector(CollectorOf(runtime));
  }

  void Initialize(const feature::FeatureSetup& setup) override {
    // The manager takes the resource type as an int, and an enum class does not convert without
    // the cast.
    manager_.Initialize(setup.layer, static_cast<int>(setup.resourceType));
  }
  bool LoadConfig(const std::string& path, const value::Value& document) override {
    return manager_.LoadConfig(path, document);
  }
  void Update(double timespan) override { manager_.Update(timespan); }
  bool ReleaseResource() override { return manager_.ReleaseResource(); }

 private:
  scenefx::BackgroundManager& manager_;
};

// Also offers showing and recording, which callers reach as capabilities beside the basic module
// calls.
class EditorStylishFeature : public feature::FeatureModule,
                             public feature::Showing,
                             public feature::RecordingAware {
 public:
  explicit EditorStylishFeature(runtime::Runtime& runtime)
      : feature::FeatureModule("EditorStyishManager"), manager_(runtime.Get<scenefx::EditorStyishManager>()) {
    manager_.SetGarbageCollector(CollectorOf(runtime));
  }

  void Initialize(const feature::FeatureSetup& setup) override {
    manager_.Initialize(setup.layer, static_cast<int>(setup.resourceType));
  }
  bool LoadConfig(const std::string& configPath) override { return manager_.LoadConfig(configPath); }
  void Update(double timespan) override { manager_.Update(timespan); }
  // Answers true whatever the manager did, so a release here cannot report failure to the caller.
  bool ReleaseResource() override {
    manager_.ReleaseResource();
    return true;
  }
  void SetShow(bool show) override { manager_.SetShow(show); }
  void OnRecordStart() override { manager_.OnRecordStart(); }
  // Required by the interface, but only the start of a recording is passed on to this manager.
  void OnRecordStop() override {}

 private:
  scenefx::EditorStyishManager& manager_;
};

// Two sets of overloads share names here. LoadConfig and ReleaseResource as the package chain
// calls them answer true and leave the manager alone; those taking a makeupType do the real work.
// Merging them would let a package change drop the user's makeup.
class EditorMakeupFeature : public feature::FeatureModule, public feature::EditorMakeupOperations {
 public:
  explicit EditorMakeupFeature(runtime::Runtime& runtime)
      : feature::FeatureModule("editormakeupmanager"), manager_(runtime.Get<scenefx::EditorMakeupManager>()) {
    manager_.SetGarbageCollector(CollectorOf(runtime));
  }

  void Initialize(const feature::FeatureSetup& setup) override {
    manager_.Initialize(setup.layer, static_cast<int>(setup.resourceType));
  }
  // Makeup is set by its own entries and outlives the packages.
  bool LoadConfig(const std::string&) override { return true; }
  void Update(double timespan) override { manager_.Update(timespan); }
  bool ReleaseResource() override { return true; }

  void LoadConfig(const std::string& path, const value::Value& makeupType,
                  const value::Value& document) override {
    manager_.LoadConfig(path, makeupType, document);
  }
  bool ReleaseResource(const value::Value& makeupType) override {
    return manager_.ReleaseResource(makeupType);
  }
  bool IsExistMakeup() const override { return manager_.IsExistMakeup(); }
  bool SetMakeupStrength(double strength, const value::Value& makeupType) override {
    return manager_.SetMakeupStrength(strength, makeupType);
  }
  // Keeps "no strength" apart from a strength of zero: 0.5 comes back as the number 0.5, 0 as the
  // number 0, and a missing strength as an empty value.
  value::Value GetMakeupStrengthByType(const value::Value& makeupType) const override {
    const std::optional<double> strength = manager_.GetMakeupStrengthByType(makeupType);
    return strength ? value::Num(*strength) : value::Value();
  }

 private:
  scenefx::EditorMakeupManager& manager_;
};

}  // namespace

// The feature keeps a reference to a manager obtained from this runtime, so it must not be used
// after the runtime is gone.
std::unique_ptr<feature::FeatureModule> MakeBackgroundFeature(runtime::Runtime& runtime) {
  return std::make_unique<BackgroundFeature>(runtime);
}

std::unique_ptr<feature::FeatureModule> MakeEditorStylishFeature(runtime::Runtime& runtime) {
  return std::make_unique<EditorStylishFeature>(runtime);
}

std::unique_ptr<feature::FeatureModule> MakeEditorMakeupFeature(runtime::Runtime& runtime) {
  return std::make_unique<EditorMakeupFeature>(runtime);
}

}  // namespace glimmora::camera
