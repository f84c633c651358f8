/*
 * Keeps past pictures of a layer as tiles by drawing the ring's front texture into one tile of an
 * atlas per update. The constructor builds the ring, derives the tile grid from the two sizes,
 * then gives each atlas a camera, a render target and a block of quads. Update first follows the
 * layer's sequence, then advances the ring, then writes a tile. The tile number newframe, counted
 * from 1, picks the quad to show and goes back to the caller with the atlas textures.
 */
#include "filter/vfx/historical_frame_splice.h"

#include <string>

#include "core/logging.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/view_quad.h"
#include "render/queue/render_queue.h"
#include "render/targets/color_target.h"

namespace glimmora::filter {
namespace {

// Lets through only whole, positive sizes that divide without remainder, so the constructor's
// integer divisions lose nothing. 180 in 720 passes; 200 in 720 leaves 120 and fails; 180.5 fails
// because its cast, 180, differs from it. Testing p > 0 first keeps w % p from dividing by zero.
bool Divides(float part, float whole) {
  const int p = static_cast<int>(part), w = static_cast<int>(whole);
  return p > 0 && w >= p && w % p == 0 && static_cast<float>(p) == part && static_cast<float>(w) == whole;
}

// The tile's four corners in clip space (top left, bottom left, top right, bottom right; stored as half
// floats) and its 16-bit indices 0, 1, 2, 2, 1, 3.
void FillTileStreams(tamrixcore::VertexStream& vertices, tamrixcore::IndicesStream& indices, int row,
                     int column, int wcount, int hcount) {
  using namespace tamrixcore;
  vertices.SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 4);
  vertices.SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2);
  vertices.ReserveBuffer(4);
  // Clip space is 2 units across, so with wcount 4 column 1 spans -0.5 to 0. Rows count downwards
  // from 1: with hcount 4, row 0 spans 1 to 0.5.
  const float left = -1.0f + static_cast<float>(column) * 2.0f / static_cast<float>(wcount);
  const float right = -1.0f + static_cast<float>(column + 1) * 2.0f / static_cast<float>(wcount);
  const float top = 1.0f - static_cast<float>(row) * 2.0f / static_cast<float>(hcount);
  const float bottom = 1.0f - static_cast<float>(row + 1) * 2.0f / static_cast<float>(hcount);
  // The ring's textures are render targets, stored bottom-up: v 1 is their picture's top row, so the
  // tile's top edge samples v 1 and the frame lands upright in the atlas picture.
  const float corners[4][4] = {{left, top, 0.0f, 1.0f},
                               {left, bottom, 0.0f, 0.0f},
                               {right, top, 1.0f, 1.0f},
                               {right, bottom, 1.0f, 0.0f}};
  for (const auto& c : corners) {
    vertices.PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{c[0], c[1], 0.0f, 1.0f});
    vertices.PushVertexData(ATTRIBUTE_COORDNATE0, std::vector<float>{c[2], c[3]});
  }
  indices.ReserveBuffer(6);
  for (std::int64_t index : {0, 1, 2, 2, 1, 3}) indices.PushIndicesData(index);
}

}  // namespace

HistoricalFrameSplice::HistoricalFrameSplice(render::RenderQueue& queue, const render::LayerId& layer,
                                             int frameNum, int sequenceOffset, int interval,
                                             const std::string& materialPath, maths::vector2 frameSize,
                                             std::optional<maths::vector2> givenAtlasSize)
    : HistoricalFrameBase(queue), framNum(frameNum), interval_(interval) {
  diffuseSlot_ = render::UniformSlot("TEXTURE_DIFFUSE");
  if (givenAtlasSize) atlasSize = *givenAtlasSize;
  if (!Divides(frameSize.x, atlasSize.x) || !Divides(frameSize.y, atlasSize.y)) {
    core::ERROR("HistoricalFrameSplice: a frame of " + std::to_string(frameSize.x) + " x " +
                std::to_string(frameSize.y) + " does not divide the atlas of " + std::to_string(atlasSize.x) +
                " x " + std::to_string(atlasSize.y) + "; nothing is kept");
    return;
  }
  Build(layer, frameNum, sequenceOffset, materialPath, frameSize);
  if (IsCleared()) return;
  wcount = static_cast<int>(atlasSize.x) / static_cast<int>(frameSize.x);
  hcount = static_cast<int>(atlasSize.y) / static_cast<int>(frameSize.y);
  // Rounds up so that a partly used atlas still exists: 60 frames at 16 tiles per atlas give 75 /
  // 16 = 4. That makes 64 quads, of which the first 60 are cycled through.
  bigtexnum = (framNum + TilesPerAtlas() - 1) / TilesPerAtlas();
  // Starting on the last tile makes the first write wrap round to tile 1.
  newframe = framNum;
  const std::shared_ptr<render::CameraNode> layerCamera = Queue().GetCamera(layerID);
  if (!layerCamera || !MakeAtlases(*layerCamera, layerCamera->GetSequence() + sequenceOffset, materialPath))
    Clear();
}

