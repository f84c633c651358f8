#pragma once
// Model tests: the node-wrapper fixture with the test models written into its folder (box.mesh,
// box_skinned.mesh, box.skeleton, bend.animation of 60 frames, white.png) and a writer of config
// files beside them.
#include <string>

#include "../nodes/node_fixture.h"
#include "platform/corelib/log.h"
#include "testing/model_assets.h"

namespace glimmora::render {

class ModelTest : public NodeTest {
 protected:
  void SetUp() override {
    NodeTest::SetUp();
    ASSERT_TRUE(testing::WriteModelFiles(folder.path().string()));
  }
  // The folder path (no trailing separator) after writing its config.json.
  std::string Config(const std::string& text) {
    folder.Write("config.json", text);
    return folder.path().string();
  }
  std::string File(const std::string& name) { return folder / name; }
};

}  // namespace glimmora::render
