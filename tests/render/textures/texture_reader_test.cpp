// TextureReader: one frame per call at most, the padding of the file names learnt from the first
// frame's file, an end of a sequence that does not repeat answered with nothing once, and every
// texture kept, the following frame made ahead once the current one is cached.
#include "render/textures/texture_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/corelib/log.h"
#include "sequence_fixture.h"

namespace glimmora::render {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;

// These tests call TextureReader::GetTexture directly and pass the elapsed seconds themselves, so
// playback depends on no clock. The texture comes back from the call itself, with no loader
// service to initialize and no Settle. A reader carries its position, loop count and made textures
// from call to call, so the order of calls within a test decides what each one answers.
class TextureReaderTest : public SequenceTest {
 protected:
  std::string Folder(const std::string& name) const { return folder / name; }
};

// One second at 25 frames a second is worth 25 frames, yet each call moves on by one. The first
// call already steps from 1 to 2, so nine calls reach 10, the tenth wraps to 1 and the twelfth
// answers 3: one loop counted.
TEST_F(TextureReaderTest, ALongFrameTimeMovesOnOneFramePerCall) {
  WriteSequence("seq", 10, 1);
  TextureReader reader(runtime::Current());
  std::vector<std::int64_t> numbers;
  for (int call = 0; call < 12; ++call) {
    auto frame = reader.GetTexture(Folder("seq"), "frame%03d.png", 1.0, 25, true, 1);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(FrameOf(frame->texture), frame->number);
    numbers.push_back(frame->number);
  }
  EXPECT_EQ(numbers, (std::vector<std::int64_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3}));
  EXPECT_EQ(reader.GetLoopCount(), 1);
  reader.ResetLoopCount();
  EXPECT_EQ(reader.GetLoopCount(), 0);
}

TEST_F(TextureReaderTest, ThePaddingOfTheNamesIsFoundFromTheFirstFrame) {
  // The name asked for has three digits throughout, while the files have 1, 2, 4 or 9, such as
  // frame0001.png. A folder and a reader of its own for each width keep a padding learnt earlier
  // from helping.
  for (int digits : {1, 2, 4, 9}) {
    SCOPED_TRACE(digits);
    const std::string name = "pad" + std::to_string(digits);
    const std::string pattern = WriteSequence(name, 3, 1, digits);
    TextureReader reader(runtime::Current());
    auto frame = reader.GetTexture(Folder(name), "frame%03d.png", 0, 10, true, 1);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->number, 1);
    EXPECT_EQ(frame->texture->GetPath(), FrameFile(pattern, 1, digits));
    EXPECT_EQ(FrameOf(frame->texture), 1);
  }
}

// Each call adds 0.05 s, half a frame at 10 frames a second, so the frames change on every second
// call: 0, 1, 1, 2, 2. The sixth call reaches 0.3 s, past the last frame, and answers nothing; the
// seventh begins again at 0. Reaching the end counts as a loop even without repeating.
TEST_F(TextureReaderTest, ASequenceThatDoesNotRepeatAnswersNothingOnceAtItsEnd) {
  WriteSequence("seq", 3, 0);
  TextureReader reader(runtime::Current());
  std::vector<std::int64_t> numbers;
  for (int call = 0; call < 8; ++call) {
    auto frame = reader.GetTexture(Folder("seq"), "frame%03d.png", 0.05, 10, false);
    // Frame 0 is a real frame here, so -1 marks the call without an answer.
    numbers.push_back(frame ? frame->number : -1);
  }
  EXPECT_EQ(numbers, (std::vector<std::int64_t>{0, 1, 1, 2, 2, -1, 0, 1}));
  EXPECT_EQ(reader.GetLoopCount(), 1);
}

TEST_F(TextureReaderTest, ACachedFrameMakesTheFollowingOneAheadAndReStartKeepsTheTextures) {
  const std::string pattern = WriteSequence("seq", 3, 1);
  // Made textures are counted per sequence, under its path with a question mark for each digit of
  // the number.
  const std::string key = Folder("seq") + "/frame???.png";
  TextureReader reader(runtime::Current());
  auto first = reader.GetTexture(Folder("seq"), "frame%03d.png", 0, 10, true, 1);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(reader.MadeTextures(key), 1u) << "a frame made now: the next one waits";
  auto again = reader.GetTexture(Folder("seq"), "frame%03d.png", 0, 10, true, 1);
  EXPECT_EQ(again->texture, first->texture);
  EXPECT_EQ(reader.MadeTextures(key), 2u) << "the cached frame made its follower";
  // 0.1 s at 10 frames a second is one whole frame: this call moves to the cached frame 2, which
  // makes frame 3. The next moves to 3, and the last stays there and adds nothing.
  reader.GetTexture(Folder("seq"), "frame%03d.png", 0.1, 10, true, 1);
  reader.GetTexture(Folder("seq"), "frame%03d.png", 0.1, 10, true, 1);
  reader.GetTexture(Folder("seq"), "frame%03d.png", 0, 10, true, 1);
  EXPECT_EQ(reader.MadeTextures(key), 3u) << "the last frame has no follower";

  reader.ReStart();
  auto restarted = reader.GetTexture(Folder("seq"), "frame%03d.png", 0, 10, true, 1);
  EXPECT_EQ(restarted->number, 1);
  // The same pointer as at the start shows that only the position went back, without a second
  // reading of the file.
  EXPECT_EQ(restarted->texture, first->texture) << "the cache stays";
  EXPECT_TRUE(first->texture->isReady());
}

TEST_F(TextureReaderTest, WhatCannotBePlayedAnswersNothingAndIsLogged) {
  const std::string pattern = WriteSequence("seq", 2, 1);
  std::filesystem::create_directories(folder.path() / "empty");
  TextureReader reader(runtime::Current());
  LogCapture log;
  EXPECT_FALSE(reader.GetTexture(Folder("seq"), "frame%03d.png", 0.1, 0, true, 1)) << "no frame rate";
  EXPECT_FALSE(reader.GetTexture(Folder("seq"), "frame.png", 0.1, 10, true, 1)) << "no placeholder";
  // The folder exists but holds no frames, so it is the search for a first frame that fails.
  EXPECT_FALSE(reader.GetTexture(Folder("empty"), "frame%03d.png", 0.1, 10, true, 1));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no texture in folder: " + Folder("empty")));
  EXPECT_EQ(reader.GetLoopCount(), 0) << "an empty sequence counts no loops";

  // Frame 1 is overwritten before this reader has made a texture of it; a cached one would hide
  // the broken file.
  std::FILE* broken = std::fopen(FrameFile(pattern, 1).c_str(), "wb");
  ASSERT_NE(broken, nullptr);
  std::fputs("not an image", broken);
  // Closing flushes the text to disk, so the reader finds it when it opens the file.
  std::fclose(broken);
  auto frame = reader.GetTexture(Folder("seq"), "frame%03d.png", 0, 10, true, 1);
  ASSERT_TRUE(frame.has_value()) << "a broken file is answered as the failed texture";
  EXPECT_FALSE(frame->texture->isReady());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read the image " + FrameFile(pattern, 1)));
}

}  // namespace
}  // namespace glimmora::render
