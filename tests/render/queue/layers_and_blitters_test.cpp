// The layers, the blitter chain and the camera pool of the render queue.
#include <gtest/gtest.h>

#include "core/global_flags.h"
#include "platform/tamrixcore/render_component.h"
#include "queue_fixture.h"
#include "render/nodes/node_utility.h"

namespace glimmora::render {
namespace {
using corelib::LogLevel;

// Initialize only builds and links the 20 blitters and their cameras. No layer is switched on and
// no rebuild runs until the first Activate. The main camera gets sequence 500 here so that the
// numbering is seen to start from it rather than from zero.
TEST_F(QueueTest, InitializeBuildsTheChainWithNoLayerActive) {
  main->SetSequence(500);
  queue->Initialize(main);
  EXPECT_TRUE(queue->Initialized());
  EXPECT_EQ(queue->GetMaxFaceOrder(), -2000.0);
  EXPECT_EQ(queue->RebuildCount(), 0);
  const maths::vector2 resolution = engine.GetFramework().GetResolution();
  for (int i = 1; i <= 20; ++i) {
    SCOPED_TRACE(i);
    const BlitterRecord& b = queue->GetBlitter(i);
    // Sequences count back from the main camera's in steps of 100: blitter 20 has 500, blitter 19
    // has 400 and blitter 1 has 500 - 19 * 100 = -1400.
    EXPECT_EQ(b.sequence, 500 - (20 - i) * 100);
    EXPECT_FALSE(b.active);
    // The blitters form a doubly linked list by number. Since numbers start at 1, 0 stands for no
    // neighbour at either end.
    EXPECT_EQ(b.prev, i > 1 ? i - 1 : 0);
    EXPECT_EQ(b.next, i < 20 ? i + 1 : 0);
    ASSERT_NE(b.render, nullptr);
    EXPECT_EQ(b.render->node->GetName(), "Queue Quad " + std::to_string(b.sequence));
    EXPECT_EQ(b.render->GetSequence(), b.sequence);
    EXPECT_FALSE(b.render->IsRenderProperty(tamrixcore::RP_SHOW));
    EXPECT_FALSE(b.render->IsRenderProperty(tamrixcore::RP_CULL));
    EXPECT_FALSE(b.render->node->Active());
    EXPECT_EQ(b.render->node->GetParent(), queue->GetRenderRoot()->node);
    // The last blitter draws to the queue's output, so it owns neither a target nor a texture. The
    // continue keeps the target checks below from dereferencing null.
    if (i == 20) {
      EXPECT_EQ(b.renderTarget, nullptr);
      EXPECT_EQ(b.texture, nullptr);
      continue;
    }
    ASSERT_NE(b.renderTarget, nullptr);
    // Odd blitters use one swap tag and even ones the other. Neighbours therefore differ, which
    // matters because a blitter samples the texture of the one before it while drawing into its
    // own target.
    EXPECT_EQ(b.renderTarget->GetSwapTag(), i % 2 ? tamrixcore::ST_SWAP_E : tamrixcore::ST_SWAP_F);
    EXPECT_EQ(b.renderTarget->GetRenderTargetType(), tamrixcore::RT_RENDER_TARGET_2D);
    EXPECT_EQ(b.renderTarget->GetSize(), resolution);
    EXPECT_TRUE(b.renderTarget->HasDepthStencil());
    EXPECT_EQ(b.texture, b.renderTarget->GetAttachment(tamrixcore::TA_COLOR_0));
  }
  const auto& pool = queue->GetCameraPool();
  ASSERT_EQ(pool.size(), 20u);
  // The main camera stands at the end of the pool, and cameras are handed out from the end, so the
  // first layer switched on gets it. This is why Output has to be activated first.
  EXPECT_EQ(pool.back(), main);
  for (int i = 1; i <= 19; ++i) {
    SCOPED_TRACE(i);
    const auto& camera = pool[static_cast<std::size_t>(i - 1)];
    // QueueTest::PoolCamera finds cameras by this name, so changing the pattern here means
    // changing it there too.
    EXPECT_EQ(camera->node->GetName(), "Queue Camera " + std::to_string(i));
    EXPECT_FALSE(camera->node->Active());
    EXPECT_EQ(camera->node->GetParent(), queue->GetCameraRoot()->node);
    EXPECT_EQ(camera->camera->GetProjectionType(), tamrixcore::PJ_REAL_CAMERA);
    EXPECT_FLOAT_EQ(camera->GetNear(), 0.01f);
    EXPECT_FLOAT_EQ(camera->GetFar(), 20.0f);
    EXPECT_TRUE(camera->camera->GetSequenceCulling());
  }
  EXPECT_EQ(queue->GetQueueCameraRoot()->node->GetName(), "Queue Camera Root");
  EXPECT_EQ(queue->GetCameraRoot()->node->GetParent(), queue->GetQueueCameraRoot()->node);
  for (const char* id : {"Input", "Sticker", "Output"}) EXPECT_EQ(queue->IsActive(id), false) << id;
  // Layer indices count from 1: Input is 1, Sticker 10 and Output 11.
  EXPECT_EQ(queue->GetLayer(RenderLayer::Sticker).index, 10);

  queue->Initialize(main);  // once only
  EXPECT_TRUE(log.Contains(LogLevel::Error, "initialised already"));
  EXPECT_EQ(queue->GetCameraPool().size(), 20u);
}

// Before Initialize, calls that need the chain give a neutral answer (false, null or nullopt)
// instead of failing, and they leave their arguments untouched.
TEST_F(QueueTest, BeforeInitializeTheLayerOperationsAreSkipped) {
  auto quad = Quad();
  EXPECT_FALSE(queue->Activate("Output"));
  EXPECT_FALSE(queue->Deactivate("Output"));
  EXPECT_FALSE(queue->Queue("Sticker", quad));
  EXPECT_FALSE(queue->Prev(quad));
  EXPECT_FALSE(queue->After(quad));
  EXPECT_EQ(queue->GetTexture("Output"), nullptr);
  EXPECT_FALSE(queue->CommitSubLayerObjects("Sticker"));
  EXPECT_FALSE(queue->ChangeLayerQuadThisFrame("Output", true));
  EXPECT_FALSE(queue->Initialized());
  // nullopt means that the id can't be resolved, while false means a known layer that is switched
  // off. Without a chain even a valid name gives nullopt.
  EXPECT_EQ(queue->IsActive("Output"), std::nullopt);
  EXPECT_EQ(queue->GetCamera("Output"), nullptr);
  EXPECT_EQ(queue->GetLastCamera(), nullptr);
  EXPECT_EQ(queue->GetLinkedTexture("Output"), nullptr);
  EXPECT_EQ(queue->GetLink("Output"), std::nullopt);
  EXPECT_FALSE(queue->_FindLayer("Output").has_value());
  EXPECT_EQ(queue->InsertCameras(
                "Sticker", {}, [](const tamrixcore::TexturePtr&) {}, [] { return tamrixcore::TexturePtr(); },
                [] {}),
            nullptr);
  queue->RemoveCameras(std::make_shared<InsertedCameraQueue>());
  queue->AddObjs(Quad(1.0));
  queue->SetOutputRenderTarget(HostTarget(), nullptr);
  queue->SetCameraClearColor(maths::Color(1, 0, 0, 1));
  queue->SetCameraClearFlag(tamrixcore::CF_NONE);
  queue->Clear();
  EXPECT_TRUE(queue->GetPendingObjects().empty());
  // The refused Queue, Prev and After calls above have not re-sequenced the quad.
  EXPECT_EQ(quad->GetSequence(), 0);
  // The eye targets and the face order keep their values as always.
  auto eye = HostTarget();
  queue->SetLeftEyeOutRenderTarget(eye, nullptr);
  EXPECT_EQ(queue->GetLeftEyeOutRenderTarget(), eye);
  EXPECT_EQ(queue->GetRightEyeOutRenderTarget(), nullptr);
  queue->SetMaxFaceOrder(3.5);
  EXPECT_EQ(queue->GetMaxFaceOrder(), 3.5);
  EXPECT_EQ(queue->RebuildCount(), 0);
  // The skipped calls are silent, unlike a second Initialize, which logs an error.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(QueueTest, OutputAloneHoldsTheLastBlitterAndTheMainCamera) {
  StartLikeTheEntry();
  const LayerRecord& output = L(RenderLayer::Output);
  // Active layers are packed against the end of the chain, so a single active layer sits on
  // blitter 20 and draws straight to the output.
  EXPECT_EQ(output.blitter, 20);
  ASSERT_EQ(output.cameras.size(), 1u);
  EXPECT_EQ(output.cameras[0], main);
  EXPECT_TRUE(main->camera->isActivated());
  // The main camera's sequence was left at 0, so in the tests that start this way blitter n has
  // sequence (n - 20) * 100.
  EXPECT_EQ(main->GetSequence(), 0);
  EXPECT_FALSE(queue->GetBlitter(20).render->IsRenderProperty(
      tamrixcore::RP_SHOW));  // the first stage starts from its nodes
  EXPECT_TRUE(queue->GetBlitter(20).render->node->Active());
  EXPECT_EQ(main->GetAttachedRenderTarget(), nullptr);  // the engine's default output
  EXPECT_EQ(queue->GetTexture("Output"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Active Layers: Output(1-0) "));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Active Seqs: 0 "));

  tamrixcore::TexturePtr hostTexture;
  auto host = HostTarget(&hostTexture);
  queue->SetOutputRenderTarget(host, hostTexture);
  EXPECT_EQ(main->GetAttachedRenderTarget(), host);
  EXPECT_EQ(queue->GetTexture("Output"), hostTexture);
  // HostTarget overwrites hostTexture with the new target's colour texture, so the next call
  // passes a matching pair.
  auto other = HostTarget(&hostTexture);
  queue->SetOutputRenderTarget(other, hostTexture);  // the host attaches again: the camera moves over
  EXPECT_EQ(main->GetAttachedRenderTarget(), other);
  EXPECT_EQ(queue->GetLastCamera(), main);
}

TEST_F(QueueTest, LayersMoveOntoEarlierBlittersAndCamerasComeFromThePoolEnd) {
  StartLikeTheEntry();
  auto picture = Quad();
  // Prev files into Input and switches it on. Output keeps blitter 20, and Input takes 19 with the
  // camera now at the end of the pool.
  ASSERT_TRUE(queue->Prev(picture));
  const LayerRecord& input = L(RenderLayer::Input);
  EXPECT_EQ(input.blitter, 19);
  ASSERT_EQ(input.cameras.size(), 1u);
  const auto camera19 = PoolCamera(19);
  EXPECT_EQ(input.cameras[0], camera19);
  EXPECT_TRUE(camera19->node->Active());
  EXPECT_TRUE(camera19->camera->isActivated());
  EXPECT_EQ(queue->GetBlitter(19).renderTarget->GetSwapTag(), tamrixcore::ST_SWAP_E);
  // The filed object, the layer's camera and the blitter share one sequence, here (19 - 20) * 100
  // = -100. That number ties the object to the camera that draws it.
  EXPECT_EQ(picture->GetSequence(), -100);
  EXPECT_EQ(camera19->GetSequence(), -100);
  EXPECT_EQ(camera19->GetAttachedRenderTarget(), queue->GetBlitter(19).renderTarget);
  // Only a stage with another before it shows its own quad, which copies in the previous texture.
  // Blitter 20 now has Input before it, while blitter 19 became the first stage.
  EXPECT_TRUE(queue->GetBlitter(20).render->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_FALSE(queue->GetBlitter(19).render->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_EQ(Sampled(*queue->GetBlitter(20).render), queue->GetBlitter(19).texture);
  EXPECT_EQ(queue->GetLinkedTexture("Output"), queue->GetBlitter(19).texture);

  // Sticker lies between Input and Output, so it takes blitter 19 and pushes Input back to 18.
  // Input keeps camera 19, whose sequence and target change to those of blitter 18, and Sticker
  // gets camera 18 from the pool.
  ASSERT_TRUE(queue->Activate("Sticker"));
  const auto camera18 = PoolCamera(18);
  EXPECT_EQ(L(RenderLayer::Sticker).blitter, 19);
  EXPECT_EQ(L(RenderLayer::Sticker).cameras.front(), camera18);
  EXPECT_EQ(input.blitter, 18);
  EXPECT_EQ(input.cameras.front(), camera19);
  EXPECT_EQ(Seq(18), -200);
  EXPECT_EQ(queue->GetBlitter(18).renderTarget->GetSwapTag(), tamrixcore::ST_SWAP_F);
  EXPECT_EQ(picture->GetSequence(), -200);
  EXPECT_EQ(camera19->GetSequence(), -200);
  EXPECT_EQ(camera19->GetAttachedRenderTarget(), queue->GetBlitter(18).renderTarget);
  EXPECT_EQ(Sampled(*queue->GetBlitter(19).render), queue->GetBlitter(18).texture);
  EXPECT_TRUE(log.Contains("Active Layers: Input(1-0) Sticker(1-0) Output(1-0) "));
  EXPECT_TRUE(log.Contains("Active Seqs: -200 -100 0 "));

  // Switching off detaches the layer's camera and returns it to the end of the pool, so the next
  // layer switched on, MakeUp below, receives the same camera.
  ASSERT_TRUE(queue->Deactivate("Sticker"));
  EXPECT_EQ(queue->GetCameraPool().back(), camera18);
  EXPECT_FALSE(camera18->camera->isActivated());
  EXPECT_EQ(camera18->GetAttachedRenderTarget(), nullptr);
  EXPECT_EQ(input.blitter, 19);
  EXPECT_FALSE(queue->GetBlitter(18).active);
  EXPECT_FALSE(queue->GetBlitter(18).render->IsRenderProperty(tamrixcore::RP_SHOW));
  ASSERT_TRUE(queue->Activate("MakeUp"));
  EXPECT_EQ(L(RenderLayer::MakeUp).cameras.front(), camera18);
  EXPECT_EQ(queue->GetCamera("MakeUp"), camera18);
}

TEST_F(QueueTest, ActivatingAnActiveLayerKeepsItsSubLayers) {
  StartLikeTheEntry();
  std::vector<std::shared_ptr<QuadNode>> quads = {Quad(1.0), Quad(2.0), Quad(3.0)};
  for (const auto& quad : quads) queue->AddObjs(quad);
  // Three different render orders make three sub-layers, each with a blitter of its own.
  ASSERT_TRUE(queue->CommitSubLayerObjects("Sticker"));
  EXPECT_EQ(L(RenderLayer::Sticker).blitterCount, 3);
  const int rebuilds = queue->RebuildCount();
  // Sticker-2 is a valid id only because the layer holds three blitters. Activating an active
  // layer through either form of its id succeeds without a rebuild, so the sub-layers survive.
  EXPECT_TRUE(queue->Activate("Sticker-2"));
  EXPECT_TRUE(queue->Activate("Sticker"));
  EXPECT_EQ(L(RenderLayer::Sticker).blitterCount, 3);
  EXPECT_EQ(queue->RebuildCount(), rebuilds);
  EXPECT_TRUE(queue->Deactivate("Sticker"));
  EXPECT_TRUE(queue->Deactivate("Sticker"));  // inactive already: nothing to do
  EXPECT_TRUE(queue->Activate("Sticker"));
  // The sub-layer count does not outlast a switch-off: the layer comes back with one blitter and
  // one camera.
  EXPECT_EQ(L(RenderLayer::Sticker).blitterCount, 1);
  EXPECT_EQ(L(RenderLayer::Sticker).cameras.size(), 1u);
}

TEST_F(QueueTest, QueueFilesWithoutARebuildIntoAnActiveLayer) {
  StartLikeTheEntry();
  auto first = Quad();
  const int rebuilds = queue->RebuildCount();
  ASSERT_TRUE(queue->Queue("Sticker", first));  // switches Sticker on
  EXPECT_EQ(queue->RebuildCount(), rebuilds + 1);
  EXPECT_EQ(queue->IsActive("Sticker"), true);
  EXPECT_EQ(first->GetSequence(), -100);
  auto second = Quad();
  // The layer is active already, so the object takes the sequence of its blitter at once and no
  // rebuild is needed.
  ASSERT_TRUE(queue->Queue("Sticker-1", second));
  EXPECT_EQ(queue->RebuildCount(), rebuilds + 1);
  EXPECT_EQ(second->GetSequence(), -100);
  EXPECT_EQ(L(RenderLayer::Sticker).nodes.size(), 2u);
  ASSERT_TRUE(queue->Queue("Sticker", second));  // filing again replaces the entry
  EXPECT_EQ(L(RenderLayer::Sticker).nodes.size(), 2u);

  // A bare native node takes the sequence through its render.
  auto bare = NodeUtility::CreateQuadNode("comm:documents/material/imageblit_forward.material");
  // After files into Output, whose blitter 20 has sequence 0.
  ASSERT_TRUE(queue->After(bare.node));
  EXPECT_EQ(bare.render->GetSequence(), 0);

  struct Case {
    LayerId id;
    const char* name;
  };
  // Ids are matched by exact, case-sensitive name. Numbers are not taken as indices, and a
  // sub-layer number must lie within the blitters the layer has now, which is one for Sticker.
  for (const Case& c :
       {Case{1, "a number"}, Case{"sticker", "another case"}, Case{"Sticker-2", "beyond its blitters"},
        Case{"Stickers", "no layer"}, Case{value::Value::number(2.5), "a number value"}, Case{"", "empty"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(queue->Queue(c.id, Quad()));
    EXPECT_FALSE(queue->Activate(c.id));
    EXPECT_FALSE(queue->Deactivate(c.id));
    EXPECT_EQ(queue->IsActive(c.id), std::nullopt);
    EXPECT_EQ(queue->GetCamera(c.id), nullptr);
  }
  // A text after the "-" that is no number leaves the base id.
  EXPECT_EQ(queue->GetCamera("Sticker-top"), queue->GetCamera("Sticker"));
  // An object without a native node is refused.
  auto gone = Quad();
  // Destroy releases the native node while the wrapper lives on, so the queue has to check for the
  // node and not just for a null pointer.
  gone->Destroy();
  EXPECT_FALSE(queue->Queue("Sticker", gone));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "has no native node"));
}

TEST_F(QueueTest, SubLayerIdsNameTheLayersBlitters) {
  StartLikeTheEntry();
  EXPECT_EQ(queue->GetCamera("Sticker"), nullptr);
  EXPECT_FALSE(queue->_FindLayer("Sticker-1"));  // inactive: every sub-layer id is unknown
  ASSERT_TRUE(queue->_FindLayer("Sticker"));
  EXPECT_EQ(queue->_FindLayer("Sticker")->layer->index, 10);
  // The temporary quad is gone when this statement ends, but Input stays active, because a layer
  // does not switch off when its objects expire.
  queue->Prev(Quad());
  queue->Activate("Sticker");
  EXPECT_FALSE(queue->_FindLayer("Sticker-2"));
  // A link names the stage that feeds the layer, written as the last sub-layer of the previous
  // active layer.
  EXPECT_EQ(queue->GetLink("Sticker"), "Input-1");
  EXPECT_EQ(queue->GetLink("Sticker-1"), "Input-1");
  EXPECT_EQ(queue->GetLink("Input"), std::nullopt);  // the first active layer
  EXPECT_EQ(queue->GetLinkedTexture("Input"), nullptr);
  EXPECT_EQ(queue->GetLinkedTexture("Sticker"), queue->GetTexture("Input"));

  auto a = Quad(1.0), b = Quad(2.0);
  queue->AddObjs(a);
  queue->AddObjs(b);
  // With two sub-layers Sticker covers blitters 18 and 19, and Input moves to 17.
  ASSERT_TRUE(queue->CommitSubLayerObjects("Sticker"));
  ASSERT_TRUE(queue->_FindLayer("Sticker-2"));
  EXPECT_EQ(queue->_FindLayer("Sticker-2")->subLayer, 2);
  EXPECT_EQ(queue->GetCamera("Sticker-2"), queue->GetCamera("Sticker"));
  EXPECT_EQ(queue->GetCamera("Sticker-1"),
            queue->GetCamera("Sticker"));  // the last camera, whatever the number
  EXPECT_EQ(queue->GetCamera("Sticker"), L(RenderLayer::Sticker).cameras.back());
  // Inside a layer each sub-layer is fed by the one before it, and the following layer is fed by
  // the last. The chain here runs Input-1, Sticker-1, Sticker-2, Output.
  EXPECT_EQ(queue->GetLink("Sticker-2"), "Sticker-1");
  // LayerRecord::blitter is the first of the layer's blitters, here 18, which is the one that
  // Sticker-1 draws into.
  EXPECT_EQ(queue->GetLinkedTexture("Sticker-2"), queue->GetBlitter(L(RenderLayer::Sticker).blitter).texture);
  EXPECT_EQ(queue->GetLink("Output"), "Sticker-2");
  // GetTexture gives the layer's final picture whatever the sub-layer number, so Sticker-1 also
  // yields the texture of blitter 19.
  EXPECT_EQ(queue->GetTexture("Sticker-1"), queue->GetBlitter(19).texture);
  // Both searches start beyond the given index: from 1 the next active layer is Sticker, and from
  // Output's 11 there is none.
  EXPECT_EQ(queue->_GetNextActiveLayer(1)->id, "Sticker");
  EXPECT_EQ(queue->_GetPrevActiveLayer(10)->id, "Input");
  EXPECT_EQ(queue->_GetNextActiveLayer(11), nullptr);
  EXPECT_EQ(queue->_GetPrevActiveLayer(1), nullptr);
}

TEST_F(QueueTest, FiledObjectsAreHeldWeakly) {
  StartLikeTheEntry();
  auto kept = Quad();
  auto dropped = Quad();
  auto bare = NodeUtility::CreateQuadNode("comm:documents/material/imageblit_forward.material");
  queue->Queue("Sticker", kept);
  queue->Queue("Sticker", dropped);
  queue->Queue("Sticker", bare.node);
  EXPECT_EQ(L(RenderLayer::Sticker).nodes.size(), 3u);
  dropped.reset();                           // the wrapper goes: its entry is absent at once
  GetDefaultScene()->DeleteNode(bare.node);  // the native node goes
  queue->Activate("Background");             // the rebuild cleans the layers
  EXPECT_EQ(L(RenderLayer::Sticker).nodes.size(), 1u);
  // The rebuild that drops the two dead entries also re-sequences the one still alive.
  EXPECT_EQ(kept->GetSequence(), Seq(L(RenderLayer::Sticker).blitter));
}

TEST_F(QueueTest, ClearColourAndFlagReachOnlyThePool) {
  // Output is not activated yet, so the main camera is still in the pool and takes the first
  // colour.
  queue->Initialize(main);
  queue->SetCameraClearColor(maths::Color(0.5f, 0, 0, 1));
  EXPECT_EQ(main->camera->GetClearColor(), maths::Color(0.5f, 0, 0, 1));
  // Output takes the main camera and Input takes camera 19. Both leave the pool, so the second
  // colour and the flag miss them and reach cameras 1 to 18.
  queue->Activate("Output");
  queue->Activate("Input");
  queue->SetCameraClearColor(maths::Color(0, 1, 0, 1));
  queue->SetCameraClearFlag(tamrixcore::CF_DEPTH);
  EXPECT_EQ(main->camera->GetClearColor(), maths::Color(0.5f, 0, 0, 1));
  EXPECT_EQ(PoolCamera(19)->camera->GetClearColor(), maths::Color(0.5f, 0, 0, 1));
  EXPECT_NE(PoolCamera(19)->camera->GetClearFlag(), tamrixcore::CF_DEPTH);
  EXPECT_EQ(PoolCamera(18)->camera->GetClearColor(), maths::Color(0, 1, 0, 1));
  EXPECT_EQ(PoolCamera(1)->camera->GetClearFlag(), tamrixcore::CF_DEPTH);
}

TEST_F(QueueTest, BeforeIsAnEmptySlotUntilFilled) {
  StartLikeTheEntry();
  auto node = Quad();
  // Calling the empty slot does nothing, so callers need no check of their own.
  queue->Before(node);
  EXPECT_EQ(queue->IsActive("Sticker"), false);
  queue->Before = [&](const FiledObject& object) { queue->Queue("Sticker", object); };
  queue->Before(node);
  EXPECT_EQ(queue->IsActive("Sticker"), true);
  EXPECT_EQ(L(RenderLayer::Sticker).nodes.size(), 1u);
  queue->Before = nullptr;
  EXPECT_FALSE(queue->Before);
}

TEST_F(QueueTest, ChangeLayerQuadThisFrameNeedsTheProductFlag) {
  StartLikeTheEntry();
  queue->Prev(Quad());
  queue->Activate("SkinSmooth");
  EXPECT_FALSE(queue->ChangeLayerQuadThisFrame("SkinSmooth", false));  // no flag: nothing
  log.Clear();
  // The flag is tested before the id, so without it even an unknown layer logs no warning.
  EXPECT_FALSE(queue->ChangeLayerQuadThisFrame("Nope", true));
  EXPECT_TRUE(log.Lines().empty());

  // The guard lives until the end of the test, so the flag is set for everything below and cleared
  // even when an ASSERT returns early.
  ProductFlag flag;
  struct Case {
    LayerId id;
    bool enable;
    bool answer;
    const char* warning;
  };
  // Unknown ids and inactive layers both answer false, but with different warnings. A successful
  // change logs nothing.
  for (const Case& c :
       {Case{"Nope", true, false, "ChangeLayerQuadThisFrame,Nope,true"},
        Case{1, false, false, "ChangeLayerQuadThisFrame,1,false"},
        Case{"FaceBeautify", false, false, "ChangeLayerQuadThisFrame not active,FaceBeautify,false"},
        Case{"SkinSmooth", false, true, nullptr}}) {
    SCOPED_TRACE(c.id.Shown());
    log.Clear();
    EXPECT_EQ(queue->ChangeLayerQuadThisFrame(c.id, c.enable), c.answer);
    if (c.warning) {
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
      EXPECT_EQ(log.Lines()[0].text, c.warning);
    } else {
      EXPECT_TRUE(log.Lines().empty());
    }
  }
  // This refers to the quad of blitter 19. Once Sticker is switched on it takes 19 and SkinSmooth
  // moves to 18, so the last check looks at the same quad under its new layer.
  const auto& quad = queue->GetBlitter(L(RenderLayer::SkinSmooth).blitter).render;
  EXPECT_FALSE(quad->node->Active());
  queue->Activate("Sticker");  // the next rebuild switches it on again
  EXPECT_TRUE(quad->node->Active());
}

TEST_F(QueueTest, MoreThanTwentyBlittersAreRefused) {
  StartLikeTheEntry();
  // The bound leaves out the last name, Output, which is active already. All 11 layers now hold
  // one blitter each.
  for (std::size_t i = 0; i + 1 < kRenderLayerCount; ++i) ASSERT_TRUE(queue->Activate(kRenderLayerNames[i]));
  // The queue holds filed objects weakly, so this vector keeps them alive across the commits.
  std::vector<std::shared_ptr<QuadNode>> quads;
  for (int i = 1; i <= 10; ++i) {
    quads.push_back(Quad(i));
    queue->AddObjs(quads.back());
  }
  // Ten sub-layers for Sticker: 20 blitters in all, the most there are.
  ASSERT_TRUE(queue->CommitSubLayerObjects("Sticker"));
  EXPECT_EQ(L(RenderLayer::Input).blitter, 1);
  // Each blitter in use takes one camera, so a full chain empties the pool: 10 for Sticker and one
  // for each of the other 10 layers.
  EXPECT_TRUE(queue->GetCameraPool().empty());
  quads.push_back(Quad(11));
  queue->AddObjs(quads.back());
  log.Clear();
  // A commit adds to the objects already filed, so an eleventh order would need 11 + 10 = 21
  // blitters. The refusal leaves the layer as it was.
  EXPECT_FALSE(queue->CommitSubLayerObjects("Sticker"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error,
                   "RenderQueue:CommitSubLayerObjects failed: Sticker would make the active layers need 21"));
  EXPECT_EQ(queue->GetPendingObjects().size(), 1u);  // kept for the next commit
  EXPECT_EQ(L(RenderLayer::Sticker).blitterCount, 10);
  // The limit is checked before sub-layer numbers are given out, so a refused object carries none.
  EXPECT_FALSE(std::dynamic_pointer_cast<OrderedQuad>(quads.back())->layerOrder.has_value());
  // Switching Sharpen off leaves 9 single layers, and 9 + 11 fills the 20 blitters exactly.
  ASSERT_TRUE(queue->Deactivate("Sharpen"));
  EXPECT_TRUE(queue->CommitSubLayerObjects("Sticker"));  // room again
  EXPECT_EQ(L(RenderLayer::Sticker).blitterCount, 11);
  EXPECT_EQ(L(RenderLayer::Input).blitter, 1);
  // Queue has to switch Sharpen on first. That fails in the full chain, so both calls log an error
  // and the object is not filed.
  EXPECT_FALSE(queue->Queue("Sharpen", Quad()));
  EXPECT_FALSE(queue->Activate("Sharpen"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "RenderQueue:Activate failed: Sharpen"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "RenderQueue:Queue failed: Sharpen"));
  EXPECT_EQ(L(RenderLayer::Sharpen).nodes.size(), 0u);
  EXPECT_EQ(queue->IsActive("Sharpen"), false);
}

TEST_F(QueueTest, ALayerOrderBeyondTheBlittersTakesTheLastBlitter) {
  StartLikeTheEntry();
  auto a = Quad(1.0), b = Quad(2.0), c = Quad(3.0);
  for (const auto& q : {a, b, c}) queue->AddObjs(q);
  ASSERT_TRUE(queue->CommitSubLayerObjects("Sticker"));
  // Sticker covers blitters 17 to 19, and the third sub-layer takes the last of them.
  EXPECT_EQ(c->GetSequence(), Seq(L(RenderLayer::Sticker).blitter + 2));
  // Queued into the active layer, an object with a sub-layer number takes that blitter at once.
  auto d = std::dynamic_pointer_cast<OrderedQuad>(Quad(9.0));
  // The sub-layer number alone picks the blitter here: 2 means the layer's second one, and the
  // render order of 9 plays no part.
  d->layerOrder = 2;
  const int rebuilds = queue->RebuildCount();
  ASSERT_TRUE(queue->Queue("Sticker", d));
  EXPECT_EQ(queue->RebuildCount(), rebuilds);
  EXPECT_EQ(d->GetSequence(), Seq(L(RenderLayer::Sticker).blitter + 1));
  queue->Deactivate("Sticker");
  queue->Activate("Sticker");  // one blitter now; the objects still say 1, 2 and 3
  const int only = Seq(L(RenderLayer::Sticker).blitter);
  // Sub-layer numbers beyond the layer's count are clamped to its last blitter, so objects
  // numbered 1 to 3 all land on the single one left.
  EXPECT_EQ(a->GetSequence(), only);
  EXPECT_EQ(c->GetSequence(), only);
  // Queued into another layer: the layer's last blitter as well.
  queue->Queue("Output", c);
  EXPECT_EQ(c->GetSequence(), 0);
}

TEST_F(QueueTest, ClearSwitchesThePackageLayersOff) {
  StartLikeTheEntry();
  auto picture = Quad();
  queue->Prev(picture);
  queue->Queue("Sticker", Quad());
  queue->Activate("Stylish");
  auto handle = queue->InsertCameras(
      "Stylish", {}, [](const tamrixcore::TexturePtr&) {}, [] { return tamrixcore::TexturePtr(); }, [] {});
  ASSERT_NE(handle, nullptr);
  queue->AddObjs(Quad(1.0));
  queue->SetMaxFaceOrder(5.0);
  queue->Clear();
  // The bounds skip the first and last layers, Input and Output, which Clear leaves running.
  for (std::size_t i = 1; i + 1 < kRenderLayerCount; ++i) {
    EXPECT_FALSE(queue->GetLayer(static_cast<RenderLayer>(i)).active) << kRenderLayerNames[i];
    EXPECT_TRUE(queue->GetLayer(static_cast<RenderLayer>(i)).nodes.empty());
  }
  EXPECT_TRUE(L(RenderLayer::Stylish).insertedCameraQueues.empty());
  EXPECT_TRUE(L(RenderLayer::Input).active);
  EXPECT_TRUE(L(RenderLayer::Output).active);
  // With only Input and Output left, Input is back on blitter 19 and its picture follows.
  EXPECT_EQ(picture->GetSequence(), -100);
  EXPECT_TRUE(queue->GetPendingObjects().empty());
  EXPECT_EQ(queue->GetMaxFaceOrder(), -2000.0);
  // Of the 20 cameras, Input and Output keep one each. The rest are back in the pool, including
  // those from Stylish's insertion.
  EXPECT_EQ(queue->GetCameraPool().size(), 18u);
  queue->RemoveCameras(handle);  // a handle from before is harmless
}

TEST_F(QueueTest, ForgetReleasedDropsOnlyReleasedObjectsAndTheLayersTheyLeaveEmpty) {
  StartLikeTheEntry();
  auto kept = Quad();  // a filter that stays over the picture
  ASSERT_TRUE(queue->Queue("SkinSmooth", kept));
  auto sticker = Quad(), stickerToo = Quad(), stylish = Quad();
  ASSERT_TRUE(queue->Queue("Sticker", sticker));
  ASSERT_TRUE(queue->Queue("Sticker", stickerToo));
  ASSERT_TRUE(queue->Queue("Stylish", stylish));
  ASSERT_TRUE(queue->Activate("Sharpen"));  // switched on with nothing filed: not the package's doing
  auto pending = Quad(2.0);
  queue->AddObjs(pending);
  const int rebuilds = queue->RebuildCount();

  EXPECT_EQ(queue->ForgetReleased(), 0) << "nothing released yet";
  EXPECT_EQ(queue->RebuildCount(), rebuilds);

  sticker->Destroy();
  // The result counts the objects dropped. A rebuild runs only when a layer is left empty and
  // switched off.
  EXPECT_EQ(queue->ForgetReleased(), 1);
  EXPECT_EQ(queue->RebuildCount(), rebuilds) << "Sticker still holds an object";
  EXPECT_EQ(L(RenderLayer::Sticker).nodes.size(), 1u);

  stickerToo->Destroy();
  pending->Destroy();
  // The count covers the pending list as well: stickerToo from its layer and the object that was
  // waiting for a commit.
  EXPECT_EQ(queue->ForgetReleased(), 2);
  EXPECT_EQ(queue->RebuildCount(), rebuilds + 1);
  EXPECT_FALSE(L(RenderLayer::Sticker).active);
  EXPECT_TRUE(queue->GetPendingObjects().empty());
  // Sharpen holds no objects either, but it lost none in this call, so it stays on.
  for (RenderLayer layer :
       {RenderLayer::SkinSmooth, RenderLayer::Stylish, RenderLayer::Sharpen, RenderLayer::Output})
    EXPECT_TRUE(L(layer).active) << LayerName(layer);
  EXPECT_EQ(L(RenderLayer::SkinSmooth).nodes.size(), 1u);
  // With Sticker gone, the layers before it each move one blitter closer to Output, and their
  // objects have to follow.
  EXPECT_EQ(kept->GetSequence(), Seq(L(RenderLayer::SkinSmooth).blitter)) << "re-sequenced where it stands";
}

TEST_F(QueueTest, ForgetReleasedBeforeInitializeDoesNothing) {
  EXPECT_EQ(queue->ForgetReleased(), 0);
  EXPECT_EQ(queue->RebuildCount(), 0);
}

TEST_F(QueueTest, TheExtraOutputIsKeptAndNotDrawnInto) {
  StartLikeTheEntry();
  tamrixcore::TexturePtr texture;
  auto extra = HostTarget(&texture);
  const int rebuilds = queue->RebuildCount();
  queue->SetExtraOutputRenderTarget(extra, texture);
  EXPECT_EQ(queue->GetExtraOutputRenderTarget(), extra);
  EXPECT_EQ(queue->GetExtraOutputTexture(), texture);
  // The extra target is only stored for its getters, so setting it causes no rebuild and attaches
  // no camera.
  EXPECT_EQ(queue->RebuildCount(), rebuilds);
  EXPECT_NE(main->GetAttachedRenderTarget(), extra);
}

TEST(LayerIds, SplitAtTheFirstDash) {
  struct Case {
    LayerId id;
    std::optional<RenderLayer> layer;
    std::optional<std::int64_t> subLayer;
  };
  // The sub-layer must be a whole number that fills all the text after the first dash. In
  // Sticker-2-3 that text is 2-3, so only the layer is kept, and -1 has an empty layer name and
  // fails altogether.
  for (const Case& c :
       {Case{"Sticker", RenderLayer::Sticker, std::nullopt}, Case{"Sticker-2", RenderLayer::Sticker, 2},
        Case{"MakeUp-10", RenderLayer::MakeUp, 10}, Case{"Sticker-x", RenderLayer::Sticker, std::nullopt},
        Case{"Sticker-", RenderLayer::Sticker, std::nullopt},
        Case{"Sticker-1.5", RenderLayer::Sticker, std::nullopt},
        Case{"Sticker-2-3", RenderLayer::Sticker, std::nullopt}, Case{"sticker", std::nullopt, std::nullopt},
        Case{"-1", std::nullopt, std::nullopt}, Case{1, std::nullopt, std::nullopt},
        Case{value::Value(), std::nullopt, std::nullopt},
        Case{value::Value("Output-1"), RenderLayer::Output, 1}}) {
    SCOPED_TRACE(c.id.Shown());
    auto parsed = ParseLayerId(c.id);
    // This has to be an ASSERT: if the two disagreed, one of the dereferences below would read an
    // empty optional.
    ASSERT_EQ(parsed.has_value(), c.layer.has_value());
    if (!parsed) continue;
    EXPECT_EQ(parsed->layer, *c.layer);
    EXPECT_EQ(parsed->subLayer, c.subLayer);
  }
  EXPECT_EQ(SubLayerId(RenderLayer::Sticker, 2), "Sticker-2");
}

}  // namespace
}  // namespace glimmora::render
