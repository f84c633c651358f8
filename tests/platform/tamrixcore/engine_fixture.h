#pragma once
// Each engine test starts from an engine without scenes and ends by resetting it.
#include <gtest/gtest.h>

#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {

class EngineTest : public ::testing::Test {
 protected:
  Engine& engine = runtime::Current().Get<Engine>();
  SceneManager& scenes = engine.GetSceneManager();
};

}  // namespace glimmora::tamrixcore
