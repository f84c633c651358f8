#pragma once
// Shared set-up of the loading tests: the engine stand-in reset, the loading installed, the writer's
// view of engine trees filled in as the engine layer fills it, and a fresh bundle folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "bundle_loading/bundle_loader.h"
#include "bundle_loading/loading_names.h"
#include "core/bundle/bundle_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::bundle_loading::test {

class Loading : public ::testing::Test {
 protected:
  void SetUp() override;

  tamrixcore::ScenePtr NewScene(const std::string& name = "made") {
    return runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene(name);
  }
  // Writes the object as a binary bundle to a file of that name and answers its path.
  std::string WriteFile(const Value& root, const std::string& name,
                        SerializeMode mode = SerializeMode::Scene);
  std::string WriteBytes(const std::string& bytes, const std::string& name);

  BundleSystem& system = runtime::Current().Get<BundleSystem>();
  BundleLoader& loader = runtime::Current().Get<BundleLoader>();
  testing::TempDir dir;
  int pauses = 0;
};

// The node of that name among the children of parent, or null.
tamrixcore::NodePtr Child(const tamrixcore::NodePtr& parent, const std::string& name);
std::size_t SceneCount();
// A table holding these entries.
TablePtr Record(std::initializer_list<std::pair<Value, Value>> entries);

}  // namespace glimmora::bundle_loading::test
