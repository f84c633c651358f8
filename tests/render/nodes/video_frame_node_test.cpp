// VideoFrameNode: material by pixel format, textures per plane, colour offsets and matrices, the
// video matrix, the log lines, refused frames, and I420 frames converted to RGB on the GPU device.
#include <gtest/gtest.h>

#include <cmath>

#include "gpu_drawing.h"
#include "node_fixture.h"
#include "platform/corelib/log.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/video_frame_colour.h"
#include "render/nodes/video_frame_node.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"

namespace glimmora::render {
namespace {

using namespace videoprocess;

// A frame of the parameters' planes, each filled with one value per channel.
VideoFrame FlatFrame(const FrameParam& param, std::vector<std::vector<std::uint8_t>> values) {
  // The caller gives one inner list per plane, in plane order, with at least as many values as the
  // plane has channels. The parameters must be ones that ExpectedPlanes has an answer for, as its
  // result is used directly.
  VideoFrame frame;
  const auto planes = ExpectedPlanes(param);
  for (std::size_t i = 0; i < planes->size(); ++i) {
    const Plane& p = (*planes)[i];
    std::vector<std::uint8_t> data;
    // The channels are interleaved pixel by pixel. A 4x4 I420 frame with {{10}, {20}, {30}} gets
    // sixteen bytes of 10, then two 2x2 planes with four bytes of 20 and four of 30.
    for (int n = 0; n < p.width * p.height; ++n)
      for (int c = 0; c < p.channels; ++c) data.push_back(values[i][static_cast<std::size_t>(c)]);
    frame.planes.push_back(MakePlane(p.width, p.height, p.channels, std::move(data)));
  }
  return frame;
}

TEST_F(NodeTest, TheMaterialFollowsThePixelFormatAndTheAlphaParameters) {
  // Only the planar and semi-planar YUV formats have a separate alpha material; for the others
  // both columns name the same file. YUY2 gets a name here too, although a node made for it sets
  // up no textures.
  const struct {
    PixelFormat format;
    const char* plain;
    const char* alpha;
  } cases[] = {
      {PF_I420, "y_cr_cb.material", "y_cr_cb_a.material"},
      {PF_I444, "y_cr_cb.material", "y_cr_cb_a.material"},
      {PF_I420SP, "y_cr_cb_sp.material", "y_cr_cb_sp_a.material"},
      {PF_RGB, "r_g_b.material", "r_g_b.material"},
      {PF_RGBA, "r_g_b_a.material", "r_g_b_a.material"},
      {PF_GRAY, "gray.material", "gray.material"},
      {PF_YUY2, "r_g_b.material", "r_g_b.material"},
  };
  const std::string folder = kVideoFrameMaterialFolder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(VideoFrameMaterial(c.format, false), folder + c.plain);
    EXPECT_EQ(VideoFrameMaterial(c.format, true), folder + c.alpha);
  }
}

TEST_F(NodeTest, AnI420VideoWithOneAlphaPlaneFillsFourTextures) {
  // The lines checked at the end are written while the node is constructed, so the capture has to
  // be open first.
  corelib::LogCapture log;
  VideoFrameNode node(engine, FrameParam(PF_I420, 4, 4), FrameParam(PF_GRAY, 4, 4));
  ASSERT_EQ(node.textures.size(), 4u);
  EXPECT_EQ(node.material, std::string(kVideoFrameMaterialFolder) + "y_cr_cb_a.material");
  EXPECT_EQ(node.textures[1]->GetSize(), maths::vector2(2, 2)) << "chroma at half size";
  EXPECT_EQ(node.textures[3]->GetSize(), maths::vector2(4, 4));
  // Texture i must be bound to slot i: the three video planes fill slots 0 to 2 and the alpha
  // plane takes slot 3.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(node.render->GetParameter(node.TEXTURE_SLOTS[i]).asHandleOf<tamrixcore::TextureEntity>(),
              node.textures[i]);
  EXPECT_EQ(node.textures[0]->GetWrap().first, tamrixcore::TW_CLAMP_TO_BORDER);
  EXPECT_TRUE(log.Contains("GetColorOffsetAndMatrix 0 0 0 0 0"));
  EXPECT_TRUE(log.Contains("_SetupTextures video tex count is 3"));
  EXPECT_TRUE(log.Contains("_SetupTextures alpha tex count is 1"));
}

TEST_F(NodeTest, ThreeVideoAndThreeAlphaPlanesStillGiveFourTexturesAndRefreshOnlyThose) {
  const FrameParam video(PF_I420, 4, 4), alpha(PF_I420, 4, 4);
  VideoFrameNode node(engine, video, alpha);
  ASSERT_EQ(node.textures.size(), 4u);
  // Each plane has its own value, so a texture filled from the wrong plane shows at once. The
  // alpha planes holding 210 and 220 have no texture to go to.
  node.PutVideoFrame(FlatFrame(video, {{10}, {20}, {30}}), FlatFrame(alpha, {{200}, {210}, {220}}));
  EXPECT_EQ(node.textures[2]->Pixels()[0], 30);
  EXPECT_EQ(node.textures[3]->Pixels()[0], 200) << "the first alpha plane";
}

