/*
 * Publishes C++ video effects under script names, each through a maker that builds a table of
 * functions over one effect. Every run of a maker takes the render queue and file system from the
 * runtime and creates a fresh effect, so two script objects never share one. The functions in a
 * table hold its effect by shared pointer, which keeps the effect alive as long as any of them is.
 */
#include "filter/vfx/video_effect_scripts.h"

#include <functional>
#include <memory>
#include <string>

#include "filter/builtin_scripts.h"
#include "filter/vfx/past_frame_effects.h"
#include "filter/vfx/shine_effect.h"
#include "platform/corelib/file_system.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

// The script object over one effect; the operations take the object itself first.
template <typename Effect>
value::Value EffectObject(std::shared_ptr<Effect> effect) {
  value::TablePtr object = value::Table::Make();
  // The outer lambda borrows object only until this function returns; the stored inner one copies
  // body, which it needs for later calls.
  const auto operation = [&object](const char* name, std::function<void(const value::Values&)> body) {
    object->rawset(name, value::Value(value::MakeFunction(name, [body](const value::Values& args) {
                     body(args);
                     return value::Values{};
                   })));
  };
  operation("Initialize", [effect](const value::Values& args) {
    // With the object at args[0], the layer is args[1]; a missing or non-string layer becomes
    // "Output".
    const std::string* layer = args.size() > 1 ? args[1].asString() : nullptr;
    effect->Initialize(layer ? *layer : std::string("Output"), args.size() > 2 ? args[2] : value::Value());
  });
  operation("Update", [effect](const value::Values&) { effect->Update(); });
  operation("Exit", [effect](const value::Values&) { effect->Exit(); });
  // A call without an argument passes false.
  operation("SetShow",
            [effect](const value::Values& args) { effect->SetShow(args.size() > 1 && args[1].truthy()); });
  return value::Value(object);
}

template <typename Effect>
BuiltinScriptMaker Maker() {
  return [](runtime::Runtime& runtime) {
    PastFrameServices services{runtime.Get<render::RenderQueue>(), runtime.Get<corelib::IFileSystem>()};
    return EffectObject(std::make_shared<Effect>(services));
  };
}

}  // namespace

void RegisterVideoEffectScripts(BuiltinScripts& scripts) {
  scripts.Register("scrs:ombreavfx/displacemain", Maker<DisplaceEffect>());
  scripts.Register("scrs:ombreavfx/dustmain", Maker<DustEffect>());
  scripts.Register("scrs:ombreavfx/interlacemain", Maker<InterlaceEffect>());
  scripts.Register("scrs:ombreavfx/shinemain", Maker<ShineEffect>());
}

}  // namespace glimmora::filter
