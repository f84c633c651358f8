#include "platform/tamrixcore/engine.h"

namespace glimmora::tamrixcore {

Engine& Engine::Instance() {
  static Engine* engine = new Engine();  // lives as long as the process: handles may outlive statics
  return *engine;
}

Engine::Engine() {
  InstallEngineTypes();
}

void Engine::Reset() {
  scenes_.Clear();
  resources_.Clear();
  materials_.DropPreloaded();
  postEffects_.SetScriptHost(nullptr);
  framework_.SetDevice(nullptr);
  framework_.DropGiftRT();
  framework_.SetEditorAdvancedShading(false);
  framework_.SetOrvelInputTex(nullptr);
  actions_.Clear();
}

}  // namespace glimmora::tamrixcore
