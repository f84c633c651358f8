#pragma once
// Each engine test starts from an engine without scenes and ends by resetting it.
#include <gtest/gtest.h>

#include "platform/tamrixcore/engine.h"

namespace glimmora::tamrixcore {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Instance().Reset(); }
  void TearDown() override { Engine::Instance().Reset(); }

  Engine& engine = Engine::Instance();
  SceneManager& scenes = engine.GetSceneManager();
};

}  // namespace glimmora::tamrixcore