TEST_F(NodeTest, ColourOffsetsAndMatricesFollowStandardRangeAndChannelOrder) {
  VideoFrameNode node(
      engine, FrameParam(PF_I420, 2, 2).SetColorMatrix(BT_709).SetColorRange(VIDEO_RANGE).SetUVOrder(UV_YVU));
  const value::Value matrixValue = node.render->GetParameter(node.COLOR_MATRIX);
  const auto* matrix = matrixValue.as<maths::Matrix33>();
  ASSERT_TRUE(matrix);
  // (Y, Cr, Cb) in: red takes 1.7927 of the second channel, blue 2.1124 of the third.
  EXPECT_FLOAT_EQ((*matrix)[1][0], 1.7927f);
  // The first index is the column, the input channel, and the second is the row, the output
  // colour. The blue factor is 2 * (1 - 0.0722) * 255 / 224 = 2.1124, where 255 / 224 stretches
  // video-range chroma to full scale.
  EXPECT_FLOAT_EQ((*matrix)[2][2], 2.1124f);
  // This is the share of Cb in green, which is negative: -1.8556 * 0.0722 / 0.7152 * 255 / 224 =
  // -0.2132.
  EXPECT_FLOAT_EQ((*matrix)[2][1], -0.2132f);
  const value::Value offsetValue = node.render->GetParameter(node.COLOR_OFFSET);
  const auto* offset = offsetValue.as<maths::vector3>();
  ASSERT_TRUE(offset);
  // Video-range luma starts at 16, and -16 / 255 = -0.0627451 moves that black level to zero.
  EXPECT_NEAR(offset->x, -0.0627451f, 1e-6f);
  EXPECT_FLOAT_EQ(offset->y, -0.5f);

  const auto bgr = ColorOffsetAndMatrix(FrameParam(PF_RGBA, 2, 2).SetRBOrder(RB_BGR));
  ASSERT_TRUE(bgr);
  // Three different inputs show that the first and third channels swap while the second stays in
  // place.
  EXPECT_EQ(bgr->matrix * maths::vector3(0.1f, 0.2f, 0.3f), maths::vector3(0.3f, 0.2f, 0.1f));
  EXPECT_EQ(bgr->offset, maths::vector3(0.0f));
  // BT_2020 and the YUY2 format have no conversion here, and the result is empty rather than an
  // identity matrix.
  EXPECT_FALSE(ColorOffsetAndMatrix(FrameParam(PF_I420, 2, 2).SetColorMatrix(BT_2020)));
  EXPECT_FALSE(ColorOffsetAndMatrix(FrameParam(PF_YUY2, 2, 2)));
  VideoFrameNode other(engine, FrameParam(PF_YUY2, 2, 2));
  EXPECT_TRUE(other.render->GetParameter(other.COLOR_MATRIX).isAbsent()) << "not worked out, not set";
}

TEST_F(NodeTest, TheVideoMatrixIsTheFlipTimesTheRotation) {
  // The four vectors are columns: this matrix takes x to y and y to -x.
  const maths::Matrix44 rot90(maths::vector4(0, 1, 0, 0), maths::vector4(-1, 0, 0, 0),
                              maths::vector4(0, 0, 1, 0), maths::vector4(0, 0, 0, 1));
  const maths::Matrix44 horz(maths::vector4(-1, 0, 0, 0), maths::vector4(0, 1, 0, 0),
                             maths::vector4(0, 0, 1, 0), maths::vector4(0, 0, 0, 1));
  // The rotation acts first. The point (0, 1) turns to (-1, 0) and is flipped to (1, 0); in the
  // other order it would end at (-1, 0), so the two products can be told apart.
  EXPECT_EQ(VideoMatrix(ROTATE_90, FLIP_HORZ), horz * rot90);
  EXPECT_NE(VideoMatrix(ROTATE_90, FLIP_HORZ), rot90 * horz);
  EXPECT_EQ(VideoMatrix(ROTATE_NONE, FLIP_NONE), maths::Matrix44(1.0f));
  VideoFrameNode node(engine, FrameParam(PF_RGB, 2, 2).SetRotation(ROTATE_90).SetFlip(FLIP_HORZ));
  EXPECT_EQ(node.render->GetParameter(node.VIDEO_MATRIX), value::Value(horz * rot90));
}

