#pragma once
// Library: one library of the system as a runtime installs it: its name, the libraries it builds on
// and its own installation step. Each library declares its record once, in its install.h, beside
// the step:
//
//   void Install(runtime::Runtime& runtime);  // the library's own services and registrations
//   inline constexpr runtime::Library kLibrary{"sticker", {&render::kLibrary, &sound::kLibrary}, &Install};
//
// The libraries named are the ones src/CMakeLists.txt links (those that install anything into a
// runtime); scripts/check_graph holds the two together and writes the library table of
// docs/README.md from them. Runtime::Install(kLibrary) installs what the library builds on first,
// then runs its step, once per runtime.
#include <initializer_list>
#include <string_view>

namespace glimmora::runtime {

class Runtime;

struct Library {
  std::string_view name;
  // Installed before this one, in this order (each after what it builds on itself).
  std::initializer_list<const Library*> buildsOn;
  // The library's own step, run once its dependencies are installed; none: the library only gathers
  // the ones it builds on.
  void (*install)(Runtime&) = nullptr;
};

}  // namespace glimmora::runtime
