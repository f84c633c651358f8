/*
 * Exposes the toon model to scripts. RegisterScriptModule registers a module whose `new` makes a
 * model and wraps it, through ObjectOver, in a table of functions. AddMethod puts each function
 * there with its own shared pointer to the model, so the model lives at least as long as one of
 * them does. Number, Flag and TableOf read the arguments and fall back to defaults instead of
 * raising. SetMatUse, KeepSource and SetSequence affect the loads that follow, so a script calls
 * them before CreateResource.
 */
#include "avatar/toon/script_module.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "avatar/toon/charamodeltoonnode.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "render/nodes/parameter_slots.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::toon {
namespace {

using Model = std::shared_ptr<charaModelToonNode>;
using Method = std::function<value::Values(charaModelToonNode&, const value::Values&)>;

// The closure holds `model` and `method` by value, so both outlast this call.
void AddMethod(value::Table& object, const char* name, const Model& model, Method method) {
  object.rawset(name, value::Value(value::MakeFunction(name, [model, method](const value::Values& args) {
                  // Called with a colon (the object first) or with a dot: the object is dropped.
                  const bool receiver = !args.empty() && args.front().asTable();
                  return method(*model, value::Values(args.begin() + (receiver ? 1 : 0), args.end()));
                })));
}

// The fallback covers both a missing argument and one that is no number. Index 0 is the first
// argument after a dropped object.
double Number(const value::Values& args, std::size_t i, double fallback = 0) {
  return i < args.size() ? args[i].asNumber().value_or(fallback) : fallback;
}

// A missing argument counts as false, so SetShow() without one passes false.
bool Flag(const value::Values& args) {
  return !args.empty() && args.front().truthy();
}

// None and an empty table differ: none restores the default table, while an empty one names no
// mesh, so the toon loader makes none. Pairs whose key or value is no text are dropped, which can
// leave the result empty but not none.
std::optional<toondefined::MatUse> TableOf(const value::Value& v) {
  const value::TablePtr table = v.asTable();
  if (!table) return std::nullopt;
  toondefined::MatUse out;
  for (const auto& [key, type] : *table) {
    const std::string* name = key.asString();
    const std::string* text = type.asString();
    if (name && text) out.emplace(*name, *text);
  }
  return out;
}

// A list of two to four numbers becomes a vector; any other value is handed on as it is.
value::Value ParameterValue(const value::Value& v) {
  const value::TablePtr list = v.asTable();
  if (!list) return v;
  // An element that is no number becomes 0, so {1, "x"} gives the vector (1, 0).
  auto at = [&](std::int64_t i) { return static_cast<float>(list->rawget(i).asNumber().value_or(0.0)); };
  switch (list->length()) {
    case 2:
      return value::Value(maths::vector2(at(1), at(2)));
    case 3:
      return value::Value(maths::vector3(at(1), at(2), at(3)));
    case 4:
      return value::Value(maths::vector4(at(1), at(2), at(3), at(4)));
    // A list of another length, such as one or five elements, goes on as the table itself.
    default:
      return v;
  }
}

// The functions that need the runtime keep a plain pointer to it, so the runtime must outlive the
// object.
value::Value ObjectOver(runtime::Runtime& runtime, const Model& model) {
  runtime::Runtime* owner = &runtime;
  value::TablePtr object = value::Table::Make();
  // Wraps a call without a result as a Method that answers an empty value list.
  auto none = [](auto call) {
    return [call](charaModelToonNode& self, const value::Values& args) {
      call(self, args);
      return value::Values{};
    };
  };
  AddMethod(*object, "SetMatUse", model, none([](charaModelToonNode& self, const value::Values& args) {
    // No argument and nil both give none, which brings the default table back.
    self.SetMatUse(args.empty() ? std::nullopt : TableOf(args.front()));
  }));
  AddMethod(*object, "KeepSource", model,
            none([](charaModelToonNode& self, const value::Values& args) { self.KeepSource(Flag(args)); }));
  AddMethod(*object, "SetSequence", model, none([](charaModelToonNode& self, const value::Values& args) {
    // The cast drops the fraction: 2.7 becomes 2.
    self.SetSequence(static_cast<int>(Number(args, 0)));
  }));
  AddMethod(*object, "CreateResource", model, [owner](charaModelToonNode& self, const value::Values& args) {
    const std::string* folder = args.empty() ? nullptr : args.front().asString();
    // The path is resolved with the file name attached, and the folder is cut out of the result
    // below.
    const std::optional<std::string> full =
        folder ? owner->Get<corelib::IFileSystem>().PackagePathAssembly(*folder + "/config.json")
               : std::nullopt;
    // "/config.json" has 12 characters. A shorter path would make the unsigned `size() - 12` wrap
    // round, so it is refused together with an unresolved one.
    if (!full || full->size() < 12) {
      core::ERROR("charaModelToonNode.CreateResource: the model folder must lie inside the package");
      return value::Values{value::Value::boolean(false)};
    }
    // A resolved path "pkg/chara/config.json" has 21 characters; the first 9, "pkg/chara", are the
    // root.
    const std::string root = full->substr(0, full->size() - 12);  // without "/config.json"
    return value::Values{value::Value::boolean(self.CreateResource(root))};
  });
  AddMethod(*object, "UpdateAnimation", model, [](charaModelToonNode& self, const value::Values& args) {
    return value::Values{value::Int(static_cast<std::int64_t>(self.UpdateAnimation(Number(args, 0))))};
  });
  AddMethod(*object, "SetParameter", model, none([](charaModelToonNode& self, const value::Values& args) {
    const std::string* slot = args.empty() ? nullptr : args.front().asString();
    // Without a text slot name and a value after it, the call does nothing.
    if (slot && args.size() > 1) self.SetParameter(render::UniformSlot(*slot), ParameterValue(args[1]));
  }));
  AddMethod(*object, "SetLocalPosition", model, none([](charaModelToonNode& self, const value::Values& args) {
    self.SetLocalPosition(static_cast<float>(Number(args, 0)), static_cast<float>(Number(args, 1)),
                          static_cast<float>(Number(args, 2)));
  }));
  AddMethod(*object, "SetLocalScale", model, none([](charaModelToonNode& self, const value::Values& args) {
    // The fallback is 1 here, not 0, so a missing axis keeps unit scale: SetLocalScale(2) sets (2,
    // 1, 1).
    self.SetLocalScale(static_cast<float>(Number(args, 0, 1)), static_cast<float>(Number(args, 1, 1)),
                       static_cast<float>(Number(args, 2, 1)));
  }));
  AddMethod(*object, "SetShow", model,
            none([](charaModelToonNode& self, const value::Values& args) { self.SetShow(Flag(args)); }));
  AddMethod(*object, "Play", model,
            none([](charaModelToonNode& self, const value::Values&) { self.Play(); }));
  AddMethod(*object, "Stop", model,
            none([](charaModelToonNode& self, const value::Values&) { self.Stop(); }));
  AddMethod(*object, "SetLoop", model,
            none([](charaModelToonNode& self, const value::Values& args) { self.SetLoop(Flag(args)); }));
  AddMethod(*object, "GetFrameCount", model, [](charaModelToonNode& self, const value::Values&) {
    return value::Values{value::Value::number(self.GetFrameCount())};
  });
  // Captures `model` because the queue is given the shared pointer, which `self` cannot supply.
  // Without a text layer name the queue is not reached and the answer is false.
  AddMethod(*object, "Queue", model, [owner, model](charaModelToonNode&, const value::Values& args) {
    const std::string* layer = args.empty() ? nullptr : args.front().asString();
    const bool filed = layer && owner->Get<render::RenderQueue>().Queue(render::LayerId(*layer), model);
    return value::Values{value::Value::boolean(filed)};
  });
  // Destroys the model's content but does not free the model object, which these functions still
  // hold.
  AddMethod(*object, "Destroy", model,
            none([](charaModelToonNode& self, const value::Values&) { self.Destroy(); }));
  return value::Value(object);
}

}  // namespace

void RegisterScriptModule(runtime::Runtime& runtime) {
  runtime::Runtime* owner = &runtime;
  value::TablePtr module = value::Table::Make();
  // The module lives in the runtime's script host, so the runtime outlives it.
  module->rawset("new", value::Value(value::MakeFunction("new", [owner](const value::Values&) {
                   // Each call makes a separate model with its own settings; arguments to `new`
                   // are ignored.
                   return value::Values{ObjectOver(*owner, std::make_shared<charaModelToonNode>(*owner))};
                 })));
  runtime.Get<script::ScriptHost>().RegisterModule("tamrixutility.tamrixnode.toonmodel.charamodeltoonnode",
                                                   value::Value(module));
}

}  // namespace glimmora::avatar::toon
