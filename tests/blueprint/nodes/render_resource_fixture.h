#pragma once
// What the camera, post-effect and material node tests share: a scene with a host node for the
// blueprint, a graph run once from its start node, nodes placed by path and run directly, and the
// files of render resources (pictures, render-target files, cube maps, materials) in a folder of the
// test's own.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "blueprint/graph/blueprint.h"
#include "blueprint/support/blueprint_fixture.h"
#include "blueprint/utility/blue_utility.h"
#include "engine/resources/device_resource.h"
#include "nodes_support/graph_description.h"
#include "platform/corelib/file_system.h"
#include "platform/gpu/image.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "testing/temp_dir.h"

namespace glimmora::blueprint::testing {

class RenderResourceNodesTest : public BlueprintTest {
 protected:
  void SetUp() override {
    InitBlueSingle();
    scene = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("resources");
    host = scene->CreateNode(tamrixcore::CT_NODE);
    host->SetName("host");
    bp = BluePrint::Make();
    bp->rawset("Node", value::Value(host));
    RegisterTraceNode(*rt);
  }
  void TearDown() override {
    if (bp->isrunning) bp->Stop();
    rt->Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
  }

  // The described graph, entered from a start node linked to `first`, compiled and run for one frame.
  BuiltNodes RunOnce(GraphDescription d, const std::string& first, BuiltNodes present = {}) {
    d.nodes.push_back({"start", "bluecore.bluenodes.event.start"});
    d.links.push_back(Exec("start", 1, first));
    BuiltNodes nodes = BuildGraph(*bp, d, std::move(present));
    bp->Awake();
    EXPECT_TRUE(bp->CompileCode());
    bp->Run();
    bp->Start();
    bp->Update(0.016);
    return nodes;
  }
  // A node of the class at `path`, placed in the graph (not compiled).
  template <class T = BlueNode>
  std::shared_ptr<T> Place(const std::string& path) {
    return std::dynamic_pointer_cast<T>(bp->AddBluePrintNode(value::Value(path), 0, 0));
  }
  // One run of a node's step with the inputs given, as its graph would pull them.
  static value::Values RunWith(BlueNode& node, const value::Values& inputs) {
    value::Values outputs;
    node._OnUpdateInto(inputs, outputs);
    return outputs;
  }

  // A picture of one colour as PNG bytes (stb reads them whatever the file's suffix).
  std::string Picture(const std::string& name, std::array<std::uint8_t, 4> rgba, int width = 2,
                      int height = 2) {
    gpu::Image image = gpu::MakeImage(width, height, 4);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) std::copy(rgba.begin(), rgba.end(), image.at(x, y));
    const std::string path = dir / name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(gpu::WritePng(path, image));
    return path;
  }
  // A render-target file of 4 x 2 pixels.
  std::string FboFile(const std::string& name = "t.fbo") { return dir.Write(name, R"({"size": [4, 2]})"); }
  // A cube-map source with one picture per face; answers its path.
  std::string CubeSource() {
    dir.Write("sky.hdr.meta", R"({"fileType": "CubemapSource", "convolveType": 0, "targetPath": ")" +
                                  (dir / "faces") + "\"}");
    for (const char* face : {"posz", "negz", "posy", "negy", "negx", "posx"})
      Picture(std::string("faces/out_") + face + ".tga", {9, 9, 9, 255});
    return dir / "sky.hdr";
  }
  std::shared_ptr<tamrixcore::TextureEntity> CubeTexture() {
    return std::dynamic_pointer_cast<tamrixcore::TextureEntity>(
        BlueUtility::CreateEntity(rt->Get<corelib::IFileSystem>(), CubeSource(), "hdr"));
  }
  // A texture of the size given, from pixels.
  static std::shared_ptr<tamrixcore::TextureEntity> Sized(int width, int height) {
    auto texture = std::make_shared<tamrixcore::TextureEntity>();
    texture->ChangeTextureBuffer(maths::vector2(width, height),
                                 std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4)));
    return texture;
  }
  // The camera frame as the device texture "DEVICE_CAPTURE": one pixel of (200, 10, 20).
  static tamrixcore::TexturePtr PushCameraFrame() {
    auto frame = std::make_shared<tamrixcore::TextureEntity>();
    frame->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
        maths::vector2(1, 1), std::vector<std::uint8_t>{200, 10, 20, 255}));
    frame->CreateResource();
    engine::DeviceResource::PushDeviceResource("DEVICE_CAPTURE", value::Value(frame));
    return frame;
  }
  // A material made from text (its shader path changed when given).
  static tamrixcore::MaterialPtr MaterialOf(const std::string& text, const std::string& shader = {}) {
    auto material = std::make_shared<tamrixcore::MaterialEntity>();
    material->PushMetadata(std::make_shared<tamrixcore::StringBufferMetadata>(text));
    material->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    material->CreateResource();
    if (!shader.empty()) material->ChangeShaderPath(shader);
    return material;
  }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr host;
  std::shared_ptr<BluePrint> bp;
  ::glimmora::testing::TempDir dir;
};

}  // namespace glimmora::blueprint::testing
