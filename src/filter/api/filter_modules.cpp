/*
 * Builds the modules and globals through which filter scripts reach the render queue, detection,
 * logging, vectors, files, random numbers and sound. Registration runs once through the builders
 * and hands their tables and functions to the script host; the work happens later, in the
 * closures. Those that need a service keep a pointer to the runtime and look the service up at
 * each call, so the runtime, and `objects` with it, must outlive the host's use of them. Bad
 * arguments do not throw here: they answer an absent value, false or nothing, in some cases with a
 * logged error.
 */
#include "filter/api/filter_modules.h"

#include <random>

#include "core/helpers/shared_random.h"
#include "core/logging.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"
#include "filter/api/script_method.h"
#include "platform/corelib/file_system.h"
#include "render/defaults/defined.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "sound/soundplayer.h"
#include "value/function.h"

namespace glimmora::filter {
namespace {

// Script lists count from 1, so items[0] lands at key 1 and three items fill keys 1 to 3. No items
// give an empty table, not an absent value.
value::TablePtr List(std::vector<value::Value> items) {
  value::TablePtr list = value::Table::Make();
  for (std::size_t i = 0; i < items.size(); ++i)
    list->rawset(static_cast<std::int64_t>(i + 1), std::move(items[i]));
  return list;
}

value::Value FaceObject(const std::shared_ptr<detection::faceinfo>& face) {
  value::TablePtr object = value::Table::Make();
  // The closure shares ownership of the face, so a table that a script keeps stays usable after
  // the source has moved on. The points are converted afresh at each call.
  AddMethod(object, "GetKeypointArray", [face](const value::Values&) {
    std::vector<value::Value> points;
    for (const maths::vector2& point : face->GetKeypointArray()) points.emplace_back(point);
    return One(value::Value(List(std::move(points))));
  });
  return value::Value(object);
}

value::Value ActionObject(const std::shared_ptr<detection::actioninfo>& action) {
  value::TablePtr object = value::Table::Make();
  AddMethod(object, "GetActionID",
            [action](const value::Values&) { return One(value::Int(action->GetActionID())); });
  // An action may carry no rectangle; the script then gets an absent value, which it has to test
  // for. GetCenter follows the same rule.
  AddMethod(object, "GetRect", [action](const value::Values&) {
    return One(action->GetRect() ? value::Value(*action->GetRect()) : value::Value());
  });
  AddMethod(object, "GetCenter", [action](const value::Values&) {
    return One(action->GetCenter() ? value::Value(*action->GetCenter()) : value::Value());
  });
  return value::Value(object);
}

value::Value RenderQueueModule(runtime::Runtime& runtime, ScriptObjects& objects) {
  value::TablePtr module = value::Table::Make();
  runtime::Runtime* owner = &runtime;
  // An argument that is not text answers an absent value without a log. `objects` is captured by
  // reference, the runtime by pointer.
  AddFunction(module, "GetCamera", [owner, &objects](const value::Values& args) {
    const std::string* layer = TextArg(args, 0);
    if (!layer) return One(value::Value());
    return One(objects.CameraObject(owner->Get<render::RenderQueue>().GetCamera(render::LayerId(*layer))));
  });
  AddFunction(module, "GetLinkedTexture", [owner](const value::Values& args) {
    const std::string* layer = TextArg(args, 0);
    if (!layer) return One(value::Value());
    tamrixcore::TexturePtr texture =
        owner->Get<render::RenderQueue>().GetLinkedTexture(render::LayerId(*layer));
    // A null texture becomes an absent value, so that a script can test for it instead of holding
    // a value around a null pointer.
    return One(texture ? value::Value(texture) : value::Value());
  });
  return value::Value(module);
}

value::Value DetectionModule(runtime::Runtime& runtime) {
  value::TablePtr module = value::Table::Make();
  runtime::Runtime* owner = &runtime;
  // The source is fetched anew for each call and no reference to it is kept, so the functions
  // below follow whatever the service gives at that moment.
  const auto source = [owner]() -> detection_sources::basevideodetect& {
    return owner->Get<detection_sources::videodecet>().Source();
  };
  AddFunction(module, "GetFaces", [source](const value::Values&) {
    std::vector<value::Value> faces;
    // Null faces are left out to keep the list without gaps, so a position in it need not match
    // the source's: with the second of three faces null, the third arrives at key 2.
    for (const auto& face : source().GetFaces())
      if (face) faces.push_back(FaceObject(face));
    return One(value::Value(List(std::move(faces))));
  });
  AddFunction(module, "GetActions", [source](const value::Values&) {
    std::vector<value::Value> people;
    for (const auto& actions : source().GetActions()) {
      std::vector<value::Value> list;
      for (const auto& action : actions)
        if (action) list.push_back(ActionObject(action));
      // A person with no actions still gets an empty list. Dropping it would shift the people
      // after it, and a script could no longer tell people apart by position.
      people.emplace_back(List(std::move(list)));
    }
    return One(value::Value(List(std::move(people))));
  });
  AddFunction(module, "ActiveActions", [source](const value::Values& args) {
    // A call without arguments does nothing; any argument that is given goes to the source
    // unconverted.
    if (!args.empty()) source().ActiveActionsFrom(args[0]);
    return None();
  });
  AddFunction(module, "AddNewframeCallback", [source](const value::Values& args) {
    // A missing argument and a value that is no function end in the same logged error, and nothing
    // is registered.
    if (value::FunctionPtr callback = args.empty() ? nullptr : args[0].asFunction())
      source().AddNewframeCallback(callback);
    else
      core::ERROR("videodecet.AddNewframeCallback takes a function");
    return None();
  });
  AddFunction(module, "GetVideoTexture", [source](const value::Values&) {
    tamrixcore::TexturePtr texture = source().GetVideoTexture();
    return One(texture ? value::Value(texture) : value::Value());
  });
  return value::Value(module);
}

value::Value DefinedModule() {
  value::TablePtr triggers = value::Table::Make();
  // The names are copied into a table once, at registration, so scripts look the codes up by name
  // without reaching the native array.
  for (const auto& [name, code] : detection_defined::kTriggerTypes)
    triggers->rawset(std::string(name), value::Int(code));
  value::TablePtr module = value::Table::Make();
  module->rawset("triggerType", value::Value(triggers));
  return value::Value(module);
}

// Logs the text form of its first argument; texts after it join it, a blank apart.
value::Value LogFunction(const char* name, void (*log)(const value::Value&)) {
  return value::Value(value::MakeFunction(name, [log](const value::Values& args) {
    if (args.empty()) return None();
    const std::string* first = args[0].asString();
    // A lone argument, or a first one that is not text, goes to the logger as it is, and anything
    // after a non-text first argument is dropped.
    if (!first || args.size() == 1) {
      log(args[0]);
      return None();
    }
    std::string text = *first;
    // Later arguments that are not text are skipped without leaving an extra blank: LOG("a", {},
    // "b") logs "a b".
    for (std::size_t i = 1; i < args.size(); ++i)
      if (const std::string* more = args[i].asString()) text += " " + *more;
    log(value::Value(text));
    return None();
  }));
}

// `size` must lie between 1 and 4, since it bounds the writes into a four-element array and picks
// the type of the result. Components that are missing or no number stay 0, so vector3(1, 2) gives
// (1, 2, 0); arguments beyond `size` are ignored.
value::Value VectorFunction(const char* name, int size) {
  return value::Value(value::MakeFunction(name, [size](const value::Values& args) {
    float v[4] = {0, 0, 0, 0};
    for (int i = 0; i < size; ++i)
      if (std::optional<double> n = NumberArg(args, static_cast<std::size_t>(i)))
        v[i] = static_cast<float>(*n);
    switch (size) {
      case 1:
        return One(value::Value(maths::vector1{v[0]}));
      case 2:
        return One(value::Value(maths::vector2(v[0], v[1])));
      case 3:
        return One(value::Value(maths::vector3(v[0], v[1], v[2])));
      default:
        return One(value::Value(maths::vector4(v[0], v[1], v[2], v[3])));
    }
  }));
}

value::Value FileSystemTable(runtime::Runtime& runtime) {
  value::TablePtr table = value::Table::Make();
  runtime::Runtime* owner = &runtime;
  AddFunction(table, "PathAssembly", [owner](const value::Values& args) {
    const std::string* path = TextArg(args, 0);
    if (!path) return One(value::Value());
    // A script's queries answer for the package's and the runtime's folders only.
    std::optional<std::string> full = owner->Get<corelib::IFileSystem>().PackagePathAssembly(*path);
    return One(full ? value::Value(*full) : value::Value());
  });
  AddFunction(table, "isFileExist", [owner](const value::Values& args) {
    const std::string* path = TextArg(args, 0);
    // A path that is not text answers false, not an absent value, so the result is a bool in
    // either case.
    return One(value::Bool(path && owner->Get<corelib::IFileSystem>().PackageFileExists(*path)));
  });
  return value::Value(table);
}

value::Value SharedRandomFunction(runtime::Runtime& runtime) {
  runtime::Runtime* owner = &runtime;
  return value::Value(value::MakeFunction("SharedRandom", [owner](const value::Values& args) {
    // Whole ends within 64 bits (a number beyond them has no integer to pick).
    const std::optional<std::int64_t> low = WholeArg<std::int64_t>(args, 0),
                                      high = WholeArg<std::int64_t>(args, 1);
    // Equal ends are allowed, and SharedRandom(3, 3) gives 3. Reversed ends must be stopped here,
    // because the standard distribution requires low <= high and is undefined otherwise.
    if (!low || !high || *high < *low) {
      core::ERROR("SharedRandom takes the low and high ends of a range");
      return One(value::Value());
    }
    // The distribution includes both ends: 1 and 6 can give any whole number from 1 to 6. It is
    // rebuilt per call; the state that moves on between calls is the runtime's shared engine.
    std::uniform_int_distribution<std::int64_t> pick(*low, *high);
    return One(value::Int(pick(owner->Get<core::SharedRandom>().Engine())));
  }));
}

// Whether a full path lies below one of the prefix folders (a sound of the package or of the runtime).
bool BelowARoot(const corelib::IFileSystem& files, const std::string& path) {
  for (std::string_view prefix : corelib::kPathPrefixes) {
    // Trailing slashes are cut from the root because the test below expects the separator to come
    // right after it, at path[root.size()].
    std::string root = files.GetRoot(prefix);
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // With the root "/app/res" (8 characters), "/app/res/a.wav" passes. "/app/resources/a.wav"
    // shares the prefix but has 'o' at index 8, so it fails; the root itself is too short, and a
    // path containing "/../" is refused wherever that stands.
    if (!root.empty() && path.size() > root.size() + 1 && path.compare(0, root.size(), root) == 0 &&
        path[root.size()] == '/' && path.find("/../") == std::string::npos)
      return true;
  }
  return false;
}

// soundplayer(): a clip player; LoadSound takes a prefixed path or a full one below a prefix's folder.
value::Value SoundPlayerMaker(runtime::Runtime& runtime) {
  runtime::Runtime* owner = &runtime;
  // Each call makes a new player, owned jointly by the method closures of its object. Two objects
  // therefore do not share a sound, and the player lives as long as one of those closures does.
  return value::Value(value::MakeFunction("soundplayer", [owner](const value::Values&) {
    auto player = std::make_shared<sound::soundplayer>();
    value::TablePtr object = value::Table::Make();
    AddMethod(object, "LoadSound", [owner, player](const value::Values& args) {
      const std::string* path = TextArg(args, 0);
      const auto& files = owner->Get<corelib::IFileSystem>();
      // The folder test runs on the assembled path, not on the script's text, so prefixed and full
      // paths meet the same rule. A missing path stays empty and takes the error branch before the
      // player is touched.
      std::optional<std::string> full = path ? files.PathAssembly(*path) : std::nullopt;
      if (!full || !BelowARoot(files, *full)) {
        core::ERROR("soundplayer:LoadSound " + (path ? *path : std::string("(no path)")) +
                    " is no sound of the package or the runtime");
        return One(value::Bool(false));
      }
      return One(value::Bool(player->LoadSound(*full)));
    });
    AddMethod(object, "PlaySound", [player](const value::Values& args) {
      // A missing or unusable count plays with 1.
      player->PlaySound(WholeArg<std::int64_t>(args, 0).value_or(1));
      return None();
    });
    AddMethod(object, "StopSound", [player](const value::Values&) {
      player->StopSound();
      return None();
    });
    AddMethod(object, "isPlaying",
              [player](const value::Values&) { return One(value::Bool(player->isPlaying())); });
    return One(value::Value(object));
  }));
}

}  // namespace

void RegisterFilterScriptApi(runtime::Runtime& runtime, ScriptObjects& objects) {
  auto& host = runtime.Get<script::ScriptHost>();
  host.RegisterModule("tamrixutility.renderqueue", RenderQueueModule(runtime, objects));
  host.RegisterModule("tamrixutility.videodecet", DetectionModule(runtime));
  host.RegisterModule("tamrixutility.defiend", value::Value(render::defiend()));
  host.RegisterModule("tamrixutility.defined", DefinedModule());
  // These lambdas capture nothing and so convert to the plain function pointer LogFunction takes;
  // adding a capture would stop them compiling.
  host.SetGlobal("LOG", LogFunction("LOG", [](const value::Value& text) { core::LOG(text); }));
  host.SetGlobal("WARNING", LogFunction("WARNING", [](const value::Value& text) { core::WARNING(text); }));
  host.SetGlobal("ERROR", LogFunction("ERROR", [](const value::Value& text) { core::ERROR(text); }));
  const char* vectors[] = {"vector1", "vector2", "vector3", "vector4"};
  // The component count is the index plus one: i = 2 registers "vector3" with three components.
  // The names must stay in this order.
  for (int i = 0; i < 4; ++i) host.SetGlobal(vectors[i], VectorFunction(vectors[i], i + 1));
  host.SetGlobal("IFileSystem", FileSystemTable(runtime));
  host.SetGlobal("SharedRandom", SharedRandomFunction(runtime));
  host.SetGlobal("soundplayer", SoundPlayerMaker(runtime));
}

}  // namespace glimmora::filter
