// The filter queue of the photo-to-video templates: its off-screen cameras, filters taking them in
// order, the input texture, and post effects hung on the main camera.
#include <gtest/gtest.h>

#include "../nodes/node_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/filter/filter_queue.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::render {
namespace {

constexpr const char* kBlur = "comm:script/posteffect/blur.lua";
constexpr const char* kTint = "comm:script/posteffect/tint.lua";

// Holds an empty queue and a main camera; each test calls Initialize itself, which lets a test
// also look at the queue before it has a main camera.
class FilterQueueTest : public NodeTest {
 protected:
  void SetUp() override {
    NodeTest::SetUp();
    main = std::make_shared<CameraNode>();
    // The far plane of 20 shows up again on the filter cameras, which is how the tests see that
    // they follow the main camera's projection.
    main->CreateRealCameraProjection(0.01f, 20.0f);
    main->LookAt(maths::vector3(0.0f), maths::vector3(0.0f, 0.0f, -1.0f), maths::vector3(0.0f, 1.0f, 0.0f));
  }
  // Returns the texture a filter's quad samples, or null when none was set. The index counts from
  // 0, whereas SetCustomTexture and cameraIndex count filters from 1.
  tamrixcore::TexturePtr Input(std::size_t quad) const {
    const value::Value value = queue.quadnodes[quad]->render->GetParameter(Slot("TEXTURE_DIFFUSE"));
    return std::dynamic_pointer_cast<tamrixcore::TextureEntity>(value.asHandle());
  }

  std::shared_ptr<CameraNode> main;
  FilterQueue queue;
  corelib::LogCapture log;
};

TEST_F(FilterQueueTest, FilterCamerasDrawOffScreenFromSequenceMinusTwoThousandUp) {
  queue.Initialize(main, 3, maths::vector2(48, 32));
  ASSERT_EQ(queue.cameras.size(), 3u);
  EXPECT_EQ(queue.rectnum, 3);
  // Sequences are -2000 plus the camera's number counted from 1, so three cameras get -1999, -1998
  // and -1997.
  EXPECT_EQ(queue.sequences, (std::vector<int>{-1999, -1998, -1997}));
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    const CameraNode& camera = *queue.cameras[i];
    EXPECT_EQ(camera.GetSequence(), -1999 + static_cast<int>(i));
    // Initialize leaves the cameras inactive; Createfilter activates the one it takes.
    EXPECT_FALSE(camera.camera->isActivated());
    EXPECT_EQ(camera.camera->GetClearColor(), (maths::Color{1, 1, 1, 1}));
    EXPECT_EQ(camera.GetCameraResolution(), maths::vector2(48, 32));
    EXPECT_FLOAT_EQ(camera.GetFar(), 20.0f);
    EXPECT_EQ(camera.GetAttachedRenderTarget(), queue.rendertargets[i]);
    EXPECT_EQ(queue.rendertargets[i]->GetSize(), maths::vector2(48, 32));
    // The three vectors run in parallel: index i names one camera, its target and that target's
    // colour texture.
    EXPECT_EQ(queue.textures[i], queue.rendertargets[i]->GetAttachment(tamrixcore::TA_COLOR_0));
  }
}

TEST_F(FilterQueueTest, FiltersTakeTheCamerasInOrderUntilNoneIsSpare) {
  queue.Initialize(main, 3, maths::vector2(16, 16));
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    // The second list gives the uniform names for each effect by position: blur gets a setter for
    // UNIFORM_RADIUS, tint gets none.
    auto filter = queue.Createfilter({kBlur, kTint}, {{"UNIFORM_RADIUS"}, {}});
    ASSERT_TRUE(filter.has_value());
    EXPECT_EQ(filter->cameraIndex, i);
    EXPECT_EQ(filter->texture, queue.textures[static_cast<std::size_t>(i - 1)]);
    const CameraNode& camera = *queue.cameras[static_cast<std::size_t>(i - 1)];
    EXPECT_TRUE(camera.camera->isActivated());
    ASSERT_EQ(filter->effects.size(), 2u);
    for (std::size_t e = 0; e < 2; ++e) {
      // Effects are numbered from 1 within their chain and start switched off, so the caller must
      // turn them on.
      EXPECT_EQ(filter->effects[e]->post->Queue(), static_cast<std::int64_t>(e) + 1);
      EXPECT_FALSE(filter->effects[e]->post->Active());
    }
    EXPECT_EQ(camera.camera->PostEffects().size(), 2u);
    EXPECT_TRUE(filter->effects[0]->HasSetter("UNIFORM_RADIUS"));
    // Each filter adds one quad, so the last one belongs to the filter just made.
    const QuadNode& quad = *queue.quadnodes.back();
    EXPECT_EQ(quad.GetSequence(), camera.GetSequence());
    EXPECT_TRUE(quad.IsRenderProperty(tamrixcore::RP_SHOW));
  }
  // With the three cameras taken, a fourth request logs an error and returns nothing, and it must
  // not leave a half-made quad or filter behind.
  EXPECT_FALSE(queue.Createfilter({kBlur}, {{}}).has_value());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "there are no spare cameras "));
  EXPECT_EQ(queue.quadnodes.size(), 3u);
  EXPECT_EQ(queue.filters.size(), 3u);

  // This copy keeps the camera object alive after Clear empties the vectors, so its node can still
  // be examined.
  const auto firstCamera = queue.cameras[0];
  queue.Clear();
  EXPECT_TRUE(IsGone(firstCamera->node));
  EXPECT_TRUE(queue.cameras.empty());
  EXPECT_TRUE(queue.quadnodes.empty());
  queue.Initialize(main, 3, maths::vector2(16, 16));
  auto again = queue.Createfilter({kBlur}, {});
  ASSERT_TRUE(again.has_value());
  // Clear resets the numbering too; without that the new queue would start at camera 4 and find
  // none spare.
  EXPECT_EQ(again->cameraIndex, 1);
}

