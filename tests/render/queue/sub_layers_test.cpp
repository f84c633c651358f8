// Sub-layer commits, inserted camera queues and the face order.
#include <gtest/gtest.h>

#include "queue_fixture.h"

namespace glimmora::render {
namespace {
using corelib::LogLevel;

// The cast gives null for a plain quad, so a caller that dereferences the result must pass a quad
// made with an order, as Quad(1.0) is and Quad() is not.
std::shared_ptr<OrderedQuad> AsOrdered(const std::shared_ptr<QuadNode>& quad) {
  return std::dynamic_pointer_cast<OrderedQuad>(quad);
}

TEST_F(QueueTest, CommitSplitsByRenderOrderSteps) {
  struct Case {
    const char* name;
    std::vector<double> orders;
    std::vector<int> subLayers;
  };
  for (const Case& c :
       {Case{"a run of small steps", {2.0, 1.0, 1.000001, 1.0000005}, {2, 1, 1, 1}},
        Case{"just above the step", {1.0, 1.000002}, {1, 2}},
        Case{"exactly the step", {1.0, 1.000001}, {1, 1}}, Case{"equal orders", {3.0, 3.0, 3.0}, {1, 1, 1}},
        Case{"negative orders", {-0.5, -10000.0, 0.0}, {2, 1, 3}}}) {
    SCOPED_TRACE(c.name);
    // Without a new queue, the objects a previous case filed in Sticker would be sorted in with
    // this case's objects and shift the numbers.
    queue = std::make_unique<RenderQueue>(runtime::Current());
    StartLikeTheEntry();
    std::vector<std::shared_ptr<QuadNode>> quads;
    for (double order : c.orders) {
      quads.push_back(Quad(order));
      queue->AddObjs(quads.back());
    }
    ASSERT_TRUE(queue->CommitSubLayerObjects("Sticker"));
    const LayerRecord& sticker = L(RenderLayer::Sticker);
    // Sub-layers are numbered from 1 without gaps, so the highest number met is also the count of
    // sub-layers, and with it the count of blitters and cameras.
    int most = 0;
    for (std::size_t i = 0; i < quads.size(); ++i) {
      const auto ordered = AsOrdered(quads[i]);
      ASSERT_TRUE(ordered->layerOrder.has_value());
      EXPECT_EQ(*ordered->layerOrder, c.subLayers[i]) << i;
      EXPECT_EQ(ordered->renderLayer, "Sticker-" + std::to_string(c.subLayers[i]));
      // Sub-layer k takes the layer's k-th blitter. With the negative orders, three sub-layers end
      // at blitter 19, so Sticker starts at 17: -10000.0 gets 17, -0.5 gets 18 and 0.0 gets 19.
      EXPECT_EQ(quads[i]->GetSequence(), Seq(sticker.blitter + c.subLayers[i] - 1));
      most = std::max(most, c.subLayers[i]);
    }
    EXPECT_EQ(sticker.blitterCount, most);
    EXPECT_EQ(sticker.cameras.size(), static_cast<std::size_t>(most));
    EXPECT_EQ(sticker.nodes.size(), quads.size());
    EXPECT_TRUE(queue->GetPendingObjects().empty());
    EXPECT_EQ(sticker.blitter + most - 1, 19);  // Output keeps blitter 20
  }
}

TEST_F(QueueTest, SubLayersChainTheirBlittersAndCameras) {
  StartLikeTheEntry();
  auto picture = Quad();
  queue->Prev(picture);
  auto low = Quad(1.0), high = Quad(2.0);
  // The higher order goes in first, so the numbers expected below can come from the sorting alone.
  queue->AddObjs(high);
  queue->AddObjs(low);
  ASSERT_TRUE(queue->CommitSubLayerObjects("Sticker"));
  const LayerRecord& sticker = L(RenderLayer::Sticker);
  // Blitters are handed out back from 20: Output has 20, Sticker's two sub-layers have 19 and 18,
  // and Input has 17. The literal numbers further down rest on this, so a mismatch ends the test
  // here.
  ASSERT_EQ(sticker.blitter, 18);
  EXPECT_EQ(L(RenderLayer::Input).blitter, 17);
  // Sub-layer k has blitter k and camera k; blitter k + 1 samples blitter k.
  for (int k = 1; k <= 2; ++k) {
    const BlitterRecord& b = queue->GetBlitter(sticker.blitter + k - 1);
    EXPECT_EQ(sticker.cameras[static_cast<std::size_t>(k - 1)]->GetSequence(), b.sequence);
    EXPECT_EQ(sticker.cameras[static_cast<std::size_t>(k - 1)]->GetAttachedRenderTarget(), b.renderTarget);
    EXPECT_TRUE(b.render->IsRenderProperty(tamrixcore::RP_SHOW));
  }
  EXPECT_EQ(Sampled(*queue->GetBlitter(18).render), queue->GetBlitter(17).texture);
  EXPECT_EQ(Sampled(*queue->GetBlitter(19).render), queue->GetBlitter(18).texture);
  EXPECT_EQ(Sampled(*queue->GetBlitter(20).render), queue->GetBlitter(19).texture);
  // A sub-layer name is a valid id for the linked texture: Sticker-2 reads what Sticker-1 drew on
  // blitter 18, and Sticker-1 reads what Input drew on 17.
  EXPECT_EQ(queue->GetLinkedTexture(AsOrdered(high)->renderLayer), queue->GetBlitter(18).texture);
  EXPECT_EQ(queue->GetLinkedTexture(AsOrdered(low)->renderLayer), queue->GetBlitter(17).texture);
  // The brackets hold a layer's blitter count and its inserted camera count, so Sticker(2-0) means
  // two sub-layers and no inserted cameras.
  EXPECT_TRUE(log.Contains("Active Layers: Input(1-0) Sticker(2-0) Output(1-0) "));
  EXPECT_TRUE(log.Contains("Active Seqs: -300 -200 0 "));
}

TEST_F(QueueTest, CommitEdgeCases) {
  StartLikeTheEntry();
  // Nothing pending and nothing ordered in the layer: true, and the layer stays off.
  EXPECT_TRUE(queue->CommitSubLayerObjects("MakeUp"));
  // IsActive answers an optional, so it is compared with a bool. Used as a plain condition it
  // would only tell whether the layer is known.
  EXPECT_EQ(queue->IsActive("MakeUp"), false);
  queue->Queue("MakeUp", Quad());  // a plain quad has no order
  // The layer must be off at this point, so that the commit alone could switch it on.
  queue->Deactivate("MakeUp");
  EXPECT_TRUE(queue->CommitSubLayerObjects("MakeUp"));
  EXPECT_EQ(queue->IsActive("MakeUp"), false);

  // Unknown and sub-layer ids: false, nothing logged, the pending list kept.
  auto pending = Quad(4.0);
  queue->AddObjs(pending);
  // Cleared so that the check for an empty log covers the three refused commits and not the start
  // of the queue.
  log.Clear();
  for (const LayerId& id : {LayerId("Sticker-1"), LayerId("Nope"), LayerId(3)})
    EXPECT_FALSE(queue->CommitSubLayerObjects(id));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(queue->GetPendingObjects().size(), 1u);

  // An object without a render order is refused at once.
  queue->AddObjs(Quad());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "RenderQueue:AddObjs: the object has no render order"));
  EXPECT_EQ(queue->GetPendingObjects().size(), 1u);

