#pragma once
// VideoFrameNode: draws decoded video frames on a quad. Each frame's planes (and those of a second
// frame that carries alpha) become textures through the video-processing module's frame converter;
// the material, picked by pixel format, converts them with the colour offset and matrix of the
// frame's standard and range, and places the quad with the model, view-projection and video
// (rotation and flip) matrices. With identity matrices the quad covers the whole target, the first
// texture row at the top edge. The node is not culled: its matrices, not its transform, place it.
//
// Textures: one per plane, the video planes first, then the alpha planes, at most four in all, bound
// to TEXTURE_1 .. TEXTURE_4. Planes beyond the fourth texture get none and are not refreshed.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/tamrixcore/texture_entity.h"
#include "platform/videoprocess/frame_converter.h"
#include "render/nodes/render_node.h"

namespace glimmora::render {

class VideoFrameNode : public RenderNode {
 public:
  // Its slots are registered in the engine's material system.
  VideoFrameNode(tamrixcore::Engine& engine, const std::optional<videoprocess::FrameParam>& videoParam,
                 const std::optional<videoprocess::FrameParam>& alphaParam = std::nullopt);

  void SetModelMatrix(const maths::Matrix44& m);
  void SetViewProjectMatrix(const maths::Matrix44& m);
  void PutVideoFrame(const videoprocess::VideoFrame& videoFrame,
                     const std::optional<videoprocess::VideoFrame>& alphaFrame = std::nullopt);

  // The uniform slots, registered at construction.
  int VIEW_PROJECT_MATRIX = 0, MODEL_MATRIX = 0, VIDEO_MATRIX = 0, COLOR_OFFSET = 0, COLOR_MATRIX = 0;
  std::array<int, 4> TEXTURE_SLOTS{};

  std::unique_ptr<videoprocess::VideoFrameToTextureStream> video2Tex, alpha2Tex;
  std::vector<tamrixcore::TexturePtr> textures;
  std::string material;

 private:
  struct PlaneSource {
    const videoprocess::VideoFrameToTextureStream* converter;
    int stream;
  };
  void RegisterSlots(tamrixcore::IMaterialSystem& materials);
  void SetColour(const videoprocess::FrameParam& param);
  void SetupTextures(const std::optional<videoprocess::FrameParam>& videoParam,
                     const std::optional<videoprocess::FrameParam>& alphaParam);
  std::vector<PlaneSource> planes_;
};

// The quad: positions (x, y, z, w) (1, 1, 0, 1), (-1, 1, 0, 1), (-1, -1, 0, 1), (1, -1, 0, 1), texture
// coordinates (1, 0), (0, 0), (0, 1), (1, 1), as half floats; indices 0, 1, 3, 2 for a strip.
tamrixcore::VertexStreamPtr VideoQuadVertices();
tamrixcore::IndicesStreamPtr VideoQuadIndices();

}  // namespace glimmora::render
