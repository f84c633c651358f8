/*
 * Builds the quad, material and parameter slots of a video frame node, then feeds each new frame's
 * planes into its textures. The constructor fixes the layout: a converter per given stream, one
 * texture per plane used, and planes_ recording which converter stream feeds which texture.
 * PutVideoFrame then runs the converters and copies every recorded stream into the texture of the
 * same index. Constructor order matters, because the slot fields hold 0 until RegisterSlots has
 * run and every parameter is set through them.
 */
#include "render/nodes/video_frame_node.h"

#include <cstdio>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/video_frame_colour.h"
#include "runtime/runtime.h"

namespace glimmora::render {

using namespace tamrixcore;
using value::Value;

namespace {

void Log(const std::string& text) {
  corelib::LogInfo(text);
}

TexturePtr MakePlaneTexture(const videoprocess::TextureStream& stream) {
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureBufferMetadata>(
      TU_WRITE, 1, false, TW_CLAMP_TO_BORDER, TW_CLAMP_TO_BORDER, TF_LINEAR, TF_LINEAR,
      maths::vector2(static_cast<float>(stream.width), static_cast<float>(stream.height)), stream.pixels));
  texture->SetJobType(JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// A failed Setup is only logged and the converter is returned all the same. A non-null converter
// therefore means that a parameter was given, not that its setup worked.
std::unique_ptr<videoprocess::VideoFrameToTextureStream> SetUpConverter(const videoprocess::FrameParam& param,
                                                                        const char* name) {
  auto converter = std::make_unique<videoprocess::VideoFrameToTextureStream>();
  if (!converter->Setup(param)) Log(std::string(name) + ":Setup failed");
  return converter;
}

}  // namespace

VertexStreamPtr VideoQuadVertices() {
  auto v = std::make_shared<VertexStream>();
  v->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 4);
  v->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2);
  const float xy[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  const float uv[4][2] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    v->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{xy[i][0], xy[i][1], 0.0f, 1.0f});
    v->PushVertexData(ATTRIBUTE_COORDNATE0, std::vector<float>{uv[i][0], uv[i][1]});
  }
  return v;
}

IndicesStreamPtr VideoQuadIndices() {
  auto indices = std::make_shared<IndicesStream>(IT_UINT16);
  // As a strip this order gives triangles 0-1-3 and 1-3-2, which together cover the square. The
  // plain order 0, 1, 2, 3 would give 0-1-2 and 1-2-3, which overlap on the left and leave the
  // right quarter empty.
  for (int i : {0, 1, 3, 2}) indices->PushIndicesData(i);
  return indices;
}

VideoFrameNode::VideoFrameNode(tamrixcore::Engine& engine,
                               const std::optional<videoprocess::FrameParam>& videoParam,
                               const std::optional<videoprocess::FrameParam>& alphaParam) {
  VertexStreamPtr vertices = VideoQuadVertices();
  IndicesStreamPtr indices = VideoQuadIndices();
  RegisterSlots(engine.GetMaterialSystem());
  // The material is chosen once, here. Without a video parameter the format falls back to PF_YUY2,
  // and SetColour is skipped, so the video matrix, colour offset and colour matrix are not set by
  // this constructor.
  const videoprocess::PixelFormat format = videoParam ? videoParam->GetPixelFormat() : videoprocess::PF_YUY2;
  material = VideoFrameMaterial(format, alphaParam.has_value());
  CreateResource(material, RM_TRIANGLE_STRIP, vertices, indices);
  SetCull(false);  // the material places the quad by its own matrices, not by the node's transform
  if (videoParam) SetColour(*videoParam);
  // Identity for both matrices leaves the quad at its own -1..1 corners until a caller sets
  // others.
  SetViewProjectMatrix(maths::Matrix44(1.0f));
  SetModelMatrix(maths::Matrix44(1.0f));
  SetupTextures(videoParam, alphaParam);
}

void VideoFrameNode::RegisterSlots(IMaterialSystem& m) {
  VIEW_PROJECT_MATRIX = m.NewParameterSlot(UNIFORM, "VF_VIEW_PROJECT_MATRIX");
  MODEL_MATRIX = m.NewParameterSlot(UNIFORM, "VF_MODEL_MATRIX");
  VIDEO_MATRIX = m.NewParameterSlot(UNIFORM, "VF_VIDEO_MATRIX");
  COLOR_OFFSET = m.NewParameterSlot(UNIFORM, "COLOR_OFFSET");
  COLOR_MATRIX = m.NewParameterSlot(UNIFORM, "COLOR_MATRIX");
  const char* names[4] = {"TEXTURE_1", "TEXTURE_2", "TEXTURE_3", "TEXTURE_4"};
  for (int i = 0; i < 4; ++i) TEXTURE_SLOTS[i] = m.NewParameterSlot(UNIFORM, names[i]);
}

