#pragma once
// The comic post effect of the filter documents ("docs:filter/comic/comic", queue 320): the comic
// picture of posteffect/stylise (comic_passes.h, comic.h) in the older push form (each draw makes its
// target current, clears its colour and draws one drawable with the pipeline), its materials at
// "docs:/material/...".
//
// Fields, read every frame: preImagePath ("ress:filter/resource/lut_pre.png"), imagePath
// ("ress:filter/resource/lut.png"), saturation (1.0), smooth (1.0, the outline's scale), uLop (8.0).
// Both tables are filtered linearly. Targets A-F keep the size given to Initialize; Resizeview only
// renews the texel size that draws 2-10 send as "UNIFORM_uOs". A missing image or material is the
// engine's to report: the draws go on without it.
#include <span>
#include <string_view>

#include "platform/corelib/file_system.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "posteffect/stylise/comic.h"

namespace glimmora::filter {

inline constexpr std::string_view kComicPath = "docs:filter/comic/comic";

using posteffect::ComicDraw;
using posteffect::ComicDraws;
using posteffect::ComicMaterial;
using posteffect::ComicNumber;
using posteffect::ComicSlots;
using posteffect::ComicSource;
using posteffect::ComicTarget;
using posteffect::ComicTexture;

// The filter comic's layout, and its material paths by ComicMaterial.
const posteffect::ComicLayout& FilterComicLayout();
std::span<const std::string_view> ComicMaterialPaths();

void RegisterComicEffect(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials,
                         const corelib::IFileSystem& files);

}  // namespace glimmora::filter
