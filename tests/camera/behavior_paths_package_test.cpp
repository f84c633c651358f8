// Built-in behaviours found by every path an editor scene names them by: a scene bundle whose nodes
// carry the sparkle, contour and face-lift behaviours under the feature scripts' and the common
// scripts' behaviour folders, with and without the script extension, gets each behaviour's class.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "blueprint_package.h"
#include "core/behavior/behavior_loader.h"
#include "entry_fixture.h"
#include "facelift/facelift_behavior.h"
#include "filter/contour/contour_behaviors.h"
#include "filter/sparkle/bling_behavior.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "scene_package.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;

// One row of the test: a script name to put into each path pattern, and a check that tells whether
// a loaded instance has the expected C++ class.
struct Behaviour {
  const char* name;  // the script's name in the behaviour folders
  std::function<bool(const value::TablePtr&)> isOfClass;
};

template <class T>
bool Is(const value::TablePtr& instance) {
  // A null or an instance of another class gives a null cast, hence false; a derived class also
  // passes.
  return std::dynamic_pointer_cast<T>(instance) != nullptr;
}

const Behaviour kBehaviours[] = {{"bling_behavior", Is<filter::BlingBehavior>},
                                 {"contour_behavior", Is<filter::ContourBehaviors>},
                                 {"facelift_behavior", Is<facelift::FaceliftBehavior>}};

// The loops below count to 4, the length of this list, so a spelling added here is not tested
// until they change. The index also goes into the node's name.
const char* const kSpellings[] = {"scrs:behavior/%s", "scrs:behavior/%s.lua", "comm:script/behavior/%s",
                                  "comm:script/behavior/%s.lua"};

std::string Spelled(const char* pattern, const char* name) {
  std::string path = pattern;
  // Plain text replacement, not a printf: "comm:script/behavior/%s" and "bling_behavior" give
  // "comm:script/behavior/bling_behavior". The pattern must hold "%s", as replace throws when find
  // answers npos.
  path.replace(path.find("%s"), 2, name);
  return path;
}

// Gives each pair its own name, such as "contour_behavior 2", by which the check finds the node
// again after the load.
std::string NodeName(const Behaviour& behaviour, int spelling) {
  return std::string(behaviour.name) + " " + std::to_string(spelling);
}

class BehaviorPathsPackage : public EntryTest {
 protected:
  testing::TempDir dir;
};

TEST_F(BehaviorPathsPackage, ASceneNamingABehaviourByAnyOfItsPathsGetsItsClass) {
  const std::string config =
      scene_testing::WriteScenePackageWith(dir / "package", [](const scene_testing::SceneParts& parts) {
        for (const Behaviour& behaviour : kBehaviours)
          for (int i = 0; i < 4; ++i) {
            tamrixcore::NodePtr node = parts.scene->CreateNode(tamrixcore::CT_NODE);
            node->SetName(NodeName(behaviour, i));
            node->CreateComponent(tamrixcore::CT_TRANSFORM);
            node->CreateComponent(tamrixcore::CT_CAMERA);  // what the sparkle and contour hosts carry
            const std::string path = Spelled(kSpellings[i], behaviour.name);
            value::TablePtr instance = core::LoadBehavior(path);
            ASSERT_TRUE(instance) << path;
            // The instance is filed under the spelling it was loaded by, and the check after the
            // load looks it up by that same text, so a path changed on the way would be noticed.
            std::static_pointer_cast<tamrixcore::ScriptComponent>(
                node->CreateComponent(tamrixcore::CT_SCRIPT))
                ->InsertInstance(value::Value(instance), path);
          }
      });
  CameraEntry& main = Make();
  ASSERT_TRUE(main.Initialize());
  ASSERT_TRUE(main.GlimmoraLoadResource(config));
  // One frame passes before the log and the instances are checked, so a load error logged during
  // the first update is caught as well.
  main.SyncUpdate();
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "error to load script"));
  for (const Behaviour& behaviour : kBehaviours)
    for (int i = 0; i < 4; ++i) {
      const std::string path = Spelled(kSpellings[i], behaviour.name);
      SCOPED_TRACE(path);
      const tamrixcore::NodePtr node = scene_testing::LoadedNode(NodeName(behaviour, i));
      ASSERT_TRUE(node);
      auto script = node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
      ASSERT_TRUE(script);
      EXPECT_TRUE(behaviour.isOfClass(script->Instances()->rawget(path).asTable()));
    }
  EXPECT_TRUE(main.GlimmoraUnloadResource());
}

}  // namespace
}  // namespace glimmora::camera
