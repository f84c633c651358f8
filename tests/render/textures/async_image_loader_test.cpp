// AsyncImageLoader and its image loading service: rounding and the four-step prediction decide which
// frames are pushed; the service keeps the four frames pushed last (a Pop hit is no use), and a Pop
// for a frame not there waits until a Push brings it, a Clear wakes it, or the time-out ends it.
#include "render/textures/async_image_loader.h"

#include <gtest/gtest.h>

#include "platform/corelib/log.h"
#include "render/services/image_loading_service.h"
#include "sequence_fixture.h"

namespace glimmora::render {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
using corelib::ServiceValue;
using corelib::ServiceValues;

class AsyncImageLoaderTest : public SequenceTest {
 protected:
  // Runs for each test, so a test may overwrite one of the images without spoiling the others.
  std::string pattern = WriteSequence("seq", 20, 0, 3, "image");

  // Answers the frames from the oldest push to the latest, which makes the next frame to be
  // dropped the first in the list.
  static std::vector<std::int64_t> Cached(const AsyncImageLoader& loader) {
    std::vector<std::int64_t> indexes;
    const ServiceValue list = loader.service()->Call("Cached").GetFirst();
    for (const ServiceValue& v : *list.asList()) indexes.push_back(*v.asInteger());
    return indexes;
  }
  // Goes straight to the service, past the loader's prediction, so a test decides exactly which
  // frames are pushed. The frame must be an index of the path list.
  static void Push(const AsyncImageLoader& loader, std::int64_t frame) {
    loader.service()->Call("Push",
                           {ServiceValue::string(loader.pathList()[frame]), ServiceValue::integer(frame)});
  }
};

TEST_F(AsyncImageLoaderTest, TheFirstLoadPushesTheFrameAndTheNextAndAnswersTheFrame) {
  AsyncImageLoader loader(pattern, 0, 20, false);
  ASSERT_EQ(loader.pathList().size(), 20u);
  EXPECT_EQ(loader.pathList()[3], FrameFile(pattern, 3));
  const tamrixcore::TexturePtr texture = loader.Load(0);
  // With no step seen yet, the predicted interval is 1, so frame 0 is pushed together with frame
  // 1.
  EXPECT_EQ(loader.lastPushed(), (std::vector<std::int64_t>{0, 1}));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(FrameOf(texture), 0);
  EXPECT_EQ(texture->GetWrap(),
            std::make_pair(tamrixcore::TW_CLAMP_TO_BORDER, tamrixcore::TW_CLAMP_TO_BORDER));
  EXPECT_EQ(texture->GetJobType(), tamrixcore::JT_SYNCHRONOUS);
  EXPECT_EQ(Cached(loader), (std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(loader.Load(0), texture) << "a frame the service still holds keeps its texture";
}

TEST_F(AsyncImageLoaderTest, ThePredictionFollowsTheLastFourSteps) {
  AsyncImageLoader loader(pattern, 0, 20, false);
  // The first load has no earlier index to measure from, so five loads give the four steps that
  // replace the whole starting window.
  for (double index : {0.0, 2.0, 4.0, 6.0, 8.0}) loader.Load(index);
  EXPECT_EQ(loader.predictWindow(), (std::array<double, 4>{2, 2, 2, 2}));
  EXPECT_DOUBLE_EQ(loader.predictInterval(), 2.0);
  EXPECT_EQ(FrameOf(loader.Load(10)), 10);
  // The interval is the mean of the window, 2, so the second frame pushed is 10 + 2 = 12.
  EXPECT_EQ(loader.lastPushed(), (std::vector<std::int64_t>{10, 12}));
}

TEST_F(AsyncImageLoaderTest, IndexesAreClampedOrWrappedAndStepsCountForward) {
  struct Case {
    const char* name;
    std::int64_t count;
    bool loop;
    std::vector<double> indexes;
    std::int64_t frame;
    std::vector<std::int64_t> pushed;
    // The newest entry of the window. A single load adds no step, so the starting value 1.0 is
    // still there.
    double lastStep;
  };
  const Case cases[] = {
      {"clamped past the end", 20, false, {25}, 19, {19, 19}, 1.0},
      {"wrapped with its fraction", 10, true, {13.5}, 3, {3, 4}, 1.0},
      {"a step back of one", 10, true, {5, 4}, 4, {4, 7}, 9.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AsyncImageLoader loader(pattern, 0, c.count, c.loop);
    tamrixcore::TexturePtr texture;
    for (double index : c.indexes) texture = loader.Load(index);
    EXPECT_EQ(FrameOf(texture), c.frame);
    EXPECT_EQ(loader.lastPushed(), c.pushed);
    EXPECT_DOUBLE_EQ(loader.predictWindow().back(), c.lastStep);
  }
}

TEST_F(AsyncImageLoaderTest, TheServiceKeepsTheFourFramesPushedLastAndAPopHitIsNoUse) {
  AsyncImageLoader loader(pattern, 0, 20, false);
  for (std::int64_t frame : {0, 1, 2, 3}) Push(loader, frame);
  // The hit gives frame 0 back but leaves it first in line, so the push of frame 4 drops it.
  EXPECT_NE(loader.service()->Call("Pop", {ServiceValue::integer(0)}).GetFirst().asPayload(), nullptr);
  Push(loader, 4);
  EXPECT_EQ(Cached(loader), (std::vector<std::int64_t>{1, 2, 3, 4})) << "0 was pushed first, popped or not";
  Push(loader, 1);
  EXPECT_EQ(Cached(loader), (std::vector<std::int64_t>{2, 3, 4, 1})) << "a push of a cached frame is use";
}

TEST_F(AsyncImageLoaderTest, APopForAFrameNotThereWaitsForThePushThatBringsIt) {
  AsyncImageLoader loader(pattern, 0, 20, false);
  LogCapture log;
  // Asked before any push, so the reply stays open. The push of frame 6 does not end the wait; the
  // one of frame 7 does.
  corelib::ServiceReply waiting = loader.service()->Call("Pop", {ServiceValue::integer(7)});
  Push(loader, 6);
  Push(loader, 7);
  const auto decoded = waiting.GetFirst().asPayloadOf<DecodedTexture>();
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->Path(), FrameFile(pattern, 7));
  EXPECT_TRUE(log.Contains("ImageLoadingService:Pop cache missed: 7"));
}

TEST_F(AsyncImageLoaderTest, APopNothingBringsEndsAtAClearOrTheTimeOut) {
  AsyncImageLoader loader(pattern, 0, 20, false);
  corelib::ServiceReply cleared = loader.service()->Call("Pop", {ServiceValue::integer(5)});
  EXPECT_EQ(loader.service()->Call("Clear").GetFirst(), ServiceValue::boolean(true));
  // A waiting Pop woken by Clear gets an empty answer, as does one that times out; the log tells
  // the two apart.
  EXPECT_TRUE(cleared.Get().empty());

  // Shortened so that the next Pop gives up quickly. WaitFor below allows far longer, so a slow
  // machine does not fail the test.
  services.SetWaitTimeout(std::chrono::milliseconds(50));
  LogCapture log;
  corelib::ServiceReply abandoned = loader.service()->Call("Pop", {ServiceValue::integer(9)});
  ASSERT_TRUE(abandoned.WaitFor(std::chrono::seconds(10)));
  EXPECT_TRUE(abandoned.Get().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ImageLoadingService:Pop gave up waiting for frame 9"));
  services.SetWaitTimeout(std::chrono::seconds(10));
  // The Pop for frame 9 is over, so a late push has nobody to wake and is simply cached.
  Push(loader, 9);
  EXPECT_EQ(Cached(loader), (std::vector<std::int64_t>{9})) << "the service goes on";
}

TEST_F(AsyncImageLoaderTest, AFrameWithoutAPathIsLoggedAndAnsweredAtOnce) {
  LogCapture log;
  // A count of 0 leaves the path list empty, so even index 0 has no path and Load returns null
  // without asking the service.
  AsyncImageLoader none(pattern, 0, 0, false);
  EXPECT_EQ(none.Load(0), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "path1 is nil: index = 0"));

  AsyncImageLoader looping(pattern, 0, 10, true);
  // -3.5 rounds down to -4, and the prediction -3.5 + 1 = -2.5 to -3. Neither has a path, so
  // nothing is pushed.
  EXPECT_EQ(looping.Load(-3.5), nullptr) << "a negative index keeps its sign: no frame of the list";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "path1 is nil: index = -4"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "path2 is nil: index = -3"));
  EXPECT_TRUE(looping.lastPushed().empty());
  EXPECT_FALSE(log.Contains("Pop cache missed")) << "nothing waited";

  AsyncImageLoader ending(pattern, 0, 20, true);
  EXPECT_EQ(FrameOf(ending.Load(19)), 19);
  EXPECT_EQ(ending.lastPushed(), (std::vector<std::int64_t>{19, 0})) << "the prediction wraps too";
}

TEST_F(AsyncImageLoaderTest, AnUnreadableImageIsAnsweredAsTheFailedTexture) {
  // Opening for writing empties the file, so frame 2 keeps its path but no longer holds an image.
  std::FILE* broken = std::fopen(FrameFile(pattern, 2).c_str(), "wb");
  ASSERT_NE(broken, nullptr);
  std::fputs("not an image", broken);
  std::fclose(broken);
  AsyncImageLoader loader(pattern, 0, 20, false);
  LogCapture log;
  const tamrixcore::TexturePtr texture = loader.Load(2);
  ASSERT_NE(texture, nullptr);
  // The failed texture is an object that is not ready, unlike the null for a frame without a path,
  // so callers have to check both.
  EXPECT_FALSE(texture->isReady());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read the image " + FrameFile(pattern, 2)));
  EXPECT_EQ(FrameOf(loader.Load(3)), 3) << "the next frames load";
}

}  // namespace
}  // namespace glimmora::render
