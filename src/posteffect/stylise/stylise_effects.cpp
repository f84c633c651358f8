/*
 * Fills the catalogue with twelve effects, each as a factory under its script path. Nothing is
 * built at registration: a factory makes its effect when the catalogue calls it with an entity and
 * the engine's resources. Effects that resolve paths also get the file service.
 */
#include "posteffect/stylise/stylise_effects.h"

#include "posteffect/effect_catalogue.h"
#include "posteffect/stylise/comic.h"
#include "posteffect/stylise/edge_toon.h"
#include "posteffect/stylise/laplace_sharpen.h"
#include "posteffect/stylise/light_dot.h"
#include "posteffect/stylise/mopi.h"
#include "posteffect/stylise/outline.h"
#include "posteffect/stylise/skin_bright.h"

namespace glimmora::posteffect {
namespace {

// Registers E, made with the file service, under the library path of `name`.
template <class E>
void RegisterWithFiles(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials,
                       const corelib::IFileSystem& files, std::string_view name) {
  // The factory outlives this call, so it keeps copies of these pointers instead of references to
  // local names. The material system and file service themselves must live as long as the factory
  // can be called.
  tamrixcore::IMaterialSystem* slots = &materials;
  const corelib::IFileSystem* paths = &files;
  catalogue.Register(ScriptPath(name), [slots, paths](tamrixcore::PostEffectEntity& entity,
                                                      gpu_engine::EngineResources& resources) {
    // Each call makes a new effect, so two entities never share one. E needs a constructor that
    // takes the services and then the file service.
    return std::make_unique<E>(EffectServices{entity, resources, *slots}, *paths);
  });
}

}  // namespace

void RegisterStyliseEffects(gpu_engine::PostEffectCatalogue& catalogue,
                            tamrixcore::IMaterialSystem& materials, const corelib::IFileSystem& files) {
  // These four are made from the services alone, while those below also need the file service.
  RegisterEffect<LaplaceSharpen>(catalogue, materials, "laplacesharp");
  RegisterEffect<SkinBright>(catalogue, materials, "skinbright");
  RegisterEffect<FindEdge>(catalogue, materials, "findedge");
  RegisterEffect<FindEdgeAlpha>(catalogue, materials, "findedge_alpha");
  RegisterWithFiles<Toon>(catalogue, materials, files, "toon");
  RegisterWithFiles<Outline>(catalogue, materials, files, "outline");
  RegisterWithFiles<OutlineExpand>(catalogue, materials, files, "outline_expand");
  RegisterWithFiles<OutlineCombine>(catalogue, materials, files, "outline_combine");
  RegisterWithFiles<ComicCombine>(catalogue, materials, files, "comic_combine");
  RegisterWithFiles<LightDot>(catalogue, materials, files, "lightdot");
  // Shared by the two factories below, which copy the pointers under the same lifetime rule as in
  // RegisterWithFiles.
  tamrixcore::IMaterialSystem* slots = &materials;
  const corelib::IFileSystem* paths = &files;
  catalogue.Register(ScriptPath("mopi"), [slots, paths](tamrixcore::PostEffectEntity& entity,
                                                        gpu_engine::EngineResources& resources) {
    return std::make_unique<Mopi>(EffectServices{entity, resources, *slots}, *paths);
  });
  catalogue.Register(ScriptPath("comic"), [slots, paths](tamrixcore::PostEffectEntity& entity,
                                                         gpu_engine::EngineResources& resources) {
    // The third argument keeps Comic from fitting RegisterWithFiles. LibraryComicLayout() is
    // called when an effect is made, not at registration.
    return std::make_unique<Comic>(EffectServices{entity, resources, *slots}, *paths, LibraryComicLayout());
  });
}

}  // namespace glimmora::posteffect
