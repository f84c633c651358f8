#pragma once
// HistoricalFrameSplice: the last N input images of a render-queue layer as small tiles of a few large
// atlas textures, so that one full-screen shader reads many past frames through one texture per atlas.
// It is a past-frame ring (HistoricalFrameBase) of N targets of the tile size; each update the newest
// copy of the ring is drawn into the next tile, cycling through N tiles.
//
// Each atlas has a camera of its own (fixed at the atlas size, opaque black clear, at the layer
// camera's sequence + offset + n for atlas n) and one quad per tile at that sequence, only one of
// which is shown at a time. The first three updates write nothing; from the fourth on one tile is drawn
// per update and the atlas cameras stop clearing, so the other tiles keep their pixels. Tile t
// (counted from 1) lies in atlas ceil(t / m), m tiles per atlas, at row (t - 1) mod m div `wcount` from
// the top and column (t - 1) mod m mod `wcount` from the left.
//
// A tile size that does not divide the atlas size in both directions is refused (logged): the object
// is then inert, as after Clear.
#include <optional>
#include <vector>

#include "maths/maths.h"
#include "render/frames/historical_frame_base.h"

namespace glimmora::filter {

// What an update answers.
struct SpliceFrame {
  std::vector<tamrixcore::TexturePtr> atlases;  // in atlas order
  int newframe = 0;                             // the tile (from 1) that holds the newest frame
  bool isGetEnoughFrame = false;                // the ring is full
  bool isBegin = false;                         // tiles are being written
};

class HistoricalFrameSplice : public render::HistoricalFrameBase {
 public:
  static constexpr int sizewidth = 720;
  static constexpr int sizeheight = 1280;
  static constexpr int waitframe = 3;

  HistoricalFrameSplice(render::RenderQueue& queue, const render::LayerId& layer, int frameNum,
                        int sequenceOffset, int interval, const std::string& materialPath,
                        maths::vector2 frameSize, std::optional<maths::vector2> atlasSize = std::nullopt);
  ~HistoricalFrameSplice() override = default;

  // Advances by one frame (see the header's note).
  SpliceFrame Update();
  // Releases the ring, the atlas cameras and the tile quads; the atlas size is the default again.
  void Clear() override;
  // False when the sizes were refused or after Clear.
  bool Usable() const { return !IsCleared() && !cameras_.empty(); }

  int framNum = 0;
  int wcount = 0;
  int hcount = 0;
  int bigtexnum = 0;
  int newframe = 0;
  bool isBegin = false;
  maths::vector2 atlasSize{static_cast<float>(sizewidth), static_cast<float>(sizeheight)};

  const std::vector<tamrixcore::TexturePtr>& AtlasTextures() const { return textures_; }
  const std::vector<tamrixcore::RenderTargetPtr>& AtlasTargets() const { return targets_; }
  // The tile quads, atlas by atlas, rows from the top, columns from the left.
  const std::vector<std::shared_ptr<render::QuadNode>>& TileQuads() const { return quads_; }
  const std::vector<std::shared_ptr<render::CameraNode>>& AtlasCameras() const { return cameras_; }

 private:
  bool MakeAtlases(const render::CameraNode& layerCamera, int sequence, const std::string& materialPath);
  std::shared_ptr<render::QuadNode> MakeTile(int row, int column, int sequence,
                                             const std::string& materialPath,
                                             const render::CameraNode& camera);
  void FollowSequence();
  void WriteTile();
  int TilesPerAtlas() const { return wcount * hcount; }

  int interval_ = 1;
  int intervalCount_ = 0;
  int wait_ = waitframe;
  bool clearingOff_ = false;
  int diffuseSlot_ = 0;
  std::vector<std::shared_ptr<render::CameraNode>> cameras_;
  std::vector<tamrixcore::RenderTargetPtr> targets_;
  std::vector<tamrixcore::TexturePtr> textures_;
  std::vector<std::shared_ptr<render::QuadNode>> quads_;
};

}  // namespace glimmora::filter
