#pragma once
// preloadservice: makes the material system load a set of materials ahead of use and registers the
// parameters of the outline and anti-aliasing materials. It runs as a worker service, created by its
// module name "tamrixutility.preloadservice" (the camera entry's PreloadingMaterial makes one and calls
// Loading through its proxy):
//
//   Loading ()      logs "preloading materials", preloads the simple materials, then runs LoadOutLine
//                   and LoadMlaa.
//   LoadOutLine ()  registers the internal slot "INTERNAL_COLOR0" and the outline's uniform slots
//                   without publishing them; preloads the outline materials.
//   LoadMlaa ()     registers and publishes the anti-aliasing uniform slots; preloads its materials.
//
// The material system and the GPU context belong to the script thread, so the service hands each
// step to it (through the answer inbox: it runs at the next delivery, between script operations). The
// constants LoadMlaa publishes are the service's own module state: the script's shader-entity
// vocabulary does not see them.
#include <array>
#include <string_view>
#include <vector>

#include "platform/corelib/services/service_module.h"
#include "platform/corelib/services/services_system.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::render::preloadservice {

inline constexpr std::string_view kModuleName = "tamrixutility.preloadservice";

inline constexpr std::array<std::string_view, 2> kSimpleMaterials = {
    "comm:documents/material/simple.material", "comm:documents/material/nl_simple_nt.material"};
inline constexpr std::string_view kOutlineInternalSlot = "INTERNAL_COLOR0";
inline constexpr std::array<std::string_view, 5> kOutlineSlots = {"Main_Color", "EDGE_WIDTH", "OFFSET_SCALE",
                                                                  "MIN_WIDTH", "RANGE_DISTANCE"};
inline constexpr std::array<std::string_view, 2> kOutlineMaterials = {
    "comm:documents/material/nl_4bmatrixoutline.material", "comm:documents/material/simpleoutline.material"};
inline constexpr std::array<std::string_view, 4> kMlaaSlots = {
    "TEXTURE_DIFFUSE_POINT", "TEXTURE_NEIGHBOR_BLEND", "TEXTURE_AREAMAP", "PIXEL_SIZE"};
inline constexpr std::array<std::string_view, 4> kMlaaMaterials = {
    "comm:documents/material/edgedetection.material", "comm:documents/material/blendweight.material",
    "comm:documents/material/simplegamma.material", "comm:documents/material/neighborblend.material"};

class PreloadService : public corelib::ServiceModule {
 public:
  // Its steps preload into the material system given (its runtime's engine's).
  PreloadService(std::shared_ptr<corelib::AnswerInbox> scriptThread, tamrixcore::IMaterialSystem& materials);

 private:
  void Loading();
  void LoadOutLine();
  void LoadMlaa();
  // Hands a step to the script thread; false (logged) when the runtime is going away.
  void OnScriptThread(std::function<void()> step);

  std::shared_ptr<corelib::AnswerInbox> scriptThread_;
  tamrixcore::IMaterialSystem& materials_;
  std::vector<std::string_view> published_;  // the names LoadMlaa published, in this service's state
};

// Registers the module with the services system (once).
void Register(corelib::IServicesSystem& services, tamrixcore::IMaterialSystem& materials);
// What the camera entry's PreloadingMaterial does: makes the service and calls its Loading. Answers
// the proxy (null when the service cannot be made). The runtime's services system makes it, and it
// preloads into the runtime's engine.
corelib::ServiceProxyPtr PreloadingMaterial(runtime::Runtime& runtime);

}  // namespace glimmora::render::preloadservice
