#include "posteffect/stylise/outline.h"

namespace glimmora::posteffect {
namespace {

constexpr int kQueue = 310;

BoundPassLayout Layout(std::string_view material, const corelib::IFileSystem& files,
                       std::vector<std::string_view> slots, std::vector<BoundField> fields) {
  BoundPassLayout layout;
  layout.pass.material = material;
  layout.pass.queue = kQueue;
  layout.pass.files = &files;
  layout.slots = std::move(slots);
  layout.fields = std::move(fields);
  return layout;
}

}  // namespace

Outline::Outline(const EffectServices& services, const corelib::IFileSystem& files)
    : BoundPassEffect(services, Layout(kOutlineMaterial, files, {"TARGETSIZE"}, {})) {}

OutlineExpand::OutlineExpand(const EffectServices& services, const corelib::IFileSystem& files)
    : BoundPassEffect(services,
                      Layout(kOutlineExpandMaterial, files, {"SIGMA", "TARGETSIZE"}, {{"sigma", "SIGMA"}})) {}

OutlineCombine::OutlineCombine(const EffectServices& services, const corelib::IFileSystem& files)
    : BoundPassEffect(services,
                      Layout(kOutlineCombineMaterial, files,
                             {"TARGETSIZE", "PRETHRESHOLD", "THRESHOLD", "SIGMA_R", "TEXTURE_DIFFUSE2"},
                             {{"prethreshold", "PRETHRESHOLD"},
                              {"threshold", "THRESHOLD"},
                              {"sigma_r", "SIGMA_R"},
                              {"SourceTex", "TEXTURE_DIFFUSE2", 0.0f, true}})) {}

ComicCombine::ComicCombine(const EffectServices& services, const corelib::IFileSystem& files)
    : BoundPassEffect(services,
                      Layout(kComicCombineMaterial, files, {"TARGETSIZE", "SIGMA_R", "TEXTURE_DIFFUSE2"},
                             {{"sigma_r", "SIGMA_R"}, {"SourceTex", "TEXTURE_DIFFUSE2", 0.0f, true}})) {}

}  // namespace glimmora::posteffect
