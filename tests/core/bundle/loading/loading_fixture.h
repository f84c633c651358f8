#pragma once
// Shared set-up of the loading tests: the engine stand-in reset, the loading installed, the writer's
// view of engine trees filled in as the engine layer fills it, and a fresh bundle folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/bundle/bundle_system.h"
#include "core/bundle/loading/bundle_loader.h"
#include "core/value/table.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "testing/temp_dir.h"

namespace glimmora::core::bundle::test {

class Loading : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  tamrixcore::ScenePtr NewScene(const std::string& name = "made") {
    return tamrixcore::Engine::Instance().GetSceneManager().CreateScene(name);
  }
  // Writes the object as a binary bundle to a file of that name and answers its path.
  std::string WriteFile(const Value& root, const std::string& name,
                        SerializeMode mode = SerializeMode::Scene);
  std::string WriteBytes(const std::string& bytes, const std::string& name);

  BundleSystem& system = BundleSystem::Instance();
  BundleLoader& loader = BundleLoader::Instance();
  testing::TempDir dir;
  int pauses = 0;

 private:
  SceneTreeAccess saved_;
};

// The node of that name among the children of parent, or null.
tamrixcore::NodePtr Child(const tamrixcore::NodePtr& parent, const std::string& name);
std::size_t SceneCount();
// A table holding these entries.
TablePtr Record(std::initializer_list<std::pair<Value, Value>> entries);

}  // namespace glimmora::core::bundle::test
