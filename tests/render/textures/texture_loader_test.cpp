// The texture loader and its service: one service per runtime, made with its warnings; Wait and Clear
// answer false before it exists; every request gets an answer on the script thread, made into the
// texture the request describes, also when the file cannot be read.
#include <gtest/gtest.h>

#include <thread>

#include "core/services/callback_registry.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "render/textures/textureloader.h"
#include "runtime/runtime.h"
#include "sequence_fixture.h"

namespace glimmora::render {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;

// Tests of the loader as a caller from script sees it. A test registers a script function with the
// callback registry, passes the agent and index it gets back to CreateTexture, and calls Settle to
// have the answers delivered to that function. Initialize has to come first, since the service
// does not exist until then. The callbacks write into locals of the test, so each test settles
// before those locals go out of scope.
class TextureLoaderTest : public SequenceTest {};

TEST_F(TextureLoaderTest, WaitAndClearAnswerFalseUntilTheServiceExists) {
  EXPECT_FALSE(textureloader::HasService());
  EXPECT_FALSE(textureloader::Wait());
  EXPECT_FALSE(textureloader::Clear());
  LogCapture log;
  textureloader::Initialize();
  textureloader::Initialize();
  // A count of one after two Initialize calls shows that the second finds the existing service and
  // does not set up another.
  EXPECT_EQ(log.Count("texture loader service setup "), 1u);
  EXPECT_EQ(log.Count("texture loader service done "), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "texture loader service done "));
  EXPECT_TRUE(textureloader::Wait());
  EXPECT_TRUE(textureloader::Clear());
  EXPECT_TRUE(textureloader::HasService()) << "Clear does not end the service";
}

// The frames are asked for as 3, 1, 9, so answers sorted by frame number would fail here.
TEST_F(TextureLoaderTest, EveryRequestIsAnsweredOnTheScriptThreadInOrder) {
  const std::string pattern = WriteSequence("seq", 3, 1);
  textureloader::Initialize();
  struct Arrival {
    std::int64_t frame, channel;
    tamrixcore::TexturePtr texture;
    std::thread::id thread;
  };
  std::vector<Arrival> arrivals;
  auto arrived = value::MakeFunction("arrived", [&](const value::Values& args) {
    // The first two arguments give back the frame and channel of the request, which is how a
    // caller tells its answers apart; the third is the texture.
    arrivals.push_back({*args[0].asInteger(), *args[1].asInteger(),
                        args[2].asHandleOf<tamrixcore::TextureEntity>(), std::this_thread::get_id()});
    return value::Values{};
  });
  const auto registration = runtime::Current().Get<core::CallbackRegistry>().RegisterCallback(arrived);
  textureloader::CreateTexture(registration.agent, registration.index, 3, 1, FrameFile(pattern, 3));
  textureloader::CreateTexture(registration.agent, registration.index, 1, 2, FrameFile(pattern, 1));
  textureloader::CreateTexture(registration.agent, registration.index, 9, 1, folder / "seq/missing.png");
  // The capture opens after the requests are made, so the read error is found only if it is logged
  // from here on.
  LogCapture log;
  Settle();
  ASSERT_EQ(arrivals.size(), 3u);
  EXPECT_EQ(arrivals[0].frame, 3);
  EXPECT_EQ(arrivals[1].channel, 2);
  EXPECT_EQ(FrameOf(arrivals[0].texture), 3);
  EXPECT_EQ(FrameOf(arrivals[1].texture), 1);
  for (const auto& a : arrivals) EXPECT_EQ(a.thread, std::this_thread::get_id());
  // A failed read still hands over a texture object, so callers must ask isReady and not test for
  // null.
  ASSERT_NE(arrivals[2].texture, nullptr) << "a file that cannot be read is answered too";
  EXPECT_FALSE(arrivals[2].texture->isReady());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read the image " + folder / "seq/missing.png"));
}

TEST_F(TextureLoaderTest, PrefixedPathsResolveOnTheScriptThreadAndStayInTheirFolder) {
  const std::string pattern = WriteSequence("package/seq", 1, 1);
  runtime::Current().Get<corelib::IFileSystem>().SetResourcePath(folder / "package");
  textureloader::Initialize();
  std::vector<tamrixcore::TexturePtr> arrivals;
  auto arrived = value::MakeFunction("arrived", [&](const value::Values& args) {
    arrivals.push_back(args[2].asHandleOf<tamrixcore::TextureEntity>());
    return value::Values{};
  });
  const auto registration = runtime::Current().Get<core::CallbackRegistry>().RegisterCallback(arrived);
  LogCapture log;
  // With the resource path at package, this names package/seq/frame001.png.
  textureloader::CreateTexture(registration.agent, registration.index, 1, 1, "ress:seq/frame001.png");
  textureloader::CreateTexture(registration.agent, registration.index, 2, 1, "ress:../../etc/passwd");
  Settle();
  // Reset before the assertions, because a failing ASSERT_EQ returns from the test at once.
  runtime::Current().Get<corelib::IFileSystem>().SetResourcePath("");
  ASSERT_EQ(arrivals.size(), 2u);
  EXPECT_EQ(FrameOf(arrivals[0]), 1);
  // The texture keeps the path as it was requested, prefix included, not the resolved file.
  EXPECT_EQ(arrivals[0]->GetPath(), "ress:seq/frame001.png");
  EXPECT_FALSE(arrivals[1]->isReady()) << "a path out of its folder is refused";
}

}  // namespace
}  // namespace glimmora::render