void VideoFrameNode::SetColour(const videoprocess::FrameParam& p) {
  // The longest line fits: 24 characters of text and space, five 32-bit numbers of up to 11
  // characters and four spaces between them make 83, plus the terminator.
  char line[96];
  std::snprintf(line, sizeof line, "GetColorOffsetAndMatrix %d %d %d %d %d", p.GetPixelFormat(),
                p.GetUVOrder(), p.GetRBOrder(), p.GetColorMatrix(), p.GetColorRange());
  Log(line);
  SetParameter(VIDEO_MATRIX, Value(VideoMatrix(p.GetRotation(), p.GetFlip())));
  // Without coefficients for the frame both colour parameters are left untouched, while the video
  // matrix above is set in either case.
  if (std::optional<VideoColour> colour = ColorOffsetAndMatrix(p)) {
    SetParameter(COLOR_OFFSET, Value(colour->offset));
    SetParameter(COLOR_MATRIX, Value(colour->matrix));
  }
}

void VideoFrameNode::SetModelMatrix(const maths::Matrix44& m) {
  SetParameter(MODEL_MATRIX, Value(m));
}

void VideoFrameNode::SetViewProjectMatrix(const maths::Matrix44& m) {
  SetParameter(VIEW_PROJECT_MATRIX, Value(m));
}

void VideoFrameNode::SetupTextures(const std::optional<videoprocess::FrameParam>& videoParam,
                                   const std::optional<videoprocess::FrameParam>& alphaParam) {
  if (videoParam) video2Tex = SetUpConverter(*videoParam, "video2Tex");
  if (alphaParam) alpha2Tex = SetUpConverter(*alphaParam, "alpha2Tex");
  // A stream without a converter counts as zero planes, so the loops below need no null check.
  const int videoCount = video2Tex ? video2Tex->GetTextureStreamCount() : 0;
  const int alphaCount = alpha2Tex ? alpha2Tex->GetTextureStreamCount() : 0;
  Log("_SetupTextures video tex count is " + std::to_string(videoCount));
  Log("_SetupTextures alpha tex count is " + std::to_string(alphaCount));
  // Video planes take the slots first and alpha planes fill what is left. With three video and two
  // alpha planes, planes_ ends as video 0, 1, 2 and alpha 0; alpha 1 is dropped. The entries hold
  // raw pointers to the converters, so video2Tex and alpha2Tex must not be replaced or reset while
  // planes_ is in use.
  for (int i = 0; i < videoCount && planes_.size() < 4; ++i) planes_.push_back({video2Tex.get(), i});
  for (int i = 0; i < alphaCount && planes_.size() < 4; ++i) planes_.push_back({alpha2Tex.get(), i});
  for (std::size_t i = 0; i < planes_.size(); ++i) {
    // textures grows in step with planes_, so index i names the same plane in both and in
    // TEXTURE_SLOTS. PutVideoFrame relies on that pairing.
    textures.push_back(MakePlaneTexture(*planes_[i].converter->GetTextureStream(planes_[i].stream)));
    SetParameter(TEXTURE_SLOTS[i], Value(textures.back()));
  }
}

void VideoFrameNode::PutVideoFrame(const videoprocess::VideoFrame& videoFrame,
                                   const std::optional<videoprocess::VideoFrame>& alphaFrame) {
  if (video2Tex && !video2Tex->PutVideoFrame(videoFrame)) Log("video2Tex:PutVideoFrame failed");
  // With an alpha converter but no alpha frame, a default-constructed frame is handed over, so the
  // converter is still called for every video frame. A failure of either converter is logged and
  // does not stop the refresh below.
  if (alpha2Tex && !alpha2Tex->PutVideoFrame(alphaFrame.value_or(videoprocess::VideoFrame{})))
    Log("alpha2Tex:PutVideoFrame failed");
  for (std::size_t i = 0; i < textures.size(); ++i) {
    // The stream is fetched anew for each frame, so the texture gets the current size and pixels,
    // not those seen at construction.
    auto stream = planes_[i].converter->GetTextureStream(planes_[i].stream);
    textures[i]->ChangeTextureBuffer(
        maths::vector2(static_cast<float>(stream->width), static_cast<float>(stream->height)),
        stream->pixels);
  }
}

}  // namespace glimmora::render
