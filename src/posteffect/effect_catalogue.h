#pragma once
// Library effects by script path: "comm:script/tamrixengine/posteffect/" followed by the effect's
// name. Each registration makes one effect object per entity.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"
#include "posteffect/effect.h"

namespace glimmora::posteffect {

inline constexpr std::string_view kScriptFolder = "comm:script/tamrixengine/posteffect/";

// The library path of an effect name.
std::string ScriptPath(std::string_view name);

// Registers effect classes into one catalogue. Each is made per entity with the effect services (the
// registrar's material system), followed by `extra`: what a few effects take besides them (the file
// service, the shader vocabulary, a layout), kept by reference.
class EffectRegistrar {
 public:
  EffectRegistrar(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials)
      : catalogue_(catalogue), materials_(materials) {}

  // E under the library path of `name`.
  template <class E, class... Extra>
  void Add(std::string_view name, Extra&... extra) {
    AddAt<E>(ScriptPath(name), extra...);
  }

  // E at a path of its own.
  template <class E, class... Extra>
  void AddAt(std::string path, Extra&... extra) {
    catalogue_.Register(std::move(path),
                        [slots = &materials_, ... extra = &extra](tamrixcore::PostEffectEntity& entity,
                                                                  gpu_engine::EngineResources& resources) {
                          return std::make_unique<E>(EffectServices{entity, resources, *slots}, *extra...);
                        });
  }

 private:
  gpu_engine::PostEffectCatalogue& catalogue_;
  tamrixcore::IMaterialSystem& materials_;
};

}  // namespace glimmora::posteffect
