#pragma once
// LoadBehavior: makes a behaviour from the path of its behaviour file.
//
// Behaviours are C++ classes of the system. A behaviour file is represented by a source registered
// under the prefixed path that bundles and packages name it by ("comm:scripts/sticker.lua", ...):
// running the source yields the class record the file defines, or raises value::Error as a failing
// file would. Sources are matched by their resolved full path, so two prefixed spellings of one file
// share one source and one cache entry. Package-carried behaviour scripts are not run.
//
// The loader caches the class record per resolved path for the life of the runtime: a source that
// succeeded is never run again; one that failed (by raising or by yielding something that is not a
// behaviour class) is run again on the next call.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/behavior/orvel_behavior.h"
#include "core/value_names.h"

namespace glimmora::core {

// Running a behaviour file: the value it yields (a class record, on success).
using BehaviorSource = std::function<Value()>;

// Every path a behaviour file registered under `path` answers: the path with and without the script
// extension (".lua"), and for a behaviour of the common or the feature scripts' behaviour folder
// ("comm:script/behavior/<name>", "scrs:behavior/<name>") both forms under both folders.
std::vector<std::string> BehaviorPathForms(std::string_view path);

// Registers (or replaces) the source behind a prefixed or plain path; the source answers every form
// of the path (BehaviorPathForms) that no source is registered under itself. A replacement does not
// drop a class the loader has already cached for that path.
void RegisterBehaviorFile(std::string_view path, BehaviorSource source);
// The same for a file that yields the script class T of the class table (T::Class(classes)); the
// table outlives the registration (both belong to one runtime).
template <class T, class Classes>
void RegisterBehaviorClassFile(std::string_view path, const Classes& classes) {
  RegisterBehaviorFile(path,
                       [&classes] { return Value(std::static_pointer_cast<Table>(T::Class(classes))); });
}

// A new object of the behaviour class of the file at `path`, with a fresh static id of its own; absent
// with "error to load script <path>" logged when the file is unknown, fails or yields no class that
// derives from OrvelBehavior (OrvelBehavior itself does not qualify). Errors raised by the class's
// initialiser reach the caller.
std::shared_ptr<Table> LoadBehavior(std::string_view path);

// What the source registered under `path` (any of its forms) yields when run, or none when no source
// is registered there: the runtime's own script files, found before any script host is asked. A
// source that raises logs its error and yields absent.
std::optional<Value> RunRegisteredFile(std::string_view path);

// How many times sources have been run: for tests of the cache.
int BehaviorFileRuns();

}  // namespace glimmora::core
