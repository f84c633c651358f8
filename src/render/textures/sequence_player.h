#pragma once
// SequencePlayer: the playing of a numbered image sequence through an AsyncTexture and the frame it
// shows, handed to whatever draws it (SetFrameParameter, by material slot). Until the first frame has
// arrived, and again once a sequence that does not repeat has ended, both slots show the empty image.
//
//   Play (folder, colour format, alpha format or none, fps, repeat, first frame, keep) -> true: a new
//     AsyncTexture for folder + "/" + format (the previous one is dropped without waiting), keeping
//     the decoded pixels when asked, loaded and preloaded; true whatever the load found.
//   Update (frame time) -> playing, frame number: the player's frame goes to TEXTURE_DIFFUSE (and its
//     alpha frame, when there is one, to TEXTURE_OPACITY); without a frame, or once the sequence has
//     ended, both slots show the empty image. An end makes `playing` false until the next Play.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/tamrixcore/texture_entity.h"
#include "render/textures/async_texture.h"
#include "value/value.h"

namespace glimmora::render {

class SequencePlayer {
 public:
  struct Played {
    bool playing = false;
    std::int64_t frame = -1;
    // The frame whose picture is shown: `frame` once it has loaded, the one shown before meanwhile
    // (-1 while none is).
    std::int64_t shown = -1;
  };
  // The arguments of the last Play.
  struct PlayArguments {
    std::string folder, colourFormat;
    std::optional<std::string> alphaFormat;
    double fps = 0;
    bool repeat = false;
    std::int64_t firstFrame = 0;
  };

  virtual ~SequencePlayer() = default;
  SequencePlayer(const SequencePlayer&) = delete;
  SequencePlayer& operator=(const SequencePlayer&) = delete;

  bool Play(const std::string& folder, const std::string& colourFormat,
            const std::optional<std::string>& alphaFormat, double fps, bool repeat, std::int64_t firstFrame,
            bool keep = false);
  Played Update(double frameTime);
  // The colour and alpha textures last shown (none before the first Update).
  std::pair<tamrixcore::TexturePtr, tamrixcore::TexturePtr> GetCurrentTexture() const {
    return {rgbtexture, alphatexture};
  }

  std::unique_ptr<AsyncTexture> imagereader;
  PlayArguments played;
  bool playing = false;
  tamrixcore::TexturePtr rgbtexture, alphatexture;

 protected:
  // Registers the two slots with the runtime's material system; its players are that runtime's.
  explicit SequencePlayer(runtime::Runtime& runtime);
  // Where the frames go: the drawing's material parameter of that slot.
  virtual void SetFrameParameter(int slot, const value::Value& value) = 0;
  // Both slots show the empty image.
  void ShowEmpty();

  runtime::Runtime& runtime_;
  int diffuseSlot_ = 0;
  int opacitySlot_ = 0;

 private:
  void Show(const tamrixcore::TexturePtr& colour, const tamrixcore::TexturePtr& alpha);
};

}  // namespace glimmora::render
