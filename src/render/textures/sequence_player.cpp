/*
 * Connects an AsyncTexture to two material slots. Play replaces the reader and starts its first
 * requests; Update, called once per frame, then passes on the reader's current picture or the
 * empty image. The runtime's empty image has to be initialized beforehand, as it is fetched anew
 * whenever it is shown.
 */
#include "render/textures/sequence_player.h"

#include "platform/tamrixcore/engine.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"

namespace glimmora::render {

namespace {
int UniformSlot(runtime::Runtime& runtime, std::string_view name) {
  return runtime.Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, name);
}
}  // namespace

SequencePlayer::SequencePlayer(runtime::Runtime& runtime)
    : runtime_(runtime),
      diffuseSlot_(UniformSlot(runtime, "TEXTURE_DIFFUSE")),
      opacitySlot_(UniformSlot(runtime, "TEXTURE_OPACITY")) {}

bool SequencePlayer::Play(const std::string& folder, const std::string& colourFormat,
                          const std::optional<std::string>& alphaFormat, double fps, bool repeat,
                          std::int64_t firstFrame, bool keep) {
  played = {folder, colourFormat, alphaFormat, fps, repeat, firstFrame};
  playing = true;
  // Dropping the old reader also drops its arrival function, which the registry holds only weakly.
  imagereader = std::make_unique<AsyncTexture>(runtime_);
  imagereader->SetKeepSource(keep);
  imagereader->SequentialLoad(fps, repeat, firstFrame, folder + "/" + colourFormat,
                              alphaFormat ? folder + "/" + *alphaFormat : std::string());
  // After a failed load this does no harm: the reader has no frames, and the next Update sets
  // playing to false.
  imagereader->Preloading();
  return true;
}

void SequencePlayer::Show(const tamrixcore::TexturePtr& colour, const tamrixcore::TexturePtr& alpha) {
  SetFrameParameter(diffuseSlot_, value::Value(colour));
  rgbtexture = colour;
  if (!alpha) return;  // the opacity slot keeps what it had
  SetFrameParameter(opacitySlot_, value::Value(alpha));
  alphatexture = alpha;
}

// Sets the slots only; rgbtexture and alphatexture are left to the caller.
void SequencePlayer::ShowEmpty() {
  const tamrixcore::TexturePtr empty = emptyimage::GetImage(runtime_);
  SetFrameParameter(diffuseSlot_, value::Value(empty));
  SetFrameParameter(opacitySlot_, value::Value(empty));
}

SequencePlayer::Played SequencePlayer::Update(double frameTime) {
  const AsyncTexture::Frame frame = imagereader ? imagereader->Update(frameTime) : AsyncTexture::Frame{};
  if (frame.color && frame.playing) {
    Show(frame.color, frame.alpha);
  } else {
    ShowEmpty();
    rgbtexture = alphatexture = emptyimage::GetImage(runtime_);
    // A frame that is still loading comes with playing true and no colour, so waiting for the
    // first picture does not count as an end.
    if (!frame.playing) playing = false;
  }
  return {playing, frame.order, frame.color && frame.playing ? frame.shown : -1};
}

}  // namespace glimmora::render
