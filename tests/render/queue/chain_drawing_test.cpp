// The camera picture carried through the chain into the host's target, checked on the engine's
// recording device: which camera draws what into which target, in order. Each target's content is
// followed symbolically: a camera clears its target, a quad that samples another target's colour
// texture copies that target's content, any other render adds itself. "Reaches the output unchanged"
// means the output holds exactly the picture quad's drawing, through every copy.
#include <gtest/gtest.h>

#include <map>

#include "core/global_flags.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_device.h"
#include "queue_fixture.h"

namespace glimmora::render {
namespace {
using Kind = tamrixcore::RecordingRenderDevice::Kind;
using Paint = std::vector<const tamrixcore::RenderComponent*>;

std::map<const tamrixcore::RenderTargetEntity*, Paint> Contents(
    const tamrixcore::RecordingRenderDevice& device, int diffuse) {
  std::map<const tamrixcore::RenderTargetEntity*, Paint> content;
  const tamrixcore::RenderTargetEntity* current = nullptr;
  for (const auto& entry : device.Entries()) {
    if (entry.kind == Kind::BeginCamera) {
      current = entry.target;
      if (entry.camera->GetClearFlag() & tamrixcore::CF_COLOR) content[current].clear();
    } else if (entry.kind == Kind::Draw) {
      auto texture = std::dynamic_pointer_cast<tamrixcore::TextureEntity>(
          entry.render->GetParameter(diffuse).asHandle());
      if (texture && texture->GetSource() == tamrixcore::TextureEntity::Source::Attachment) {
        const Paint copy = content[texture->GetRenderTarget().get()];
        EXPECT_NE(texture->GetRenderTarget().get(), current) << "a stage samples the target it draws into";
        content[current].insert(content[current].end(), copy.begin(), copy.end());
      } else {
        content[current].push_back(entry.render);
      }
    }
  }
  return content;
}

class ChainDrawing : public ChainTest {
 protected:
  void SetUp() override {
    ChainTest::SetUp();
    device = std::make_shared<tamrixcore::RecordingRenderDevice>();
    engine.GetFramework().SetDevice(device);
    StartChainIntoHost();
    picture = Quad();
    ASSERT_TRUE(queue->Prev(picture));
  }
  void TearDown() override {
    engine.GetFramework().SetDevice(nullptr);
    ChainTest::TearDown();
  }
  Paint Output() {
    device->Clear();
    engine.GetFramework().Draw();
    return Contents(*device, Slot("TEXTURE_DIFFUSE"))[host.get()];
  }

