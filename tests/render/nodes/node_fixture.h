#pragma once
// Node-wrapper tests start from an engine without scenes, the default scene name in force and the
// built-in scene registry, and end by resetting the engine.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/material_entity.h"
#include "platform/engine/scene.h"
#include "render/defaults/defiend.h"
#include "render/nodes/default_scene.h"
#include "testing/temp_dir.h"

namespace glimmora::render {

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Instance().Reset();
    SetDefaultSceneName("glimmoraScene");
    SetSceneProvider({});
  }
  void TearDown() override {
    SetDefaultSceneName("glimmoraScene");
    SetSceneProvider({});
    engine::Engine::Instance().Reset();
  }

  static int Slot(const char* name) {
    return engine::Engine::Instance().GetMaterialSystem().NewParameterSlot(engine::UNIFORM, name);
  }
  // A small RGBA PNG with distinct pixels, written once per test into a temporary folder.
  std::string Image(const std::string& name = "image.png");

  engine::Engine& engine = engine::Engine::Instance();
  testing::TempDir folder;
};

}  // namespace glimmora::render
