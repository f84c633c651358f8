/*
 * Builds the engine's managers for one runtime, installs its classes, and clears the managers'
 * contents on reset. Services that belong to the runtime are fetched from it by reference, not
 * owned.
 */
#include "platform/tamrixcore/engine.h"

#include "platform/corelib/file_system.h"
#include "platform/corelib/image_limits.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::tamrixcore {

// Members are built in declaration order, so scenes_ and resources_ exist when framework_ takes
// them.
Engine::Engine(runtime::Runtime& runtime)
    : runtime_(runtime),
      materials_(*this),
      resources_(runtime),
      framework_(scenes_, resources_, runtime.Get<corelib::ILogSystem>()),
      graphics_(runtime.Get<IGraphicSystem>()) {
  InstallEngineTypes(runtime.Get<value::ClassTable>());
}

corelib::IFileSystem& Engine::GetFileSystem() const {
  return runtime_.Get<corelib::IFileSystem>();
}

const corelib::ImageLimits& Engine::GetImageLimits() const {
  return runtime_.Get<corelib::ImageLimits>();
}

// Scenes go first, releasing their trees, while the rest of the engine still stands.
Engine::~Engine() {
  scenes_.Clear();
}

// Only contents are dropped: the managers stay in place, and userEvents_ is not touched.
void Engine::Reset() {
  scenes_.Clear();
  resources_.Clear();
  materials_.DropPreloaded();
  postEffects_.SetScriptHost(nullptr);
  framework_.SetDevice(nullptr);
  framework_.DropGiftRT();
  framework_.SetEditorAdvancedShading(false);
  framework_.SetCurrentAdvancedShading(false);
  framework_.SetOrvelInputTex(nullptr);
  actions_.Clear();
  graphics_.Clear();
}

}  // namespace glimmora::tamrixcore
