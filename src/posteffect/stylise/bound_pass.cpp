/*
 * Turns a list of fields into uniforms of one material. Prepare registers the slots, publishes the
 * fields and fills fieldSlots_, numbers_ and textures_, which share the index of layout_.fields.
 * UpdateParameters walks the same index, reads each field through kept_ with the stored value as
 * its fallback, and sends the result to the material. Resizeview touches only the size uniform.
 */
#include "posteffect/stylise/bound_pass.h"

#include <string>

#include "platform/corelib/log.h"

namespace glimmora::posteffect {
namespace {

// An empty handle becomes nullopt, so kept_.Read sees a field of another kind as unreadable rather
// than as a null texture.
std::optional<tamrixcore::TexturePtr> TextureOf(const value::Value& field) {
  if (tamrixcore::TexturePtr texture = field.asHandleOf<tamrixcore::TextureEntity>()) return texture;
  return std::nullopt;
}

}  // namespace

namespace {

// Takes the layout by value, so the caller's own is untouched. Only the address of files is
// stored, so the service must outlive its use by the effect.
BoundPassLayout WithFiles(BoundPassLayout layout, const corelib::IFileSystem& files) {
  layout.pass.files = &files;
  return layout;
}

}  // namespace

BoundPassEffect::BoundPassEffect(const EffectServices& services, const BoundPassLayout& layout)
    : OnePassEffect(services, layout.pass), layout_(layout) {}

BoundPassEffect::BoundPassEffect(const EffectServices& services, const BoundPassLayout& layout,
                                 const corelib::IFileSystem& files)
    : BoundPassEffect(services, WithFiles(layout, files)) {}

void BoundPassEffect::Prepare(EffectHost& host, maths::vector2 size) {
  for (std::string_view slot : layout_.slots) Slot(host, slot);
  sizeSlot_ = Slot(host, layout_.sizeSlot);
  for (const BoundField& field : layout_.fields) {
    fieldSlots_.push_back(Slot(host, field.slot));
    numbers_.push_back(field.number);
    tamrixcore::TexturePtr texture;
    if (field.texture) {
      if (!layout_.image.empty()) texture = host.LoadTexture(layout_.image);
      // An image that cannot be loaded is logged by the host; the field then starts empty.
      if (!texture) texture = std::make_shared<tamrixcore::TextureEntity>();
      SetField(field.name, value::Value(texture));
    } else {
      SetField(field.name, value::Value(maths::vector1{field.number}));
    }
    // Pushed for number fields too, as null, so that textures_[i] stays in step with fields[i].
    textures_.push_back(texture);
  }
  Write(sizeSlot_, size);
  if (layout_.postEffectAlpha) Write(PostEffectAlphaSlot(host), *layout_.postEffectAlpha);
  for (const BoundField& field : layout_.fields) host.RegisterScriptParameter(field.name);
}

void BoundPassEffect::Resizeview(maths::vector2 size) {
  if (Material()) Write(sizeSlot_, size);
}

void BoundPassEffect::UpdateParameters(EffectHost& host) {
  for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
    const BoundField& field = layout_.fields[i];
    if (field.texture) {
      const tamrixcore::TexturePtr texture = kept_.Read(host, field.name, textures_[i], TextureOf);
      host.SetParameter(Material(), fieldSlots_[i], value::Value(texture));
    } else {
      Write(fieldSlots_[i], kept_.Scalar(host, field.name, numbers_[i]));
    }
  }
}

}  // namespace glimmora::posteffect