  // With objects, the commit switches an inactive layer on.
  ASSERT_TRUE(queue->CommitSubLayerObjects("Sticker"));
  EXPECT_EQ(queue->IsActive("Sticker"), true);
  EXPECT_EQ(AsOrdered(pending)->renderLayer, "Sticker-1");

  // A second commit re-sorts what is filed there together with the new objects.
  auto earlier = Quad(1.0);
  queue->AddObjs(earlier);
  ASSERT_TRUE(queue->CommitSubLayerObjects("Sticker"));
  // Order 1.0 sorts ahead of 4.0, so the object committed first moves from sub-layer 1 to 2. Layer
  // names and sub-layer numbers read before a commit can be out of date after it.
  EXPECT_EQ(AsOrdered(earlier)->layerOrder, 1);
  EXPECT_EQ(AsOrdered(pending)->layerOrder, 2);
  EXPECT_EQ(L(RenderLayer::Sticker).blitterCount, 2);
  // Fewer steps than before: the count follows the last commit.
  AsOrdered(earlier)->order_ = 4.0;
  ASSERT_TRUE(queue->CommitSubLayerObjects("Sticker"));
  EXPECT_EQ(L(RenderLayer::Sticker).blitterCount, 1);
  EXPECT_EQ(queue->GetCameraPool().size(), 18u);
}