TEST_F(FilterQueueTest, TheCustomTextureFeedsLaterFiltersAndTheFilterItNames) {
  queue.Initialize(main, 3, maths::vector2(16, 16));
  queue.Createfilter({kBlur}, {});
  EXPECT_EQ(Input(0), nullptr);  // no input until one is named
  auto picture = std::make_shared<tamrixcore::TextureEntity>();
  // Only filter 1 exists at this point, so 0 lies below the range and 2 above it. Neither changes
  // an existing quad, but the texture is still remembered for filters made later, as the next
  // filter shows.
  for (int outside : {0, 2}) {
    queue.SetCustomTexture(picture, outside);
    EXPECT_EQ(Input(0), nullptr);
  }
  queue.Createfilter({kBlur}, {});
  EXPECT_EQ(Input(1), picture);
  auto other = std::make_shared<tamrixcore::TextureEntity>();
  // An index in range replaces that filter's input at once and becomes the default for later ones;
  // filter 2 keeps the picture it was created with.
  queue.SetCustomTexture(other, 1);
  EXPECT_EQ(Input(0), other);
  EXPECT_EQ(Input(1), picture);
  EXPECT_EQ(queue.tex, other);
}

TEST_F(FilterQueueTest, MainCameraChainsComeAndGoTogether) {
  // Before Initialize there is no main camera to hang effects on, so the call logs an error and
  // returns an empty chain.
  EXPECT_TRUE(queue.CreatePostEffectFromMainCamera({kBlur}, {}).empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "can't get maincamera"));

  queue.Initialize(main, 1, maths::vector2(16, 16));
  for (int call = 0; call < 2; ++call) {
    // The uniform list may be shorter than the script list: tint has no entry here and is still
    // created.
    const PostEffectChain chain = queue.CreatePostEffectFromMainCamera({kBlur, kTint}, {{"UNIFORM_RADIUS"}});
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0]->post->Queue(), 1);
    EXPECT_EQ(chain[1]->post->Queue(), 2);
    EXPECT_FALSE(chain[0]->post->Active());
  }
  // Chains add up rather than replace each other, two calls of two effects making four, though
  // each chain numbers its effects from 1 again.
  EXPECT_EQ(queue.mainposteffect.size(), 4u);
  EXPECT_EQ(main->camera->PostEffects().size(), 4u);

  queue.ClearMaincameraAttach();
  EXPECT_TRUE(main->camera->PostEffects().empty());
  EXPECT_TRUE(queue.mainposteffect.empty());
  EXPECT_EQ(log.Count("Delete maincamera posteffect"), 4u);
  queue.ClearMaincameraAttach();
  // The count stays at four because the second call finds no effects left to delete.
  EXPECT_EQ(log.Count("Delete maincamera posteffect"), 4u);
}

TEST_F(FilterQueueTest, ClearRemovesTheMainCameraChainAndKeepsTheMainCamera) {
  queue.Initialize(main, 2, maths::vector2(16, 16));
  queue.CreatePostEffectFromMainCamera({kBlur}, {});
  queue.Clear();
  EXPECT_TRUE(main->camera->PostEffects().empty());
  // The main camera is passed in from outside, so Clear takes off the effects hung on it but
  // neither removes it nor forgets it.
  EXPECT_EQ(queue.maincamera, main);
  EXPECT_EQ(queue.rectnum, 0);
  EXPECT_EQ(queue.cameraIndex, 1);
}

TEST_F(FilterQueueTest, InitializingAgainReplacesTheEarlierCameras) {
  queue.Initialize(main, 2, maths::vector2(16, 16));
  queue.Createfilter({kBlur}, {});
  // Both copies are taken before the second Initialize, which drops the queue's own references. No
  // Clear is called in between, so Initialize itself has to remove the old nodes.
  const auto earlierCamera = queue.cameras[0];
  const auto earlierQuad = queue.quadnodes[0];
  queue.Initialize(main, 2, maths::vector2(16, 16));
  EXPECT_TRUE(IsGone(earlierCamera->node));
  EXPECT_TRUE(IsGone(earlierQuad->node));
  EXPECT_EQ(queue.cameras.size(), 2u);
}

TEST(FilterQueueModule, OneQueuePerRuntime) {
  runtime::Runtime a, b;
  glimmora::testing::InstallTestRuntime(a);
  glimmora::testing::InstallTestRuntime(b);
  EXPECT_EQ(&filterqueue(a), &filterqueue(a));
  EXPECT_NE(&filterqueue(a), &filterqueue(b));
  // Making b current must not redirect a lookup that names a explicitly.
  runtime::RuntimeScope scope(b);
  EXPECT_NE(&filterqueue(a), &filterqueue(b)) << "a runtime's queue whichever runtime is current";
}

}  // namespace
}  // namespace glimmora::render
