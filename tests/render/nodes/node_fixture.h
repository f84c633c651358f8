#pragma once
// Node-wrapper tests start from an engine without scenes, the default scene name in force and the
// built-in scene registry, and end by resetting the engine.
#include <gtest/gtest.h>

#include <string>

#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/scene.h"
#include "render/defaults/defiend.h"
#include "render/nodes/default_scene.h"
#include "testing/temp_dir.h"

namespace glimmora::render {

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tamrixcore::Engine::Instance().Reset();
    SetDefaultSceneName("glimmoraScene");
    SetSceneProvider({});
  }
  void TearDown() override {
    SetDefaultSceneName("glimmoraScene");
    SetSceneProvider({});
    tamrixcore::Engine::Instance().Reset();
  }

  static int Slot(const char* name) {
    return tamrixcore::Engine::Instance().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, name);
  }
  // A small RGBA PNG with distinct pixels, written once per test into a temporary folder.
  std::string Image(const std::string& name = "image.png");

  tamrixcore::Engine& engine = tamrixcore::Engine::Instance();
  testing::TempDir folder;
};

}  // namespace glimmora::render