TEST_F(QueueTest, TheFaceOrderStartsAtMinusTwoThousand) {
  // Initialize overwrites whatever was set before it, so 7.0 is lost. A value set afterwards is
  // kept as given, even below the starting value.
  queue->SetMaxFaceOrder(7.0);
  queue->Initialize(main);
  EXPECT_EQ(queue->GetMaxFaceOrder(), -2000.0);
  queue->SetMaxFaceOrder(-9999.5);
  EXPECT_EQ(queue->GetMaxFaceOrder(), -9999.5);
}

// An inserted queue of test cameras with call counters.
struct EditorStage {
  // Kept in the order the test listed them, because the queue sorts its own list and the tests
  // check that this one is left alone.
  std::vector<std::shared_ptr<CameraNode>> cameras;
  // The texture last handed over by the set callback: what the stage has to read from.
  tamrixcore::TexturePtr input;
  tamrixcore::TexturePtr output;
  // Counters let a test tell a relink (set) from a re-sequencing (seq), and show when neither took
  // place.
  int setCalls = 0, getCalls = 0, seqCalls = 0;

  EditorStage(std::initializer_list<int> sequences, tamrixcore::TexturePtr out) : output(std::move(out)) {
    for (int s : sequences) {
      cameras.push_back(std::make_shared<CameraNode>());
      cameras.back()->SetSequence(s);
    }
  }
  std::vector<InsertedCamera> List() const { return {cameras.begin(), cameras.end()}; }
  // The callbacks capture this stage by address, so it must stay where it is for as long as the
  // queue may rebuild with it inserted.
  InsertedCameraQueuePtr InsertInto(RenderQueue& queue, const LayerId& id) {
    return queue.InsertCameras(
        id, List(), [this](const tamrixcore::TexturePtr& t) { ++setCalls, input = t; },
        [this] { return ++getCalls, output; }, [this] { ++seqCalls; });
  }
  std::vector<int> Sequences() const {
    std::vector<int> out;
    for (const auto& c : cameras) out.push_back(c->GetSequence());
    return out;
  }
};

TEST_F(QueueTest, InsertedCamerasFollowTheLayersLastBlitter) {
  StartLikeTheEntry();
  queue->Prev(Quad());
  queue->Activate("Sticker");
  // The cameras of inserted queues are numbered upwards from the sequence of the layer's last
  // blitter, so the expectations below are written as offsets from s.
  const int s = Seq(L(RenderLayer::Sticker).LastBlitter());
  tamrixcore::TexturePtr firstOut, secondOut;
  HostTarget(&firstOut);
  HostTarget(&secondOut);
  // The given sequences count only by rank: in {7, 5, 5} both fives become s + 1 and the seven s +
  // 2. Equal values stay equal, so three cameras use two sequences.
  EditorStage first({7, 5, 5}, firstOut), second({1, 2}, secondOut);
  auto handle = first.InsertInto(*queue, "Sticker");
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(first.Sequences(), (std::vector<int>{s + 2, s + 1, s + 1}));  // the caller's list keeps its order
  // The handle holds the sorted list. Its front is the first of the two cameras with sequence 5,
  // so equals keep the order in which they were given.
  EXPECT_EQ(handle->cameras.front().camera, first.cameras[1]->camera);
  EXPECT_EQ(first.input, queue->GetTexture("Sticker"));
  EXPECT_EQ(first.seqCalls, 1);
  EXPECT_EQ(Sampled(*queue->GetBlitter(20).render), firstOut);
  EXPECT_EQ(queue->GetLinkedTexture("Output"), firstOut);
  EXPECT_EQ(L(RenderLayer::Sticker).insertedCameraCount, 3);

  // Queues of one layer form a chain in the order of insertion. The second starts after the
  // highest sequence of the first (s + 2), reads the first one's output, and its own output
  // replaces that output as the source of the next layer.
  ASSERT_NE(second.InsertInto(*queue, "Sticker"), nullptr);
  EXPECT_EQ(second.Sequences(), (std::vector<int>{s + 3, s + 4}));
  EXPECT_EQ(second.input, firstOut);
  EXPECT_EQ(Sampled(*queue->GetBlitter(20).render), secondOut);
  EXPECT_EQ(queue->GetLinkedTexture("Output"), secondOut);
  EXPECT_EQ(first.seqCalls, 2);                      // the layer is re-sequenced as a whole
  EXPECT_EQ(queue->GetLink("Output"), "Sticker-1");  // never an inserted queue

  // A rebuild moves Sticker; its cameras follow.
  queue->Activate("MakeUp");
  // MakeUp is placed ahead of Sticker and blitters are handed out back from 20, so Sticker's last
  // blitter keeps its sequence and s still holds.
  EXPECT_EQ(Seq(L(RenderLayer::Sticker).LastBlitter()), s);
  queue->Activate("Background");
  queue->Deactivate("Input");
  // Numbering the cameras again gives the same values, not values added on top of the last ones,
  // so repeated rebuilds do not drift.
  EXPECT_EQ(first.Sequences(), (std::vector<int>{s + 2, s + 1, s + 1}));
  EXPECT_TRUE(log.Contains("Sticker(1-5)"));

  // Removal: relinked and re-sequenced at once; the removed cameras keep their last sequences.
  queue->RemoveCameras(handle);
  EXPECT_EQ(second.Sequences(), (std::vector<int>{s + 1, s + 2}));
  EXPECT_EQ(second.input, queue->GetTexture("Sticker"));
  EXPECT_EQ(first.Sequences(), (std::vector<int>{s + 2, s + 1, s + 1}));
  EXPECT_EQ(L(RenderLayer::Sticker).insertedCameraCount, 2);
  // An unchanged count shows that the three calls below did not relink the layer.
  const int setCalls = second.setCalls;
  queue->RemoveCameras(handle);  // twice: nothing changes
  queue->RemoveCameras(nullptr);
  queue->RemoveCameras(std::make_shared<InsertedCameraQueue>(*handle));  // a copy was never inserted
  EXPECT_EQ(second.setCalls, setCalls);
  EXPECT_EQ(L(RenderLayer::Sticker).insertedCameraQueues.size(), 1u);
}

