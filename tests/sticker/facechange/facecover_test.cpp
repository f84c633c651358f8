// The face-cover overlay: how it finds its pictures, maps the template into them, orders itself and
// plays its sequence.
#include "sticker/facecover/facecover.h"

#include <gtest/gtest.h>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "sticker/facechange/overlay_fixture.h"
#include "sticker/facecover/facecover3_new.h"

namespace glimmora::sticker {
namespace {

// Unlike the manager tests, these parse single overlays, so the fixture has to supply the mesh a
// manager would provide. The tests then read the overlay's fields directly, or step its playback
// by hand.
class FacecoverTest : public testing::OverlayTest {
 protected:
  // An overlay of `Class` loaded from the entry.
  template <class Class = facecover>
  std::shared_ptr<Class> Loaded(std::string_view entry, bool expected = true) {
    // The mesh must be in the parameters before the parse, since an overlay without one does not
    // load. Each call makes a new mesh.
    GiveMesh();
    auto overlay = std::make_shared<Class>(runtime::Current(), camera);
    // The empty third argument means no record of compressed pictures; the test of split pictures
    // passes a real one and so does not use this helper. The entry is printed when the result
    // differs from the expected one.
    EXPECT_EQ(overlay->ParseConfig(Json(entry), para, value::Value()), expected) << entry;
    return overlay;
  }
};

TEST_F(FacecoverTest, AnImagePathWithTheExtensionIsOneImageAndOneWithoutIsAFrameFolder) {
  Picture("looks/eye.png", 8, 8);
  // The folder has the same name as the picture beside it, so only the extension in imagePath
  // decides which of the two is loaded. The frame count, 3, comes from the files found.
  for (int i = 0; i < 3; ++i) Picture("looks/eye/eye_000" + std::to_string(i) + ".png", 8, 8);
  const auto still = Loaded(R"({"imagePath": "looks/eye.png", "position": [0, 0]})");
  EXPECT_TRUE(still->isLoaded());
  EXPECT_FALSE(still->bseq);
  const auto sequence = Loaded(R"({"imagePath": "looks/eye", "position": [0, 0]})");
  EXPECT_TRUE(sequence->bseq);
  EXPECT_EQ(sequence->texturereader.fields().texCnt, 3);
  EXPECT_NE(sequence->texture, nullptr);  // frame 0, for the size
}

TEST_F(FacecoverTest, TheDigitSearchFindsTheFirstFrameNameThatExists) {
  Picture("looks/eye/eye_0000.jpg", 4, 4);
  const corelib::IFileSystem& files = runtime::Current().Get<corelib::IFileSystem>();
  // The frame name is the stem, an underscore, a zero index and an extension. Here eye_0000.jpg
  // exists, so the search reports four digits and ".jpg"; for the stem "lip" nothing matches and
  // the digit count is 0.
  const DigitSearch found = SearchFrameDigits(files, folder / "looks/eye/", "eye", CompressRecord{});
  EXPECT_EQ(found.digits, 4);
  EXPECT_EQ(found.ext, ".jpg");
  EXPECT_EQ(SearchFrameDigits(files, folder / "looks/eye/", "lip", CompressRecord{}).digits, 0);

  Picture("looks/far/far_00000000000.png", 4, 4);  // 11 digits
  // The capture has to exist before the load that writes the message. Eleven digits are more than
  // the search tries, so the load fails although the folder holds a picture.
  corelib::LogCapture log;
  Loaded(R"({"imagePath": "looks/far", "position": [0, 0]})", false);
  EXPECT_TRUE(log.Contains("facecover: file count failed or ext not matched"));
  EXPECT_TRUE(ContainsExtension("a/eye.png", ".png"));
  EXPECT_TRUE(ContainsExtension("a/eyeXpng", ".png"));  // the dot matches any character
  EXPECT_FALSE(ContainsExtension("looks/eye", ".png"));
}

TEST_F(FacecoverTest, ScaleAndOriginalSizeSetTheTemplateMapping) {
  Picture("big.png", 300, 200);
  Picture("small.png", 256, 256);
  const auto scaled = Loaded(R"({"imagePath": "big.png", "position": [100, 300], "imageScale": 2})");
  // The 300 by 200 picture doubled by imageScale. The mapping below uses this scaled size and not
  // the size of the file.
  EXPECT_EQ(scaled->imageSize, maths::vector2(600, 400));
  // x and y are the template size, 770 by 1400, divided by the picture size; z and w are the
  // negative position divided by the same size. That gives about 1.283, 3.5, -0.167 and -0.75.
  EXPECT_NEAR(scaled->facetexpara.x, 770.0 / 600, 1e-6);
  EXPECT_NEAR(scaled->facetexpara.y, 1400.0 / 400, 1e-6);
  EXPECT_NEAR(scaled->facetexpara.z, -100.0 / 600, 1e-6);
  EXPECT_NEAR(scaled->facetexpara.w, -300.0 / 400, 1e-6);
  // A template point at the picture's far corner maps to picture coordinate (1, 1).
  const maths::vector2 t((100 + 600) / 770.0f, (300 + 400) / 1400.0f);
  // Traced: 700 / 770 * 1.283 - 0.167 = 1 across, and 700 / 1400 * 3.5 - 0.75 = 1 down.
  EXPECT_NEAR(t.x * scaled->facetexpara.x + scaled->facetexpara.z, 1.0, 1e-5);
  EXPECT_NEAR(t.y * scaled->facetexpara.y + scaled->facetexpara.w, 1.0, 1e-5);

  const auto original =
      Loaded(R"({"imagePath": "small.png", "position": [0, 0], "original_image_size": [512, 512]})");
  // The size in the entry replaces the 256 by 256 of the file, so a reduced picture still covers
  // the area it was drawn for.
  EXPECT_EQ(original->imageSize, maths::vector2(512, 512));
}

TEST_F(FacecoverTest, MissingKeysOrMeshLoadNothing) {
  Picture("a.png", 4, 4);
  // The entries lack the picture path, lack the position, or are an array instead of a table.
  // Rendering such an overlay is allowed and gives 0.
  for (const char* entry : {R"({"position": [0, 0]})", R"({"imagePath": "a.png"})", R"([])"}) {
    const auto overlay = Loaded(entry, false);
    EXPECT_FALSE(overlay->isLoaded());
    EXPECT_EQ(overlay->Render(), 0);
  }
  auto unbound = std::make_shared<facecover>(runtime::Current(), camera);
  // A copy, because the loads above left a mesh in the fixture's parameters and only this case
  // should go without one.
  ParseParameters bare = para;
  bare.facecoverpri.reset();  // no mesh written
  EXPECT_FALSE(
      unbound->ParseConfig(Json(R"({"imagePath": "a.png", "position": [0, 0]})"), bare, value::Value()));
  // A picture that cannot be read: false, but the overlay is loaded.
  const auto missing = Loaded(R"({"imagePath": "gone.png", "position": [0, 0]})", false);
  // The parse result and isLoaded answer different questions: with a valid entry but no readable
  // picture the first is false and the second true.
  EXPECT_TRUE(missing->isLoaded());
  // A path that leaves the package is refused.
  const auto outside = Loaded(R"({"imagePath": "../a.png", "position": [0, 0]})", false);
  EXPECT_EQ(outside->texture, nullptr);
}

TEST_F(FacecoverTest, LipTablesNeedTheImageExtension) {
  Picture("a.png", 4, 4);
  Picture("lips_lut.png", 4, 4);
  EXPECT_NE(
      Loaded(R"({"imagePath": "a.png", "position": [0, 0], "lipTablePath": "lips_lut.png"})")->liptexture,
      nullptr);
  // The table file exists, but a path without the extension does not find it. The overlay itself
  // still loads, as the helper expects success here.
  EXPECT_EQ(Loaded(R"({"imagePath": "a.png", "position": [0, 0], "lipTablePath": "lips_lut"})")->liptexture,
            nullptr);
}

TEST_F(FacecoverTest, SeekToLastOnTenFramesShowsFrameNine) {
  for (int i = 0; i < 10; ++i) Picture("seq/seq_" + std::to_string(i) + ".png", 4, 4);
  const auto overlay = Loaded<facecover3New>(R"({"imagePath": "seq", "position": [0, 0]})");
  overlay->SeekToLast();
  // Ten frames at 30 per second last 0.3333 s. Stepping back 0.0001 s gives 0.3332 * 30 = 9.996,
  // which is frame 9; the full length would give 10, past the last frame.
  EXPECT_NEAR(overlay->texturereader.fields().accTime, 10.0 / 30 - 0.0001, 1e-12);
  TriggerArgs args;
  // Starting keeps the time that the seek has set, so the seek may come first.
  overlay->Start(args);
  EXPECT_EQ(overlay->Render(), 9);  // the frame a step of no time draws
  overlay->SeekToMiddle();
  EXPECT_NEAR(overlay->texturereader.fields().accTime, 10.0 / 60, 1e-12);
}

TEST_F(FacecoverTest, AVersion3OverlayFinishesAfterItsLoopsAndStartWhilePlayingChangesNothing) {
  for (int i = 0; i < 3; ++i) Picture("seq/seq_" + std::to_string(i) + ".png", 4, 4);
  const auto overlay = Loaded<facecover3New>(R"({"imagePath": "seq", "position": [0, 0]})");
  // An overlay that was never started already counts as finished, so the loop below needs the
  // Start before it.
  EXPECT_TRUE(overlay->Finished());
  TriggerArgs three;
  three.loop = 3;
  overlay->Start(three);
  TriggerArgs one;
  one.loop = 1;
  overlay->Start(one);  // playing: the loop count stays 3
  EXPECT_EQ(overlay->animLoop, 3);
  int updates = 0;
  // The limit of 100 ends the test if the overlay never finishes. The empty head state shows that
  // playback needs no face.
  while (!overlay->Finished() && updates < 100) {
    overlay->Update(0.05, HeadState{});
    ++updates;
  }
  EXPECT_EQ(overlay->texturereader.GetLoopCount(), 3);
  EXPECT_EQ(updates, 6);  // 3 loops of 0.1 s (3 frames at 30 per second) at 0.05 s a step
}

TEST_F(FacecoverTest, SplitPicturesTakeTheirColourAndAlphaFilesFromTheCompressedRecord) {
  Picture("looks/eye_rgb.pkm", 8, 8);  // PNG bytes under the compressed name
  Picture("looks/eye_a.pkm", 8, 8);
  for (int i = 0; i < 2; ++i) {
    Picture("looks/lid/lid_0" + std::to_string(i) + "_rgb.pkm", 8, 8);
    Picture("looks/lid/lid_0" + std::to_string(i) + "_a.pkm", 8, 8);
  }
  const value::Value compress = Json(
      R"({"compress_ext": ".pkm", "compress_split": true, "compress_rgb_fix": "_rgb", "compress_alpha_fix": "_a"})");
  GiveMesh();
  facecover still(runtime::Current(), camera);
  // A split single image is a format text: its placeholder takes each suffix.
  EXPECT_TRUE(
      still.ParseConfig(Json(R"({"imagePath": "looks/eye%s.pkm", "position": [0, 0]})"), para, compress));
  EXPECT_TRUE(still.texturesplit);
  EXPECT_FALSE(still.bseq);
  EXPECT_NE(still.alphatexture, nullptr);
  EXPECT_EQ(still.GetMaterialPath(1), "docs:glimmora/material/facechange_normal_split.material");
  facecover frames(runtime::Current(), camera);
  EXPECT_TRUE(frames.ParseConfig(Json(R"({"imagePath": "looks/lid", "position": [0, 0]})"), para, compress));
  EXPECT_TRUE(frames.bseq);
  // Four files make two frames, since a colour file and its alpha file count as one.
  EXPECT_EQ(frames.texturereader.fields().texCnt, 2);
  EXPECT_EQ(frames.texturereader.fields().loadcount, 2);  // colour and alpha per frame
  // The pattern is the stem, the padded index, the alpha suffix and the extension: index 1 gives
  // lid_01_a.pkm.
  EXPECT_EQ(FrameNamePatterns("lid", {2, ".pkm"}, ReadCompressRecord(compress)).alpha, "lid_%02d_a.pkm");
}

TEST_F(FacecoverTest, AVersion1SequenceStepsAtMostOneFramePeriodAndAStillImageCountsNoLoops) {
  for (int i = 0; i < 4; ++i) Picture("seq/seq_" + std::to_string(i) + ".png", 4, 4);
  Picture("a.png", 4, 4);
  const auto sequence = Loaded(R"({"imagePath": "seq", "position": [0, 0], "tag": "SCREEN"})");
  EXPECT_EQ(sequence->blendIndex, 3);
  EXPECT_EQ(sequence->GetMaterialPath(sequence->blendIndex),
            "docs:glimmora/material/facechange_screen.material");
  // The step is cut to 1/30 s, so a slow frame skips no pictures. Uncut, 0.5 s would run through
  // the 0.133 s sequence more than three times in a single call.
  sequence->lastTimespan = 0.5;  // a slow frame
  sequence->Play();
  EXPECT_TRUE(sequence->isshow);
  EXPECT_NEAR(sequence->texturereader.fields().accTime, 1.0 / 30, 1e-12);
  // With the first call this makes five steps over four frames, so the end is passed once.
  for (int i = 0; i < 4; ++i) sequence->Play();
  EXPECT_EQ(sequence->GetLoopCount(), 1);
  sequence->ResetLoopCount();
  EXPECT_EQ(sequence->GetLoopCount(), 0);

  const auto still = Loaded(R"({"imagePath": "a.png", "position": [0, 0], "tag": "NOT_A_MODE"})");
  // An unknown tag falls back to index 1 and does not stop the load.
  EXPECT_EQ(still->blendIndex, 1);
  for (int i = 0; i < 10; ++i) still->Play();
  EXPECT_EQ(still->GetLoopCount(), 0);
  EXPECT_EQ(still->trigger().GetNextLoopCount(1.0), 0);
}

TEST_F(FacecoverTest, HidingAVersion1OverlayRewindsItsTrigger) {
  Picture("a.png", 4, 4);
  const auto triggered = Loaded(R"({"imagePath": "a.png", "position": [0, 0], "triggerType": 7})");
  triggered->SetShowElement(true);
  EXPECT_FALSE(triggered->isshow);  // showing is the trigger tree's
  // The trigger is put by hand into the middle of a run. Hiding must clear both its state and its
  // frame count, so that the next run starts from the beginning.
  triggered->trigger().stateType = behdefined::stateType::Playing;
  triggered->trigger().curLoopFrame = 12;
  triggered->SetShowElement(false);
  EXPECT_EQ(triggered->trigger().stateType, behdefined::stateType::NULL_STATE);
  EXPECT_EQ(triggered->trigger().GetLoopFrameCount(), 0);
  // Without a triggerType the overlay has no trigger to wait for, and its visibility follows the
  // call directly.
  const auto plain = Loaded(R"({"imagePath": "a.png", "position": [0, 0]})");
  plain->SetShowElement(true);
  EXPECT_TRUE(plain->isshow);
  plain->SetShowElement(false);
  EXPECT_FALSE(plain->isshow);
}

}  // namespace
}  // namespace glimmora::sticker