TEST_F(NodeTest, APlaneOfTheWrongSizeIsRefusedAndTheTexturesKeepTheirStreams) {
  const FrameParam video(PF_I420, 4, 4);
  VideoFrameNode node(engine, video);
  // A good frame goes in first, so that there are known bytes to compare with after the refusal.
  node.PutVideoFrame(FlatFrame(video, {{50}, {60}, {70}}));
  VideoFrame wrong = FlatFrame(video, {{90}, {90}, {90}});
  // Only plane 1 is wrong: chroma at full size where 2x2 is expected. Plane 0 of the same frame
  // fits and holds 90, yet texture 0 keeps its 50, so one bad plane keeps the whole frame out.
  wrong.planes[1] = MakePlane(4, 4, 1, std::vector<std::uint8_t>(16, 90));
  corelib::LogCapture log;
  node.PutVideoFrame(wrong);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "plane 1 is 4x4x1, not 2x2x1"));
  EXPECT_TRUE(log.Contains("video2Tex:PutVideoFrame failed"));
  EXPECT_EQ(node.textures[0]->Pixels()[0], 50);
  // The earlier failure is cleared, so the next check can only be met by the line from this node's
  // setup.
  log.Clear();
  VideoFrameNode refused(engine, FrameParam(PF_YUY2, 4, 4));
  EXPECT_TRUE(log.Contains("video2Tex:Setup failed"));
  EXPECT_TRUE(refused.textures.empty());
}

// The reference conversion of one YUV pixel, rounded to bytes.
std::array<int, 3> Reference(ColorStandard standard, ColorRange range, int y, int cb, int cr) {
  const bool bt709 = standard == BT_709;
  const bool video = range == VIDEO_RANGE;
  const double kr = bt709 ? 0.2126 : 0.299, kb = bt709 ? 0.0722 : 0.114, kg = 1.0 - kr - kb;
  // Video range puts luma on 16..235 and chroma on 16..240 around 128, while full range uses all
  // 255 steps and centres chroma on 127.5, the same point as an offset of -0.5.
  const double Y = video ? (y - 16) / 219.0 : y / 255.0;
  const double Cb = video ? (cb - 128) / 224.0 : (cb - 127.5) / 255.0;
  const double Cr = video ? (cr - 128) / 224.0 : (cr - 127.5) / 255.0;
  const double r = Y + 2 * (1 - kr) * Cr, b = Y + 2 * (1 - kb) * Cb;
  // Green is solved from Y = kr R + kg G + kb B with the unclamped red and blue; clamping waits
  // until the end. For BT_601 in video range, (81, 90, 240) gives Y 0.2968, Cb -0.1696 and Cr 0.5,
  // hence red 0.9978 and the bytes {254, 0, 0}.
  const double g = (Y - kr * r - kb * b) / kg;
  auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  return {byte(r), byte(g), byte(b)};
}

TEST_F(NodeTest, AnI420FrameOfKnownColoursConvertsToRGBForBothMatrices) {
  gpu::GlesDevice* device = testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the video's pixels");
  GpuInstalled installed(*device);
  ASSERT_TRUE(engine.GetFramework().SetResolution({8, 8}));
  struct Colour {
    int y, cb, cr;
  };
  // Under BT_601 in video range these are close to pure red, green and blue, and a grey. Under the
  // other settings they become other colours, which Reference works out afresh.
  const Colour colours[] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {180, 128, 128}};
  for (ColorStandard standard : {BT_601, BT_709})
    for (ColorRange range : {FULL_RANGE, VIDEO_RANGE})
      for (const Colour& c : colours) {
        SCOPED_TRACE(::testing::Message() << "standard " << standard << " range " << range << " yuv " << c.y
                                          << " " << c.cb << " " << c.cr);
        const FrameParam param = FrameParam(PF_I420, 8, 8).SetColorMatrix(standard).SetColorRange(range);
        VideoFrameNode node(engine, param);
        node.PutVideoFrame(FlatFrame(param, {{static_cast<std::uint8_t>(c.y)},
                                             {static_cast<std::uint8_t>(c.cb)},
                                             {static_cast<std::uint8_t>(c.cr)}}));
        node.SetSequence(70);
        tamrixcore::RenderTargetPtr target = testing::EngineTarget(8, 8);
        std::unique_ptr<CameraNode> camera = TargetCamera(target, 8, 70);
        engine.GetFramework().Draw();
        auto drawn = device->ReadPixels(installed.gpu->TargetOf(*target));
        ASSERT_TRUE(drawn);
        const std::array<int, 3> expected = Reference(standard, range, c.y, c.cb, c.cr);
        // The frame is one flat colour, so a pixel from the middle stands for all of it. The
        // tolerance of 2 leaves room for rounding in the shader and the target.
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(drawn->at(4, 4)[ch], expected[ch], 2) << "channel " << ch;
        // Camera and node go at the end of each of the 16 combinations, so the next one is drawn
        // without them.
        camera->Destroy();
        node.Destroy();
      }
}

}  // namespace
}  // namespace glimmora::render
