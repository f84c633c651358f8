/*
 * Fills the script registry with makers for the built-in filter packages, keyed by script path. A
 * package gets two entries: a main script, built around the runtime's services, and a post-effect
 * script described by a OnePassLook. The makers take the runtime as their argument, so
 * registration itself fetches no service and opens no file.
 */
#include "filter/builtin/builtin_filters.h"

#include <memory>
#include <string>

#include "filter/builtin/dolly_main.h"
#include "filter/builtin/historical_rgb_main.h"
#include "filter/builtin/one_pass_script.h"
#include "filter/builtin/ripple_main.h"
#include "filter/builtin/split_screen_main.h"
#include "filter/builtin_scripts.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"

namespace glimmora::filter {
namespace {

// For "ripple" this gives "docs:filter/ripple/filter/". The trailing slash lets callers append a
// file name directly.
std::string Folder(std::string_view package) {
  return "docs:filter/" + std::string(package) + "/filter/";
}

// The maker copies the look, because callers pass a temporary that is gone by the time the maker
// runs. The key for package and file "halfcolor" is
// "docs:filter/halfcolor/filter/resource/halfcolor".
void RegisterPostEffect(BuiltinScripts& scripts, std::string_view package, std::string_view file,
                        const OnePassLook& look) {
  scripts.Register(Folder(package) + "resource/" + std::string(file), [look](runtime::Runtime& runtime) {
    return OnePassScriptObject(runtime.Get<corelib::IFileSystem>(), look);
  });
}

// Serves main scripts that are constructible from the services alone. The dolly scripts also need
// their package, so they have a maker of their own.
template <class Script>
BuiltinScriptMaker MainMaker() {
  return [](runtime::Runtime& runtime) {
    return MainScriptObject(std::make_shared<Script>(ServicesOf(runtime)));
  };
}

std::string Material(std::string_view package, std::string_view file) {
  return Folder(package) + "resource/material/" + std::string(file);
}

}  // namespace

void RegisterBuiltinFilterPackages(BuiltinScripts& scripts) {
  using Form = OnePassLook::Form;
  for (const DollyPackage& package : DollyFamily()) {
    // Capturing the package by reference relies on DollyFamily() returning a static list; a list
    // built per call would leave the maker, and the DollyMain that keeps the reference, dangling.
    scripts.Register(Folder(package.name) + "dollymain", [&package](runtime::Runtime& runtime) {
      return MainScriptObject(std::make_shared<DollyMain>(ServicesOf(runtime), package));
    });
    // These names have to match the slots DollyMain::Initialize passes to its effect, including
    // the third one that only the mouth package has.
    std::vector<std::string> slots = {"UNIFORM_CENTER", "UNIFORM_SCALE"};
    if (package.mouth) slots.emplace_back("UNIFORM_AMP");
    RegisterPostEffect(
        scripts, package.name, "dolly",
        {"dolly", true, 310, Material(package.name, package.material), slots, Form::kPipeline, false});
  }
  scripts.Register(Folder("halfcolor") + "spiltscreenmain", MainMaker<SplitScreenMain>());
  RegisterPostEffect(scripts, "halfcolor", "halfcolor",
                     {"halfcolor",
                      false,
                      200,
                      Material("halfcolor", "halfcolor.material"),
                      {"UNIFORM_CENTER", "UNIFORM_SPILT", "UNIFORM_SATURATION", "UNIFORM_LUMINANCE"},
                      Form::kPipeline,
                      false});
  scripts.Register(Folder("historicalrgb") + "historicalrgbmain", MainMaker<HistoricalRgbMain>());
  // The look here uses Form::kContext, while the other packages use kPipeline.
  RegisterPostEffect(scripts, "historicalrgb", "historicalrgb",
                     {"historicalrgb",
                      false,
                      320,
                      Material("historicalrgb", "historicalrgb.material"),
                      {"TEXTURE_RED", "TEXTURE_GREEN", "TEXTURE_BLUE", "TEXTURE_MASK", "UNIFORM_RGBSCALE"},
                      Form::kContext,
                      false});
  scripts.Register(Folder("ripple") + "ripplemain", MainMaker<RippleMain>());
  // The look carries the name "Ripple" with a capital, while the path ends in lowercase "ripple";
  // the two strings are independent.
  RegisterPostEffect(scripts, "ripple", "ripple",
                     {"Ripple",
                      true,
                      320,
                      Material("ripple", "ripple.material"),
                      {"UNIFORM_TIME", "UNIFORM_XYRATIO", "UNIFORM_POINT", "UNIFORM_RADIUS",
                       "UNIFORM_WAVEWIDTH", "UNIFORM_DISFACTOR", "UNIFORM_AMPFACTOR"},
                      Form::kPipeline,
                      true});
}

}  // namespace glimmora::filter
