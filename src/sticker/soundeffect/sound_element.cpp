/*
 * Chooses the sound implementation once, at construction, and hands it the parse with just the
 * package folder.
 */
#include "sticker/soundeffect/sound_element.h"

#include "sticker/soundeffect/soundeffect3_new.h"

namespace glimmora::sticker {

SoundElement::SoundElement(runtime::Runtime& runtime, bool version3) {
  if (!version3) {
    sound_ = std::make_shared<soundeffect>(runtime);
    return;
  }
  auto sound = std::make_shared<soundeffect3New>(runtime);
  // Taken before the move empties `sound`; the pointer stays valid because sound_ then owns the
  // same object.
  effect_ = sound.get();
  sound_ = std::move(sound);
}

bool SoundElement::ParseConfig(const value::Value& input, ParseParameters& parameters) {
  return sound_->ParseConfig(input, parameters.folder);
}

}  // namespace glimmora::sticker
