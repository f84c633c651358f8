#pragma once
// Avatar scenes written by the tests: a camera node "camera" and a node "avatar" whose script
// component holds a recording avatar manager (its script path holding "vtuberManager_behavior") and a
// recording photo manager ("vtuberPhotoMgr_behavior"), stored by the bundle writer beside a
// scene.json naming the bundle; and the entry main_vtuber made as a host makes it.
//
// The managers write each call they get into the runtime's journal ("LoadConfig", "SwitchViewConfig
// Prepare 0", "RotateAvatar 3", ...); the avatar manager's view controller and face manager are
// tables of recording operations, present unless the manager is told otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/behavior/orvel_behavior.h"
#include "pages/vtuber/main_vtuber.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::pages::vtuber::testing {

inline constexpr const char* kManagerPath = "scrs:behavior/vtuber_behavior/vtuberManager_behavior";
inline constexpr const char* kPhotoPath = "scrs:behavior/vtuber_behavior/vtuberPhotoMgr_behavior";

std::vector<std::string>& Journal();
// The journal's lines that begin with `start`.
std::vector<std::string> JournalOf(const std::string& start);

class FakeManager : public core::OrvelBehavior {
 public:
  static const value::ClassPtr& Class();

  value::Value config;                             // the last LoadConfig's
  value::TablePtr weights = value::Table::Make();  // what GetBlendShapeWeights answers
  value::Value loadAnswer = value::Value::boolean(true);
  bool withController = true;
  bool withFace = true;
  int updates = 0;
  value::TablePtr controller;
  value::TablePtr face;

 protected:
  // Makes the node "camera" of its scene the scene's main camera, as the avatar scene's manager does.
  void _OnAwake() override;
  void _OnUpdate(double) override { ++updates; }
  void _OnAfterRender() override;
};

class FakePhoto : public core::OrvelBehavior {
 public:
  static const value::ClassPtr& Class();
  value::Value lastConfig;
};

struct SceneParts {
  bool manager = true;
  bool photo = true;
  // A second manager on a later node "later" (the later match wins).
  bool secondManager = false;
  // The manager on the root node itself (which the switch does not look at) rather than on "avatar".
  bool managerOnRoot = false;
};

class VtuberTest : public ::testing::Test {
 protected:
  VtuberTest();
  ~VtuberTest() override;

  // Writes an avatar scene into dir/<folder>/ (scene.json and scene.bundle); answers the folder.
  std::string WriteScene(const std::string& folder, SceneParts parts = {});
  // The entry, made as the host makes it (its agent the entry's object), initialised when asked.
  main_vtuber& Entry(bool initialize = true);
  // The loaded avatar manager, or null.
  std::shared_ptr<FakeManager> Manager() const;
  // The name of the node holding the loaded avatar manager.
  std::string ManagerNode() const;
  value::Values Call(const std::string& name, const value::Values& args = {});

  runtime::Runtime& rt = runtime::Current();
  tamrixcore::Engine& engine = rt.Get<tamrixcore::Engine>();
  glimmora::testing::TempDir dir;
  corelib::LogCapture log;
  double now = 100.0;
  std::unique_ptr<main_vtuber> entry;
};

}  // namespace glimmora::pages::vtuber::testing
