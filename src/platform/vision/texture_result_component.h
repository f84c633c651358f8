#pragma once
// The components of the computer-vision module that produce textures: segmentation masks and style
// images. The native work (the networks) is not on this machine: each component makes its result
// textures when it wakes and the host (or a test) feeds their pixels; the results are released
// with the component.
//
// The script layer extends Awake and Destroy of these classes through its rule of extension and runs
// their per-update work in its component hook pass.
#include <memory>
#include <vector>

#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/vision/component_types.h"
#include "value/class_table_fwd.h"

namespace glimmora::vision {

class TextureResultComponent : public tamrixcore::IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  using IComponent::IComponent;

  // The kind of the component (its member Type), a constant of its class.
  int GetKind() const { return kind_; }
  void SetKind(int kind) { kind_ = kind; }

  // The component runs its network (segmentation, transfer) only while Enable is true.
  bool Enable = true;

 protected:
  // The native work of the class: its results are made on waking and released on Destroy.
  virtual void MakeResults() = 0;
  virtual void ReleaseResults() = 0;
  // A result texture: one transparent pixel until the host feeds it.
  static tamrixcore::TexturePtr MakeResultTexture();
  static void ReleaseResult(value::NativePtr& result);

 private:
  void OnAwake() final;
  void OnDestroy() final;
  int kind_ = 0;
};

// Registers the module's component classes with the current runtime's engine and binds their
// members in `classes` (the library's installation does, once).
void RegisterTextureResultComponents(value::ClassTable& classes);

// Replaces the pixels of a result texture (RGBA8); false when it is not a live texture.
bool FeedTexture(const value::NativePtr& result, maths::vector2 size, std::vector<std::uint8_t> pixels);

}  // namespace glimmora::vision