TEST_F(QueueTest, AnEmptyInsertedQueueStillFeedsTheNextLayer) {
  StartLikeTheEntry();
  queue->Activate("Sticker");
  tamrixcore::TexturePtr out;
  HostTarget(&out);
  // A queue without cameras is accepted, unlike one that holds a null camera.
  EditorStage empty({}, out);
  ASSERT_NE(empty.InsertInto(*queue, "Sticker"), nullptr);
  EXPECT_EQ(Sampled(*queue->GetBlitter(20).render), out);
  // The count is 0, so the next layer's linked texture is the layer's own last blitter.
  EXPECT_EQ(queue->GetLinkedTexture("Output"), queue->GetTexture("Sticker"));
}

TEST_F(QueueTest, QueuesOfTheLastActiveLayerAreResequencedButNotLinked) {
  StartLikeTheEntry();
  queue->Activate("Sticker");
  tamrixcore::TexturePtr out;
  HostTarget(&out);
  EditorStage stage({3}, out);
  ASSERT_NE(stage.InsertInto(*queue, "Sticker"), nullptr);
  const int setCalls = stage.setCalls;
  // Sticker becomes the last active layer and moves to blitter 20, whose sequence is 0, so its
  // single camera gets 1. There is no following layer to feed, so the set callback is not called,
  // while the seq callback runs a second time after the one at insertion.
  queue->Deactivate("Output");
  EXPECT_EQ(L(RenderLayer::Sticker).LastBlitter(), 20);
  EXPECT_EQ(stage.Sequences(), (std::vector<int>{1}));
  EXPECT_EQ(stage.setCalls, setCalls);
  EXPECT_EQ(stage.seqCalls, 2);
  // An inactive layer's queues wait: neither linked nor re-sequenced.
  queue->Activate("Output");
  // Switching Output back on brought the third seq call. From here Sticker is off, so further
  // rebuilds pass over its queue, yet the queue stays filed and counted.
  queue->Deactivate("Sticker");
  EXPECT_EQ(stage.seqCalls, 3);
  queue->Activate("Input");
  EXPECT_EQ(stage.seqCalls, 3);
  EXPECT_EQ(L(RenderLayer::Sticker).insertedCameraCount, 1);
}

