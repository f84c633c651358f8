#include "posteffect/stylise/edge_toon.h"

namespace glimmora::posteffect {
namespace {

BoundPassLayout FindEdgeLayout() {
  BoundPassLayout layout;
  layout.pass = {kFindEdgeMaterial, 100, "_MainTex", true};
  layout.sizeSlot = "ImageSize";
  layout.slots = {"ImageSize", "POST_EFFECT_ALPHA"};
  layout.postEffectAlpha = 1.0f;
  return layout;
}

BoundPassLayout ToonLayout(const corelib::IFileSystem& files) {
  BoundPassLayout layout;
  layout.pass.material = kToonMaterial;
  layout.pass.queue = 310;
  layout.pass.files = &files;
  layout.slots = {"TARGETSIZE"};
  return layout;
}

}  // namespace

FindEdge::FindEdge(const EffectServices& services) : BoundPassEffect(services, FindEdgeLayout()) {}

Toon::Toon(const EffectServices& services, const corelib::IFileSystem& files)
    : BoundPassEffect(services, ToonLayout(files)) {}

}  // namespace glimmora::posteffect
