#pragma once
// The frame of the single-pass stylisation filters: a one-pass effect whose published fields are
// each bound to a uniform slot of its material, in Initialize and again at every Process (so a
// field replaced by a new value object shows in the next frame), with the view size in pixels in a
// size uniform written in Initialize and at every Resizeview. A number field is sent as the float
// it holds (a one-component vector or a plain number); a texture field as its texture, an empty
// texture entity (sampling transparent black) until a caller sets one unless the layout names an
// image loaded in Initialize. A field that holds another kind keeps the value bound last and is
// logged once (its value stays as the caller wrote it).
#include <optional>
#include <string_view>
#include <vector>

#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/kept_fields.h"
#include "posteffect/tone/alpha_variant.h"

namespace glimmora::posteffect {

struct BoundField {
  std::string_view name;
  std::string_view slot;
  float number = 0.0f;   // the default of a number field
  bool texture = false;  // a texture field
};

struct BoundPassLayout {
  OnePassLayout pass;
  std::string_view sizeSlot = "TARGETSIZE";
  std::vector<std::string_view> slots = {};   // the uniform slots, in order of registration
  std::vector<BoundField> fields = {};        // published in this order
  std::optional<float> postEffectAlpha = {};  // written once, in Initialize
  std::string_view image = {};                // the texture field's default image (empty: an empty texture)
};

class BoundPassEffect : public OnePassEffect {
 public:
  BoundPassEffect(const EffectServices& services, const BoundPassLayout& layout);
  // The layout's material path resolved with the file service's PathAssembly before it is made.
  BoundPassEffect(const EffectServices& services, const BoundPassLayout& layout,
                  const corelib::IFileSystem& files);

  void Resizeview(maths::vector2 size) override;

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  BoundPassLayout layout_;
  int sizeSlot_ = 0;
  std::vector<int> fieldSlots_;
  std::vector<float> numbers_;                    // the value bound last, per number field
  std::vector<tamrixcore::TexturePtr> textures_;  // the texture bound last, per texture field
  KeptFields kept_;
};

}  // namespace glimmora::posteffect
