// Targets read back to the CPU and renders drawn in part, on the GPU device: a readable colour
// attachment answers what the last frame drew (rows top first), or its cleared content before;
// attachments not made readable, depth attachments and released targets answer nothing; a device
// that draws nothing answers the cleared content; a sub-mesh's draw range limits the vertices drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"

namespace glimmora::gpu_engine {
namespace {

// Renders flat-coloured quads into small targets and checks the bytes that GetAttachmentStream
// returns for them. ReadableTarget builds the targets, with Readable describing the attachments to
// be read, and TwoQuads supplies a mesh whose halves can be told apart on screen. The fixture
// resets the engine and installs the GPU device before each test; a test then builds a target,
// points a camera at it, draws a frame and reads the pixels. One test passes a null device to the
// read instead of the installed one.
tamrixcore::TextureAttachmentDescription Readable(maths::vector2 size) {
  tamrixcore::TextureAttachmentDescription d;
  d.size = size;
  d.usage = tamrixcore::TU_READ;
  return d;
}

// With readable false the colour attachment is made without a description, so the target differs
// from the others only in how that attachment was requested.
tamrixcore::RenderTargetPtr ReadableTarget(int width, int height, bool readable = true) {
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  const maths::vector2 size(width, height);
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y),
      size));
  if (readable)
    target->MakeTextureAttachment(tamrixcore::TA_COLOR_0, Readable(size));
  else
    target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
  // Set before CreateResource, so that the target is made within that call and callers can use it
  // at once.
  target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  EXPECT_TRUE(target->CreateResource());
  return target;
}

// Two flat quads side by side over clip x [-1, 0] and [0, 1], six vertices each, no indices.
tamrixcore::VertexStreamPtr TwoQuads() {
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  std::vector<float> p;
  for (float left : {-1.0f, 0.0f}) {
    const float right = left + 1.0f;
    // Two triangles per quad, both counter-clockwise. For left = -1 they are (-1,1) (-1,-1) (0,1)
    // and (0,1) (-1,-1) (0,-1), so vertices 0 to 5 cover the left half and 6 to 11 the right.
    p.insert(p.end(), {left, 1, left, -1, right, 1, right, 1, left, -1, right, -1});
  }
  stream->AssignVertexData(tamrixcore::ATTRIBUTE_POSITION, p);
  return stream;
}

class ReadBack : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.Reset();
    gpu_ = GpuRenderDevice::Install(testing::SharedDevice());
    ASSERT_TRUE(engine_.GetFramework().SetResolution({8, 4}));
    scene_ = engine_.GetSceneManager().CreateScene("gpu");
  }
  void TearDown() override {
    // The engine is reset while the device is still installed, so its resources go before the
    // device does; the fixture's own reference is dropped last.
    engine_.Reset();
    GpuRenderDevice::Uninstall();
    gpu_.reset();
  }
  tamrixcore::IRenderDevice& Device() { return engine_.GetFramework().GetDevice(); }
  // A camera clearing the target to blue, drawing a red quad over its top half.
  void RedTopHalf(const tamrixcore::RenderTargetPtr& target) {
    tamrixcore::CameraPtr camera = testing::OrthoCamera(scene_, "camera", 0, false, target);
    camera->SetClearColor(maths::Color{0, 0, 1, 1});
    tamrixcore::RenderPtr quad = testing::QuadRender(scene_, testing::kFlat);
    auto transform =
        quad->GetHostNode()->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
    // Half the height, moved up by 0.5: the quad's y range [-1, 1] becomes [0, 1], which is rows 0
    // and 1 of the four.
    transform->SetLocalPosition({0.0f, 0.5f, 0.0f});
    transform->SetLocalScale({1.0f, 0.5f, 1.0f});
    ASSERT_TRUE(quad->CreateResource());
    quad->SetParameter("FLAT_COLOR", value::Value(maths::vector4(1, 0, 0, 1)));
  }

  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<GpuRenderDevice> gpu_;
  tamrixcore::ScenePtr scene_;
};

TEST_F(ReadBack, AReadableAttachmentAnswersTheLastFrameRowsTopFirst) {
  tamrixcore::RenderTargetPtr target = ReadableTarget(8, 4);
  RedTopHalf(target);
  tamrixcore::PixelStreamPtr before = target->GetAttachmentStream(Device(), tamrixcore::TA_COLOR_0);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->size, maths::vector2(8, 4));
  // No frame has been drawn yet, so even the camera's blue clear colour is absent and all bytes
  // are 0.
  for (std::uint8_t v : before->pixels) ASSERT_EQ(v, 0);
  engine_.GetFramework().Draw();
  tamrixcore::PixelStreamPtr after = target->GetAttachmentStream(Device(), tamrixcore::TA_COLOR_0);
  ASSERT_TRUE(after);
  ASSERT_EQ(after->pixels.size(), 8u * 4 * 4);
  // Four bytes per pixel, eight pixels per row: pixel(3, 3) starts at byte (3 * 8 + 3) * 4 = 108.
  auto pixel = [&](int x, int y) { return &after->pixels[(static_cast<std::size_t>(y) * 8 + x) * 4]; };
  EXPECT_EQ(pixel(3, 0)[0], 255);  // top row: red
  EXPECT_EQ(pixel(3, 0)[2], 0);
  EXPECT_EQ(pixel(3, 3)[0], 0);  // bottom row: the clear colour
  EXPECT_EQ(pixel(3, 3)[2], 255);
  EXPECT_EQ(target->GetAttachmentDescription(tamrixcore::TA_COLOR_0)->usage, tamrixcore::TU_READ);
}

