#pragma once
// SequenceAnimation: a textured quad in the default scene that plays a numbered image sequence
// through an AsyncTexture. It shows the empty image as its colour and opacity texture until the first
// frame has arrived, and again once a sequence that does not repeat has ended.
//
//   Play (folder, colour format, alpha format or none, fps, repeat, first frame, keep) -> true: a new
//     AsyncTexture for folder + "/" + format (the previous one is dropped without waiting), keeping
//     the decoded pixels when asked, loaded and preloaded; true whatever the load found.
//   Update (frame time) -> playing, frame number: the player's frame goes to TEXTURE_DIFFUSE (and its
//     alpha frame, when there is one, to TEXTURE_OPACITY); without a frame, or once the sequence has
//     ended, both slots show the empty image. An end makes `playing` false until the next Play.
//   RotateAnimation (radians) turns the quad about z, calls adding up.
//
// The quad's node stays in the default scene until the scene goes or the owner calls Destroy.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/quad_node.h"
#include "render/textures/async_texture.h"

namespace glimmora::render {

class SequenceAnimation {
 public:
  struct Played {
    bool playing = false;
    std::int64_t frame = -1;
  };
  // The arguments of the last Play.
  struct PlayArguments {
    std::string folder, colourFormat;
    std::optional<std::string> alphaFormat;
    double fps = 0;
    bool repeat = false;
    std::int64_t firstFrame = 0;
  };

  explicit SequenceAnimation(const std::string& materialPath);
  virtual ~SequenceAnimation() = default;
  SequenceAnimation(const SequenceAnimation&) = delete;
  SequenceAnimation& operator=(const SequenceAnimation&) = delete;

  bool Play(const std::string& folder, const std::string& colourFormat,
            const std::optional<std::string>& alphaFormat, double fps, bool repeat, std::int64_t firstFrame,
            bool keep = false);
  Played Update(double frameTime);
  // The colour and alpha textures last put on the render (none before the first Update).
  std::pair<tamrixcore::TexturePtr, tamrixcore::TexturePtr> GetCurrentTexture() const {
    return {rgbtexture, alphatexture};
  }
  void RotateAnimation(float radians);
  void SetSequence(int sequence) { quad.SetSequence(sequence); }
  void SetShow(bool show) { quad.SetShow(show); }
  // Deletes the quad's node from the default scene.
  void Destroy() { quad.Destroy(); }

  QuadNode quad;  // node, transform and render
  maths::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::unique_ptr<AsyncTexture> imagereader;
  PlayArguments played;
  bool playing = false;
  tamrixcore::TexturePtr rgbtexture, alphatexture;

 private:
  void Show(const tamrixcore::TexturePtr& colour, const tamrixcore::TexturePtr& alpha);

  int diffuseSlot_ = 0;
  int opacitySlot_ = 0;
};

}  // namespace glimmora::render