bool HistoricalFrameSplice::MakeAtlases(const render::CameraNode& layerCamera, int sequence,
                                        const std::string& materialPath) {
  const maths::vector3 position = layerCamera.GetPosition();
  for (int n = 1; n <= bigtexnum; ++n) {
    auto camera = std::make_shared<render::CameraNode>(atlasSize);
    camera->SetName("Historical Frame Splice Camera " + std::to_string(n));
    camera->Activate();
    camera->CreateRealCameraProjection(layerCamera.GetNear(), layerCamera.GetFar());
    camera->LookAt(position, position + layerCamera.GetForward(), layerCamera.GetUp());
    camera->SetSequence(sequence + n);
    camera->SetClearColor(maths::Color{0.0f, 0.0f, 0.0f, 1.0f});
    tamrixcore::RenderTargetPtr target = render::MakeColorTextureTarget(atlasSize);
    if (!camera->camera || !target) {
      core::ERROR("HistoricalFrameSplice: atlas " + std::to_string(n) + " could not be made for the layer " +
                  layerID.Shown());
      // This camera is not in cameras_ yet, so the Clear that follows a failure in the constructor
      // would not reach it.
      if (camera->camera) camera->Destroy();
      return false;
    }
    camera->AttachRenderTarget(target);
    cameras_.push_back(camera);
    targets_.push_back(target);
    textures_.push_back(target->GetAttachment(tamrixcore::TA_COLOR_0));
    // Appending row by row, atlas after atlas, puts tile t at index t - 1. FollowSequence and
    // WriteTile both rely on that order.
    for (int i = 0; i < hcount; ++i)
      for (int j = 0; j < wcount; ++j) quads_.push_back(MakeTile(i, j, sequence + n, materialPath, *camera));
  }
  return true;
}

std::shared_ptr<render::QuadNode> HistoricalFrameSplice::MakeTile(int row, int column, int sequence,
                                                                  const std::string& materialPath,
                                                                  const render::CameraNode& camera) {
  auto vertices = std::make_shared<tamrixcore::VertexStream>();
  auto indices = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
  FillTileStreams(*vertices, *indices, row, column, wcount, hcount);
  auto quad = std::make_shared<render::QuadNode>();
  quad->SetName("Historical Frame Splice Tile");
  quad->SetShow(false);
  quad->CreateResourceSpecific(materialPath, vertices, indices);
  quad->SetSequence(sequence);
  // The streams are in clip space: placed to fill the camera's view, [-1, 1] spans the atlas.
  render::PlaceToFillView(*quad, camera);
  // Only a starting texture, since WriteTile sets the ring's front one when the tile is written.
  // The modulo keeps the index in range when the grid has more tiles than the ring has textures;
  // the ring must not be empty here.
  const std::size_t position = static_cast<std::size_t>(row * wcount + column) % texqueue.size();
  quad->SetParameter(diffuseSlot_, value::Value(texqueue[position]));
  return quad;
}

void HistoricalFrameSplice::FollowSequence() {
  const std::optional<int> base = BaseSequence();
  if (!base) return;
  const std::size_t perAtlas = static_cast<std::size_t>(TilesPerAtlas());
  for (std::size_t n = 0; n < cameras_.size(); ++n) {
    // Matches the numbering in MakeAtlases, where atlases count from 1. With 16 tiles per atlas, n
    // = 1 covers quads 16 to 31.
    const int sequence = *base + static_cast<int>(n) + 1;
    cameras_[n]->SetSequence(sequence);
    for (std::size_t k = n * perAtlas; k < (n + 1) * perAtlas && k < quads_.size(); ++k)
      quads_[k]->SetSequence(sequence);
  }
}

SpliceFrame HistoricalFrameSplice::Update() {
  if (!Usable()) return {};
  FollowSequence();
  // The interval slows the ring only. With interval_ 3 the ring advances on calls 3, 6 and 9,
  // while WriteTile runs on each call.
  if (++intervalCount_ >= interval_) {
    HistoricalFrameBase::Update();
    intervalCount_ = 0;
  }
  WriteTile();
  return SpliceFrame{textures_, newframe, isGetEnoughFrame, isBegin};
}

void HistoricalFrameSplice::WriteTile() {
  if (wait_ > 0) {
    --wait_;
    return;
  }
  // isBegin is read before it is set below, so the first write still clears the atlases to opaque
  // black and clearing ends with the second. Left on, it would wipe the tiles written earlier.
  if (isBegin && !clearingOff_) {
    for (const auto& camera : cameras_) camera->SetClearFlag(0);
    clearingOff_ = true;
  }
  isBegin = true;
  // The tile written last is hidden (before the first write that is tile N, never shown), so only
  // the tile being written is drawn.
  quads_[static_cast<std::size_t>(newframe - 1)]->SetShow(false);
  newframe = newframe == framNum ? 1 : newframe + 1;
  const auto& tile = quads_[static_cast<std::size_t>(newframe - 1)];
  tile->SetShow(true);
  if (!texqueue.empty()) tile->SetParameter(diffuseSlot_, value::Value(texqueue.front()));
}

void HistoricalFrameSplice::Clear() {
  HistoricalFrameBase::Clear();
  for (const auto& camera : cameras_) {
    camera->Deactivate();
    camera->Destroy();
  }
  for (const auto& quad : quads_) {
    quad->SetShow(false);
    quad->Destroy();
  }
  // Emptying the lists makes Usable answer false and leaves no camera or quad here to be destroyed
  // twice.
  cameras_.clear();
  quads_.clear();
  targets_.clear();
  textures_.clear();
  atlasSize = maths::vector2(static_cast<float>(sizewidth), static_cast<float>(sizeheight));
}

}  // namespace glimmora::filter
