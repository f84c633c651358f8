/*
 * Registers posteffect::Comic under kComicPath with the material paths, queue number and
 * lookup-table settings of the filter documents. One layout object feeds both the registration and
 * the material list, so a path edited there changes in both.
 */
#include "filter/comic/comic_effect.h"

#include <string>

#include "posteffect/effect_catalogue.h"

namespace glimmora::filter {

const posteffect::ComicLayout& FilterComicLayout() {
  // Built on the first call and kept until the program ends, so references and spans handed out
  // stay valid. The materials are read by ComicMaterial, so their order matters.
  static const posteffect::ComicLayout layout{
      .queue = 320,
      .queueField = {},  // the filter keeps no queue field
      .materials = {"docs:/material/labcolor.material", "docs:/material/dirmap.material",
                    "docs:/material/dirblur.material", "docs:/material/dirfinal.material",
                    "docs:/material/disgauss.material", "docs:/material/outline1.material",
                    "docs:/material/outline2.material", "docs:/material/comic.material"},
      .preLutField = "preImagePath",
      .lutField = "imagePath",
      .preLutDefault = "ress:filter/resource/lut_pre.png",
      .lutDefault = "ress:filter/resource/lut.png",
      .firstTables = posteffect::TextureLoad::Linear(),
      .laterTables = posteffect::TextureLoad::Linear(),
      .passForm = false};
  return layout;
}

std::span<const std::string_view> ComicMaterialPaths() {
  return FilterComicLayout().materials;
}

void RegisterComicEffect(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials,
                         const corelib::IFileSystem& files) {
  posteffect::EffectRegistrar(catalogue, materials)
      .AddAt<posteffect::Comic>(std::string(kComicPath), files, FilterComicLayout());
}

}  // namespace glimmora::filter
