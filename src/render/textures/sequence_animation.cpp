#include "render/textures/sequence_animation.h"

#include "platform/tamrixcore/engine.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"
#include "value/value.h"

namespace glimmora::render {

namespace {
int UniformSlot(std::string_view name) {
  return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, name);
}
}  // namespace

SequenceAnimation::SequenceAnimation(const std::string& materialPath)
    : diffuseSlot_(UniformSlot("TEXTURE_DIFFUSE")), opacitySlot_(UniformSlot("TEXTURE_OPACITY")) {
  quad.SetName("SequenceAnimation");
  quad.SetLocalRotation(rotation);
  quad.SetCull(false);
  quad.CreateResource(materialPath);
  const tamrixcore::TexturePtr empty = emptyimage::GetImage();
  quad.SetParameter(diffuseSlot_, value::Value(empty));
  quad.SetParameter(opacitySlot_, value::Value(empty));
}

bool SequenceAnimation::Play(const std::string& folder, const std::string& colourFormat,
                             const std::optional<std::string>& alphaFormat, double fps, bool repeat,
                             std::int64_t firstFrame, bool keep) {
  played = {folder, colourFormat, alphaFormat, fps, repeat, firstFrame};
  playing = true;
  imagereader = std::make_unique<AsyncTexture>();
  imagereader->SetKeepSource(keep);
  imagereader->SequentialLoad(fps, repeat, firstFrame, folder + "/" + colourFormat,
                              alphaFormat ? folder + "/" + *alphaFormat : std::string());
  imagereader->Preloading();
  return true;
}

void SequenceAnimation::Show(const tamrixcore::TexturePtr& colour, const tamrixcore::TexturePtr& alpha) {
  quad.SetParameter(diffuseSlot_, value::Value(colour));
  rgbtexture = colour;
  if (!alpha) return;  // the opacity slot keeps what it had
  quad.SetParameter(opacitySlot_, value::Value(alpha));
  alphatexture = alpha;
}

SequenceAnimation::Played SequenceAnimation::Update(double frameTime) {
  const AsyncTexture::Frame frame = imagereader ? imagereader->Update(frameTime) : AsyncTexture::Frame{};
  if (frame.color && frame.playing) {
    Show(frame.color, frame.alpha);
  } else {
    const tamrixcore::TexturePtr empty = emptyimage::GetImage();
    quad.SetParameter(diffuseSlot_, value::Value(empty));
    quad.SetParameter(opacitySlot_, value::Value(empty));
    rgbtexture = alphatexture = empty;
    if (!frame.playing) playing = false;
  }
  return {playing, frame.order};
}

void SequenceAnimation::RotateAnimation(float radians) {
  rotation = rotation * maths::RotateAxis(maths::vector3(0.0f, 0.0f, 1.0f), radians);
  quad.SetLocalRotation(rotation);
}

}  // namespace glimmora::render
