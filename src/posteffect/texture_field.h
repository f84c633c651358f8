#pragma once
// A field that holds a texture: a texture written by a caller, or the path of an image (a package's
// stored parameters cannot carry a texture, so they name it by path, "ress:badge.png"). A path is
// loaded once, when it differs from the one loaded last; a path that fails is logged once and
// answers nothing until another path comes.
#include <string>

#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/effect_host.h"
#include "value/value.h"

namespace glimmora::posteffect {

class TextureField {
 public:
  explicit TextureField(TextureLoad load = TextureLoad::Nearest()) : load_(load) {}

  // The texture the field stands for; null for a field of another kind or a path that failed.
  tamrixcore::TexturePtr Read(EffectHost& host, const value::Value& field);

 private:
  TextureLoad load_;
  std::string path_;
  tamrixcore::TexturePtr loaded_;
};

}  // namespace glimmora::posteffect
