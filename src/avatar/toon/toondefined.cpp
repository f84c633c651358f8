/*
 * Supplies the texts and the default mesh table that toon models share. Each public function
 * builds its value in a local static on the first call and answers a reference to it from then on;
 * the hair and skin texts extend the common includes.
 */
#include "avatar/toon/toondefined.h"

namespace glimmora::avatar::toon::toondefined {
namespace {

// "coordinate.shader" gives `#include "comm:documents/material/shaders/coordinate.shader"` and a
// line break.
std::string IncludeLine(const char* library) {
  return std::string("#include \"") + kShaderFolder + library + "\"\n";
}

}  // namespace

const std::string& CommonIncludes() {
  // The lambda is called at once, so the finished text can be const and is built a single time.
  static const std::string text = [] {
    std::string lines;
    for (const char* library :
         {"surfacelighting.shader", "directionlight.shader", "ambientlight.shader", "coordinate.shader",
          "pointlight.shader", "spotlight.shader", "transform.shader", "sampling.shader", "outputs.shader",
          "linerdepth.shader", "packagedepth.shader"})
      lines += IncludeLine(library);
    return lines;
  }();
  return text;
}

const std::string& hair_includeStr() {
  // IncludeLine already ends its line, so the leading line break here produces the empty one.
  static const std::string text = CommonIncludes() + IncludeLine("charahair.shader") + "\n#OUTPUT TRUE\n";
  return text;
}

const std::string& skin_includeStr() {
  static const std::string text = CommonIncludes() + IncludeLine("charaskin.shader");
  return text;
}

const MatUse& matuse() {
  // Keys must match the config's names in full, "./data/" and ".mesh" included; "skin.mesh" alone
  // finds nothing. Meshes that share a type still get separate builders.
  static const MatUse table = {
      {"./data/button.mesh", "body"},
      {"./data/cheek.mesh", "mat_cheek"},
      {"./data/hair_accce.mesh", "body"},
      {"./data/hair_front.mesh", "hair"},
      {"./data/hair_frontside.mesh", "hair"},
      {"./data/hairband.mesh", "body"},
      {"./data/leg.mesh", "body"},
      {"./data/shirts.mesh", "body"},
      {"./data/shirts_sode.mesh", "body"},
      {"./data/shirts_sode_back.mesh", "body"},
      {"./data/skin.mesh", "skin1"},
      {"./data/tail.mesh", "hair"},
      {"./data/tail_bottom.mesh", "hair"},
      {"./data/uwagi.mesh", "body"},
      {"./data/uwagi_bk.mesh", "body"},
      {"./data/blw_def.mesh", "eyeline"},
      {"./data/el_def.mesh", "eyeline"},
      {"./data/eye_base_old.mesh", "eyebase"},
      {"./data/eye_def.mesh", "face"},
      {"./data/eye_l_old.mesh", "eye_l1"},
      {"./data/eye_r_old.mesh", "eye_r1"},
      {"./data/head_back.mesh", "face"},
      {"./data/mth_def.mesh", "face"},
  };
  return table;
}

}  // namespace glimmora::avatar::toon::toondefined
