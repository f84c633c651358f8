#pragma once
// Library effects by script path: "comm:script/tamrixengine/posteffect/" followed by the effect's
// name. Each registration makes one effect object per entity.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"
#include "posteffect/effect.h"
#include "posteffect/tone/alpha_variant.h"

namespace glimmora::posteffect {

inline constexpr std::string_view kScriptFolder = "comm:script/tamrixengine/posteffect/";

// The library path of an effect name.
std::string ScriptPath(std::string_view name);

// Registers effect classes into one catalogue. Each is made per entity with the effect services (the
// registrar's material system), followed by `extra`: what a few effects take besides them. An extra
// named by an lvalue (the file service, the shader vocabulary, a layout constant) is kept by
// reference; one given as a value (the form of an effect class that draws several) is kept as a copy.
class EffectRegistrar {
 public:
  EffectRegistrar(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials)
      : catalogue_(catalogue), materials_(materials) {}

  // E under the library path of `name`.
  template <class E, class... Extra>
  void Add(std::string_view name, Extra&&... extra) {
    AddAt<E>(ScriptPath(name), std::forward<Extra>(extra)...);
  }

  // E under the library path of `name`, then its alpha variant under `name` + "_alpha" (an
  // AlphaVariant of E unless the effect has an alpha class of its own), both made with the same extras.
  template <class E, class Alpha = AlphaVariant<E>, class... Extra>
  void AddWithAlpha(std::string_view name, Extra&... extra) {
    Add<E>(name, extra...);
    Add<Alpha>(std::string(name) + "_alpha", extra...);
  }

  // E at a path of its own.
  template <class E, class... Extra>
  void AddAt(std::string path, Extra&&... extra) {
    catalogue_.Register(std::move(path),
                        [slots = &materials_, ... kept = Keep(std::forward<Extra>(extra))](
                            tamrixcore::PostEffectEntity& entity, gpu_engine::EngineResources& resources) {
                          return std::make_unique<E>(EffectServices{entity, resources, *slots}, kept...);
                        });
  }

 private:
  template <class T>
  static std::reference_wrapper<T> Keep(T& extra) {
    return std::ref(extra);
  }
  template <class T>
  requires(!std::is_lvalue_reference_v<T>) static T Keep(T&& extra) { return std::move(extra); }

  gpu_engine::PostEffectCatalogue& catalogue_;
  tamrixcore::IMaterialSystem& materials_;
};

}  // namespace glimmora::posteffect