TEST_F(ReadBack, OnlyReadableColourAttachmentsOfMadeTargetsAnswer) {
  struct Case {
    const char* name;
    tamrixcore::RenderTargetPtr target;
    tamrixcore::TargetAttachment attachment;
  };
  tamrixcore::RenderTargetPtr released = ReadableTarget(4, 4);
  released->Release();
  tamrixcore::RenderTargetPtr withDepth = ReadableTarget(4, 4);
  // Described as readable like the colour attachment, so the null answer comes from its being a
  // depth attachment and not from its usage.
  withDepth->MakeTextureAttachment(tamrixcore::TA_DEPTH_STENCIL, Readable({4, 4}));
  for (const Case& c :
       std::vector<Case>{{"not readable", ReadableTarget(4, 4, false), tamrixcore::TA_COLOR_0},
                         {"depth", withDepth, tamrixcore::TA_DEPTH_STENCIL},
                         {"no second colour", ReadableTarget(4, 4), tamrixcore::TA_COLOR_1},
                         {"released", released, tamrixcore::TA_COLOR_0}})
    EXPECT_EQ(c.target->GetAttachmentStream(Device(), c.attachment), nullptr) << c.name;
}

TEST_F(ReadBack, ADeviceThatDrawsNothingAnswersTheClearedContent) {
  // Passed straight to the read and never installed; the 3x2 target still answers 24 zero bytes.
  tamrixcore::NullRenderDevice device;
  tamrixcore::RenderTargetPtr target = ReadableTarget(3, 2);
  tamrixcore::PixelStreamPtr stream = target->GetAttachmentStream(device, tamrixcore::TA_COLOR_0);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->size, maths::vector2(3, 2));
  EXPECT_EQ(stream->pixels, std::vector<std::uint8_t>(3 * 2 * 4, 0));
}

TEST_F(ReadBack, TheFirstSubMeshsDrawRangeLimitsTheVerticesDrawn) {
  struct Case {
    const char* name;
    bool subMesh;
    std::int64_t start, count;
    bool left, right;
  };
  // Start and count are in vertices, of which the mesh has 12. A range of 6 and 600 is cut at the
  // mesh's end and draws just the right quad. A start of -1 means SetDrawRange is not called.
  for (const Case& c : std::vector<Case>{{"whole mesh", false, 0, 0, true, true},
                                         {"first quad", true, 0, 6, true, false},
                                         {"second quad", true, 6, 6, false, true},
                                         {"nothing", true, 0, 0, false, false},
                                         {"past the end", true, 6, 600, false, true},
                                         {"new sub-mesh", true, -1, -1, false, false}}) {
    scene_ = engine_.GetSceneManager().CreateScene(std::string("gpu ") + c.name);  // a scene a case
    tamrixcore::RenderTargetPtr target = ReadableTarget(8, 4);
    tamrixcore::CameraPtr camera = testing::OrthoCamera(scene_, "camera", 0, false, target);
    camera->SetClearColor(maths::Color{0, 0, 0, 1});
    tamrixcore::NodePtr node = scene_->CreateNode(tamrixcore::CT_NODE);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    auto render =
        std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
    render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(testing::kFlat));
    render->PushMetadata(std::make_shared<tamrixcore::RenderObjectMeshMetadata>(
        tamrixcore::RM_TRIANGLES, TwoQuads(), tamrixcore::MU_DYNAMIC));
    ASSERT_TRUE(render->CreateResource());
    render->SetParameter("FLAT_COLOR", value::Value(maths::vector4(0, 1, 0, 1)));
    if (c.subMesh) {
      tamrixcore::SubMeshPtr part = render->CreateSubMesh();
      // A new sub-mesh without a range draws nothing, unlike a render without sub-meshes, which
      // draws its whole mesh.
      if (c.start >= 0) part->SetDrawRange(c.start, c.count);
      EXPECT_EQ(render->GetSubMesh(0), part);
    }
    // Holds in each case, since at most one sub-mesh was made, at index 0.
    EXPECT_EQ(render->GetSubMesh(1), nullptr);
    engine_.GetFramework().Draw();
    tamrixcore::PixelStreamPtr image = target->GetAttachmentStream(Device(), tamrixcore::TA_COLOR_0);
    ASSERT_TRUE(image) << c.name;
    // Green byte of pixel (1, 1), index 37, in the left quad's columns 0 to 3; the next check
    // takes pixel (6, 1), index 57, in the right quad's. The clear colour has no green, so 255 can
    // only come from a quad.
    EXPECT_EQ(image->pixels[(1 * 8 + 1) * 4 + 1] == 255, c.left) << c.name;
    EXPECT_EQ(image->pixels[(1 * 8 + 6) * 4 + 1] == 255, c.right) << c.name;
  }
}

}  // namespace
}  // namespace glimmora::gpu_engine
