#pragma once
// The outline family (queue 310, field `Queue`), each one pass from Scene into Output through one
// material resolved with the file service's PathAssembly, the scene in TEXTURE_DIFFUSE and the view
// size in pixels in TARGETSIZE:
//
//   "outline" (`Outline`): the scene's outlines, dark on white; publishes nothing;
//   "outline_expand" (`OutlineExpand`): the outlines widened by `sigma` pixels (SIGMA);
//   "outline_combine" (`OutlineCombine`): the scene smoothed within the range width `sigma_r`
//     (SIGMA_R) with its outlines, from `prethreshold` to `threshold` (PRETHRESHOLD, THRESHOLD), in
//     the colours of `SourceTex` (TEXTURE_DIFFUSE2);
//   "comic_combine" (`ComicCombine`): the scene smoothed within `sigma_r` with `SourceTex` laid over
//     it by its alpha.
//
// Number fields start at 0.0 (one-component vectors), `SourceTex` as an empty texture entity.
#include "platform/corelib/file_system.h"
#include "posteffect/stylise/bound_pass.h"

namespace glimmora::posteffect {

inline constexpr std::string_view kOutlineMaterial = "comm:documents/material/outline.material";
inline constexpr std::string_view kOutlineExpandMaterial = "comm:documents/material/outline_expand.material";
inline constexpr std::string_view kOutlineCombineMaterial =
    "comm:documents/material/outline_combine.material";
inline constexpr std::string_view kComicCombineMaterial = "comm:documents/material/comic_combine.material";

class Outline final : public BoundPassEffect {
 public:
  Outline(const EffectServices& services, const corelib::IFileSystem& files);
};

class OutlineExpand final : public BoundPassEffect {
 public:
  OutlineExpand(const EffectServices& services, const corelib::IFileSystem& files);
};

class OutlineCombine final : public BoundPassEffect {
 public:
  OutlineCombine(const EffectServices& services, const corelib::IFileSystem& files);
};

class ComicCombine final : public BoundPassEffect {
 public:
  ComicCombine(const EffectServices& services, const corelib::IFileSystem& files);
};

}  // namespace glimmora::posteffect
