#pragma once
// A feature module that writes every call it gets into a shared journal ("name:Call"), with
// answers a test sets, so that tests see the order in which the entry drives its features.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camera/camera_entry.h"
#include "feature/feature_modules.h"

namespace glimmora::camera::entry_testing {

using Journal = std::vector<std::string>;

class RecordingFeature : public feature::FeatureModule {
 public:
  RecordingFeature(std::string name, Journal& journal, bool loadAnswer = true)
      : feature::FeatureModule(std::move(name)), journal_(journal), loadAnswer_(loadAnswer) {}

  void Initialize(const feature::FeatureSetup&) override { Note("Initialize"); }
  bool LoadConfig(const std::string&) override {
    Note("LoadConfig");
    if (onLoad) onLoad();
    return loadAnswer_;
  }
  void Update(double timespan) override {
    Note("Update");
    lastTimespan = timespan;
    if (onUpdate) onUpdate();
  }
  bool ReleaseResource() override {
    Note("ReleaseResource");
    return true;
  }

  std::function<void()> onUpdate, onLoad;
  double lastTimespan = -1;

 private:
  void Note(const char* call) { journal_.push_back(Name() + ":" + call); }
  Journal& journal_;
  bool loadAnswer_;
};

// Installs a recording module in the slot and answers it.
inline RecordingFeature& InstallRecorder(CameraEntry& entry, const feature::ModuleSpec& feature,
                                         Journal& journal, bool loadAnswer = true) {
  auto module = std::make_unique<RecordingFeature>(std::string(feature.slot), journal, loadAnswer);
  RecordingFeature& ref = *module;
  entry.Features().Install(feature, std::move(module));
  return ref;
}

inline std::size_t CountOf(const Journal& journal, const std::string& line) {
  return static_cast<std::size_t>(std::count(journal.begin(), journal.end(), line));
}

}  // namespace glimmora::camera::entry_testing
