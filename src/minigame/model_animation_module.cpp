// "lightgame.modelanimation" as game scripts require it: a module whose `new` builds a
// modelanimation and answers a script-facing object over it.
#include <memory>

#include "core/logging.h"
#include "core/value/function.h"
#include "core/value/table.h"
#include "minigame/lightgame.h"
#include "minigame/model_animation.h"
#include "runtime/runtime.h"
#include "script/script_host.h"

namespace glimmora::minigame {
namespace {

using Method = void (*)(modelanimation&, const core::Values&);

void AddMethod(core::Table& object, const char* name, const std::shared_ptr<modelanimation>& animation,
               Method method) {
  // Called with a colon (the object first) or with a dot: the object is dropped from the arguments.
  object.rawset(name, core::Value(core::MakeFunction(name, [animation, method](const core::Values& args) {
                  const bool receiver = !args.empty() && args.front().asTable();
                  method(*animation, core::Values(args.begin() + (receiver ? 1 : 0), args.end()));
                  return core::Values{};
                })));
}

core::Value ObjectOver(const std::shared_ptr<modelanimation>& animation) {
  core::TablePtr object = core::Table::Make();
  object->rawset("native", core::Value(animation));
  AddMethod(*object, "Update", animation, [](modelanimation& self, const core::Values& args) {
    const auto def = core::Arg(args, 0).asNumber();
    self.Update(def ? *def : 0.0);
  });
  AddMethod(*object, "OnRecordStart", animation,
            [](modelanimation& self, const core::Values&) { self.OnRecordStart(); });
  AddMethod(*object, "Exit", animation, [](modelanimation& self, const core::Values&) { self.Exit(); });
  return core::Value(object);
}

// new(camera, rootdir, treepath, lightgameconfig), called as modelanimation.new(...) or with a colon.
core::Values New(const core::Values& args, const core::TablePtr& module) {
  std::size_t first = !args.empty() && args.front().asTable() == module ? 1 : 0;
  const std::string* rootdir = core::Arg(args, first + 1).asString();
  const std::string* treepath = core::Arg(args, first + 2).asString();
  if (!rootdir || !treepath) {
    core::ERROR("modelanimation.new: the root folder and the tree path must be texts");
    return {core::Value()};
  }
  auto animation =
      modelanimation::Make(core::Arg(args, first), *rootdir, *treepath, core::Arg(args, first + 3));
  return {ObjectOver(animation)};
}

}  // namespace

void RegisterModelAnimationModule(runtime::Runtime& runtime) {
  core::TablePtr module = core::Table::Make();
  std::weak_ptr<core::Table> weak = module;
  module->rawset("new", core::Value(core::MakeFunction(
                            "new", [weak](const core::Values& args) { return New(args, weak.lock()); })));
  runtime.Get<script::ScriptHost>().RegisterModule("lightgame.modelanimation", core::Value(module));
}

}  // namespace glimmora::minigame