  std::shared_ptr<tamrixcore::RecordingRenderDevice> device;
};

TEST_F(ChainDrawing, ThePictureReachesTheOutputUnchangedThroughTheActiveLayers) {
  for (const LayerChain& c : kOneToThreeLayers) {
    SCOPED_TRACE(c.name);
    for (const char* id : c.layers) ASSERT_TRUE(queue->Activate(id));
    EXPECT_EQ(Output(), Paint{picture->render.get()});
    // Every stage draws once, in ascending sequence, into its own blitter's target; the picture is
    // drawn by Input's camera alone.
    const auto cameras = device->Cameras();
    ASSERT_EQ(cameras.size(), c.layers.size() + 2);
    for (std::size_t i = 1; i < cameras.size(); ++i)
      EXPECT_LT(cameras[i - 1]->GetSequence(), cameras[i]->GetSequence());
    EXPECT_EQ(cameras.back(), main->camera.get());
    const Paint byInput = device->DrawnBy(*queue->GetCamera("Input")->camera);
    EXPECT_EQ(byInput, Paint{picture->render.get()});
    for (const auto& entry : device->Entries()) {
      if (entry.kind != Kind::BeginCamera || entry.camera == main->camera.get()) continue;
      EXPECT_EQ(
          entry.target->GetSwapTag(),
          entry.sequence / 100 % 2 == 0 ? tamrixcore::ST_SWAP_F : tamrixcore::ST_SWAP_E);  // odd blitters E
    }
    for (const char* id : c.layers) ASSERT_TRUE(queue->Deactivate(id));
  }
}

TEST_F(ChainDrawing, AQuadFiledInStickerDrawsOverThePicture) {
  queue->Activate("Stylish");
  auto sticker = Quad();
  ASSERT_TRUE(queue->Queue("Sticker", sticker));
  EXPECT_EQ(Output(), (Paint{picture->render.get(), sticker->render.get()}));
  EXPECT_EQ(device->DrawnBy(*queue->GetCamera("Sticker")->camera),
            (Paint{queue->GetBlitter(L(RenderLayer::Sticker).blitter).render->render.get(),
                   sticker->render.get()}));

  // Sub-layers: the later sub-layer draws over the earlier one.
  auto over = Quad(2.0), under = Quad(1.0);
  queue->AddObjs(over);
  queue->AddObjs(under);
  ASSERT_TRUE(queue->CommitSubLayerObjects("Sticker"));
  const Paint output = Output();
  // The quad without an order stays in the first sub-layer.
  EXPECT_EQ(output,
            (Paint{picture->render.get(), sticker->render.get(), under->render.get(), over->render.get()}));

  // An inserted queue after Sticker: Output reads the queue's output.
  tamrixcore::TexturePtr stageOut;
  auto stageTarget = HostTarget(&stageOut);
  auto stageCamera = std::make_shared<CameraNode>();
  auto stageQuad = Quad();
  stageCamera->AttachRenderTarget(stageTarget);
  stageCamera->Activate();
  auto handle = queue->InsertCameras(
      "Sticker", {stageCamera},
      [&](const tamrixcore::TexturePtr& input) {
        stageQuad->SetParameter(Slot("TEXTURE_DIFFUSE"), value::Value(input));
      },
      [&] { return stageOut; }, [&] { stageQuad->SetSequence(stageCamera->GetSequence()); });
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(Output(), output);
  EXPECT_EQ(device->DrawnBy(*stageCamera->camera), Paint{stageQuad->render.get()});
  queue->RemoveCameras(handle);
}

TEST_F(ChainDrawing, RebuildsHappenOnlyWhenTheChainChanges) {
  const int rebuilds = queue->RebuildCount();
  for (int frame = 0; frame < 5; ++frame) {
    ASSERT_NE(queue->GetCamera("Input"), nullptr);
    queue->GetLinkedTexture("Output");
    queue->GetTexture("Input");
    queue->Activate("Output");
    Output();
  }
  EXPECT_EQ(queue->RebuildCount(), rebuilds);
}

// The camera entry's per-frame skin smoothing: the layer's camera and linked texture go to the
// feature, which draws the whole picture itself, so the layer's own first quad is switched off for
// the frame. No frame rebuilds the chain.
TEST_F(ChainDrawing, SkinSmoothingDrawsThePictureItselfEveryFrame) {
  ProductFlag flag;
  auto smoothing = Quad();
  const int diffuse = Slot("TEXTURE_DIFFUSE");
  ASSERT_TRUE(queue->Activate("SkinSmooth"));
  const int rebuilds = queue->RebuildCount();
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    if (!queue->IsActive("SkinSmooth").value_or(false)) queue->Activate("SkinSmooth");
    auto camera = queue->GetCamera("SkinSmooth");
    ASSERT_NE(camera, nullptr);
    smoothing->SetSequence(camera->GetSequence());
    smoothing->SetParameter(diffuse, value::Value(queue->GetLinkedTexture("SkinSmooth")));
    camera->Activate();
    ASSERT_TRUE(queue->ChangeLayerQuadThisFrame("SkinSmooth", false));
    EXPECT_EQ(Output(), Paint{picture->render.get()});
    EXPECT_EQ(device->DrawnBy(*camera->camera), Paint{smoothing->render.get()});
  }
  EXPECT_EQ(queue->RebuildCount(), rebuilds);
}

}  // namespace
}  // namespace glimmora::render