TEST_F(QueueTest, InsertCamerasRefusals) {
  StartLikeTheEntry();
  queue->Activate("Sticker");
  queue->Activate("Stylish");
  // Forty cameras go into Stylish first, so that sixty more would bring the layer to 100. The
  // limit looks at the layer's total, not at a single call.
  EditorStage forty({}, nullptr);
  for (int i = 0; i < 40; ++i) forty.cameras.push_back(std::make_shared<CameraNode>());
  ASSERT_NE(forty.InsertInto(*queue, "Stylish"), nullptr);
  EditorStage sixty({}, nullptr);
  for (int i = 0; i < 60; ++i) sixty.cameras.push_back(std::make_shared<CameraNode>());
  EditorStage one({1}, nullptr);

  struct Case {
    const char* name;
    // A function rather than a result, so the call runs inside the loop, after the log is cleared
    // and with the case name in the trace.
    std::function<InsertedCameraQueuePtr()> insert;
    std::string text;
  };
  // Valid callbacks, so that the null callback or the null camera is the one thing wrong in the
  // cases that use them.
  auto noop = [](const tamrixcore::TexturePtr&) {};
  auto none = [] { return tamrixcore::TexturePtr(); };
  const std::vector<Case> cases = {
      {"unknown", [&] { return one.InsertInto(*queue, "Nope"); },
       "RenderQueue:InsertCameras failed: invalid layer: Nope"},
      {"sub-layer", [&] { return one.InsertInto(*queue, "Sticker-1"); },
       "RenderQueue:InsertCameras failed: invalid layer: Sticker-1"},
      {"inactive", [&] { return one.InsertInto(*queue, "MakeUp"); },
       "RenderQueue:InsertCameras failed: inactive layer: MakeUp"},
      {"last", [&] { return one.InsertInto(*queue, "Output"); },
       "RenderQueue:InsertCameras failed: cannot insert into the last active layer: Output"},
      {"no callback", [&] { return queue->InsertCameras("Sticker", one.List(), noop, none, nullptr); },
       "RenderQueue:InsertCameras failed: incorrect cameras or funcs"},
      {"no camera",
       [&] { return queue->InsertCameras("Sticker", {tamrixcore::CameraPtr()}, noop, none, [] {}); },
       "RenderQueue:InsertCameras failed: incorrect cameras or funcs"},
      {"a hundred", [&] { return sixty.InsertInto(*queue, "Stylish"); },
       "RenderQueue:InsertCameras failed: incorrect cameras or funcs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    EXPECT_EQ(c.insert(), nullptr);
    // A refusal writes exactly one line, at Info level, so the texts also show which check comes
    // into play.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, c.text);
  }
  // Refused calls leave the layers as they were: Stylish keeps its forty cameras and Sticker has
  // no queue.
  EXPECT_EQ(L(RenderLayer::Stylish).insertedCameraCount, 40);
  EXPECT_EQ(L(RenderLayer::Sticker).insertedCameraQueues.size(), 0u);
  EXPECT_EQ(sixty.seqCalls, 0);
}

TEST_F(QueueTest, ACallbackThatSwitchesLayersDuringARebuildIsFoldedIn) {
  StartLikeTheEntry();
  queue->Prev(Quad());
  queue->Activate("Sticker");
  bool switched = false;
  tamrixcore::TexturePtr out;
  HostTarget(&out);
  auto handle = queue->InsertCameras(
      "Sticker", {std::make_shared<CameraNode>()},
      [&](const tamrixcore::TexturePtr&) {
        // Inserting the queue already calls this, as does the second round of the rebuild. Waiting
        // for Stylish skips the first, and the flag keeps the later call from switching again.
        if (switched || !queue->IsActive("Stylish").value_or(false)) return;
        switched = true;
        // The nested call marks the layer active but does not place it, so it has no blitter and
        // no texture until the running rebuild starts its next round.
        queue->Activate("Background");                        // inside a rebuild
        EXPECT_EQ(queue->GetTexture("Background"), nullptr);  // not placed yet
        EXPECT_EQ(queue->GetLinkedTexture("Background"), nullptr);
      },
      [&] { return out; }, [] {});
  ASSERT_NE(handle, nullptr);
  const int rebuilds = queue->RebuildCount();
  queue->Activate("Stylish");
  EXPECT_TRUE(switched);
  EXPECT_EQ(queue->RebuildCount(), rebuilds + 2);  // the rebuild went round once more
  // After the second round the five layers fill blitters 16 to 20: Input 16, Background 17,
  // Stylish 18, Sticker 19 and Output 20. Sticker is still directly before Output, so Output reads
  // the inserted queue's output.
  EXPECT_EQ(L(RenderLayer::Background).blitter, 17);
  EXPECT_EQ(L(RenderLayer::Input).blitter, 16);
  EXPECT_EQ(Sampled(*queue->GetBlitter(17).render), queue->GetBlitter(16).texture);
  EXPECT_EQ(Sampled(*queue->GetBlitter(20).render), out);
  EXPECT_EQ(queue->GetCameraPool().size(), 15u);
}

}  // namespace
}  // namespace glimmora::render
