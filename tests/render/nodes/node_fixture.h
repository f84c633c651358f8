#pragma once
// Node-wrapper tests start from an engine without scenes, the default scene name in force and the
// built-in scene registry, and end by resetting the engine.
#include <gtest/gtest.h>

#include <string>

#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/scene.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::render {

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultSceneName("glimmoraScene"); }

  static int Slot(const char* name) {
    return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
        tamrixcore::UNIFORM, name);
  }
  // A small RGBA PNG with distinct pixels, written once per test into a temporary folder.
  std::string Image(const std::string& name = "image.png");

  tamrixcore::Engine& engine = runtime::Current().Get<tamrixcore::Engine>();
  testing::TempDir folder;
};

}  // namespace glimmora::render
