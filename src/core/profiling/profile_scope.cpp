#include "core/profiling/profile_scope.h"

#include "core/global_flags.h"
#include "platform/corelib/profiler.h"
#include "runtime/runtime.h"

namespace glimmora::core {

FunctionPtr ProfileScope(FunctionPtr func, std::string_view name) {
  if (!func || !Flags().profiler) return func;
  auto& profiler = runtime::Current().Get<corelib::OrvelProfiler>();
  const auto handle = profiler.RegisterScopeName(name);
  // Each call is a scope of the profiler the name was registered with.
  return MakeFunction(func->name, [func, handle, &profiler](const Values& args) {
    auto scope = profiler.EnterScope(handle);
    Values results = func->body(args);
    scope.ExitScope();
    return results;
  });
}

Value ProfileScope(const Value& func, std::string_view name) {
  if (!Flags().profiler) return func;
  if (auto f = func.asFunction()) return Value(ProfileScope(f, name));
  return func;  // only operations can be wrapped
}

}  // namespace glimmora::core
