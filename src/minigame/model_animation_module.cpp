// "lightgame.modelanimation.modelanimation" (and the short "lightgame.modelanimation") as game scripts
// require it: a module whose `new` builds a modelanimation and answers a script-facing object over
// it; and "lightgame.modelanimation.headmodels", whose `new(rootpath)` makes one person's head models.
#include <algorithm>
#include <memory>
#include <optional>

#include "core/logging.h"
#include "minigame/lightgame.h"
#include "minigame/model_animation.h"
#include "minigame/package_files.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/bound_value.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::minigame {
namespace {

using Method = void (*)(modelanimation&, const value::Values&);

void AddMethod(value::Table& object, const char* name, const std::shared_ptr<modelanimation>& animation,
               Method method) {
  // Called with a colon (the object first) or with a dot: the object is dropped from the arguments.
  object.rawset(name, value::Value(value::MakeFunction(name, [animation, method](const value::Values& args) {
                  const bool receiver = !args.empty() && args.front().asTable();
                  method(*animation, value::Values(args.begin() + (receiver ? 1 : 0), args.end()));
                  return value::Values{};
                })));
}

value::Value ObjectOver(const std::shared_ptr<modelanimation>& animation) {
  value::TablePtr object = value::Table::Make();
  object->rawset("native", value::Value(animation));
  AddMethod(*object, "Update", animation, [](modelanimation& self, const value::Values& args) {
    double def = 0;  // a time that is no number is 0
    value::Unpack(args, def);
    self.Update(def);
  });
  AddMethod(*object, "OnRecordStart", animation,
            [](modelanimation& self, const value::Values&) { self.OnRecordStart(); });
  AddMethod(*object, "Exit", animation, [](modelanimation& self, const value::Values&) { self.Exit(); });
  return value::Value(object);
}

// new(camera, rootdir, treepath, lightgameconfig), called as modelanimation.new(...) or with a colon.
value::Values New(runtime::Runtime& runtime, const value::Values& args, const value::TablePtr& module) {
  const std::size_t first = !args.empty() && args.front().asTable() == module ? 1 : 0;
  value::Value camera, config;
  std::optional<std::string> rootdir, treepath;
  value::Unpack(value::Args(args).subspan(std::min(first, args.size())), camera, rootdir, treepath, config);
  if (!rootdir || !treepath) {
    core::ERROR("modelanimation.new: the root folder and the tree path must be texts");
    return {value::Value()};
  }
  if (!InsideGamePackage(runtime, *rootdir)) {
    core::ERROR("modelanimation.new: the root folder " + *rootdir + " lies outside the game's package");
    return {value::Value()};
  }
  auto animation = modelanimation::Make(runtime, camera, *rootdir, *treepath, config);
  return {ObjectOver(animation)};
}

// headmodels.new(rootpath): one person's head models over a root folder inside the game's package.
value::Values NewHeadModels(runtime::Runtime& runtime, const value::Values& args,
                            const value::TablePtr& module) {
  const std::size_t first = !args.empty() && args.front().asTable() == module ? 1 : 0;
  std::optional<std::string> rootpath;
  value::Unpack(value::Args(args).subspan(std::min(first, args.size())), rootpath);
  if (!rootpath || !InsideGamePackage(runtime, *rootpath)) {
    core::ERROR("headmodels.new: the root folder must be a folder inside the game's package");
    return {value::Value()};
  }
  return {value::Value(std::make_shared<headmodels>(runtime, *rootpath))};
}

using Maker = value::Values (*)(runtime::Runtime&, const value::Values&, const value::TablePtr&);

value::Value ModuleWithNew(runtime::Runtime& runtime, Maker make) {
  value::TablePtr module = value::Table::Make();
  std::weak_ptr<value::Table> weak = module;
  // The module lives in the runtime's script host, so the runtime outlives it.
  runtime::Runtime* owner = &runtime;
  module->rawset("new",
                 value::Value(value::MakeFunction("new", [weak, owner, make](const value::Values& args) {
                   return make(*owner, args, weak.lock());
                 })));
  return value::Value(module);
}

}  // namespace

void RegisterModelAnimationModule(runtime::Runtime& runtime) {
  auto& host = runtime.Get<script::ScriptHost>();
  const value::Value animation = ModuleWithNew(runtime, &New);
  host.RegisterModule("lightgame.modelanimation.modelanimation", animation);
  host.RegisterModule("lightgame.modelanimation", animation);  // the short name earlier games use
  host.RegisterModule("lightgame.modelanimation.headmodels", ModuleWithNew(runtime, &NewHeadModels));
}

}  // namespace glimmora::minigame
