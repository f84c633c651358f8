#pragma once
// Library: one library of the system as a runtime installs it: its name, the libraries it builds on
// and its own installation step. Each library declares its record and its step in its install.h, and
// defines the record once, beside the step, in its install.cpp:
//
//   // sticker/install.h
//   void Install(runtime::Runtime& runtime);  // the library's own services and registrations
//   extern const runtime::Library kLibrary;
//
//   // sticker/install.cpp
//   constexpr runtime::Library kLibrary{"sticker", {&render::kLibrary, &sound::kLibrary}, &Install};
//
// A record holds only a name and addresses, so it is constant-initialised, before any code runs.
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
