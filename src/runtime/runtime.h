#pragma once
// The runtime context: one object that owns every registry and service of a running Glimmora (type
// registries, class records, the engine, the render queue, the event bus, file roots, log sink...).
//
// A host (the embedding API, the desktop host, each test) creates its own Runtime, makes it current on
// its script thread with a RuntimeScope and installs into it the libraries it needs: installing a
// library (Install with its kLibrary, library.h) installs first the libraries it builds on, then runs
// its own step once (the composition root installs the leaves of the graph, and with them everything).
// A library's step declares its services (Provide<T>) and runs its registrations. Nothing else in
// the system is process-wide: what would be a singleton is a service of the runtime, made when the
// step that declared it returns, in declaration order, and destroyed with the runtime, in reverse
// order of creation, so a service may use the ones made before it while it is torn down. A service
// reads the host's choices when it is made, so a host files them before it installs anything (a
// choice the host made itself is a service it files, Provide(shared_ptr)). Asking for a service that
// no installed library declared is a fault of the composition and throws std::logic_error naming it.
//
//   runtime::Runtime rt;
//   runtime::RuntimeScope scope(rt);           // rt is current on this thread until scope ends
//   rt.Install(render::kLibrary);              // and, before it, every library render builds on
//   auto& queue = rt.Get<render::RenderQueue>();
//
// Services are plain classes constructible from `Runtime&` or by default. Per-runtime private state of
// one module (what would be a function-local static: a counter, a cache) is a local: a value keyed by
// the address of a static key object, made once per runtime on first use.
//
// The runtime is not thread-safe: it belongs to its script thread. Worker threads get data handed to
// them, not the runtime.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/library.h"

namespace glimmora::runtime {

class Runtime;

namespace detail {
// One address per service type, the same in every translation unit.
template <class T>
inline constexpr char kServiceKey = 0;
}  // namespace detail

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Declares T a service of this runtime (T(Runtime&) when it has that constructor, else T()). A
  // library's step declares its services and they are made when the step returns, in the order the
  // step declared them; declared outside any step (a host's or a test's own), T is made at once.
  // Declaring it again changes nothing.
  template <class T>
  void Provide() {
    Declare(&detail::kServiceKey<T>, &MakeErased<T>, typeid(T));
  }
  // Files an object the caller made (a host's device, a bridge) as service T, in place of any made so
  // far; answers it.
  template <class T>
  T& Provide(std::shared_ptr<T> service) {
    T& filed = *service;
    Declare(&detail::kServiceKey<T>, nullptr, typeid(T));
    Replace(&detail::kServiceKey<T>, std::static_pointer_cast<void>(std::move(service)), &filed);
    return filed;
  }
  // Whether an installed library declared T (made or, while its step runs, still to be made).
  template <class T>
  bool Provides() const {
    return Declared(&detail::kServiceKey<T>) || Has<T>();
  }

  // The service T of this runtime. Throws std::logic_error naming T when no installed library
  // declared it. Asked for while libraries install, before the step that declared it has returned
  // (by the step itself, or by a service made before it that takes it), T is made then; after
  // that, a Get only finds (but for a destructor that reaches for one already torn down).
  template <class T>
  T& Get() {
    if (T* found = Find<T>()) return *found;
    return *static_cast<T*>(MakeWhileInstalling(&detail::kServiceKey<T>, typeid(T)));
  }
  // The service T if it has been made, else null.
  template <class T>
  T* Find() const {
    return static_cast<T*>(Lookup(&detail::kServiceKey<T>));
  }
  // Whether service T has been made.
  template <class T>
  bool Has() const {
    return Find<T>() != nullptr;
  }

  // A per-runtime value keyed by the address of a static object of the caller (what was a
  // function-local static), made by `make()` on first use.
  template <class T, class Make>
  T& Local(const void* key, Make&& make) {
    if (void* found = Lookup(key)) return *static_cast<T*>(found);
    return Emplace<T>(key, [&] { return std::make_shared<T>(make()); });
  }

  // True the first time it is asked for this key in this runtime, false ever after: something done
  // once per runtime (a warning logged once).
  bool Once(const void* key);

  // Installs the library: first each library it builds on that is not installed yet (in the order it
  // names them, each after what it builds on), then its own step. A library installed already is
  // left as it is, so installing again changes nothing. A cycle in the declared graph throws
  // std::logic_error naming the libraries on it ("a -> b -> a"), before any of them runs its step.
  void Install(const Library& library);
  // Called by a library's own step that cannot finish (a module it needs is missing): the library
  // does not count as installed when its step returns, and installing it again runs the step again.
  // Throws std::logic_error when the library is not being installed.
  void StopInstall(std::string_view library);
  bool IsInstalled(std::string_view library) const;
  // Throws std::logic_error, saying who asked, when the library is not installed.
  void RequireInstalled(std::string_view library, std::string_view askedBy) const;
  // The libraries installed so far, in the order they were.
  const std::vector<std::string>& Installed() const { return installed_; }

  // A number that identifies this runtime among every runtime the process made (never reused).
  std::uint64_t id() const { return id_; }

  // Destroys every service and local now, in reverse order of creation (the destructor does it too),
  // and forgets what was installed: a runtime torn down starts again from nothing. Services made while
  // the teardown runs are destroyed in the same pass. The runtime is current on this thread while it
  // tears down, so a destructor that reaches for a service finds this runtime's.
  void Shutdown();
  bool isShuttingDown() const { return shuttingDown_; }

 private:
  template <class T>
  static std::shared_ptr<T> MakeService(Runtime& self) {
    if constexpr (std::is_constructible_v<T, Runtime&>)
      return std::make_shared<T>(self);
    else
      return std::make_shared<T>();
  }
  template <class T>
  static std::shared_ptr<void> MakeErased(Runtime& self) {
    return MakeService<T>(self);
  }
  template <class T, class Make>
  T& Emplace(const void* key, Make&& make) {
    std::shared_ptr<T> made = make();  // may itself make other services first
    return *static_cast<T*>(Insert(key, std::static_pointer_cast<void>(std::move(made))));
  }

  using Maker = std::shared_ptr<void> (*)(Runtime&);
  void Declare(const void* key, Maker make, const std::type_info& type);
  bool Declared(const void* key) const;
  void* MakeDeclared(const void* key, const std::type_info& type);
  void* MakeWhileInstalling(const void* key, const std::type_info& type);
  // Makes the services the step declared that are not made yet, in the order it declared them.
  void MakeDeclaredBy(const std::vector<std::pair<const void*, const std::type_info*>>& declared);
  void Replace(const void* key, std::shared_ptr<void> value, void* object);

  void* Lookup(const void* key) const;
  // Files the value under the key and answers it; a value filed meanwhile (by a nested make) wins.
  void* Insert(const void* key, std::shared_ptr<void> value);

  struct Slot {
    std::shared_ptr<void> owner;
    void* object;  // still answered while the owner destroys it
  };
  std::unordered_map<const void*, Slot> slots_;
  // The services looked up last, by key: most lookups in a frame or a load ask for the same few
  // services again and again, and a hit here costs no hashing.
  struct Recent {
    const void* key = nullptr;
    void* object = nullptr;
  };
  static constexpr std::size_t kRecent = 64;
  mutable std::array<Recent, kRecent> recent_{};
  static std::size_t RecentSlot(const void* key) {
    return (reinterpret_cast<std::uintptr_t>(key) >> 3) & (kRecent - 1);
  }
  std::vector<const void*> order_;  // creation order, for teardown in reverse
  std::unordered_map<const void*, Maker> declared_;
  std::vector<std::string> installed_;
  // The libraries being installed, outermost first (a library meets itself here through a cycle).
  struct Installing {
    const Library* library;
    bool stopped = false;
    // The services its step declared, in that order: made when the step returns.
    std::vector<std::pair<const void*, const std::type_info*>> declared{};
  };
  std::vector<Installing> installing_;
  std::uint64_t id_;
  bool shuttingDown_ = false;
};

// The runtime current on this thread. Throws std::logic_error when none is (a host forgot its scope).
Runtime& Current();
// The current runtime, or null when none is.
Runtime* CurrentOrNull();

// Makes a runtime current on this thread for the scope's life; the one current before comes back after.
class RuntimeScope {
 public:
  explicit RuntimeScope(Runtime& runtime);
  ~RuntimeScope();
  RuntimeScope(const RuntimeScope&) = delete;
  RuntimeScope& operator=(const RuntimeScope&) = delete;

 private:
  Runtime* previous_;
};

// A runtime made current for as long as this object lives: what a test or a host owns. Its services
// are torn down while it is still current.
class OwnedRuntime {
 public:
  OwnedRuntime() : scope_(runtime_) {}
  ~OwnedRuntime() { runtime_.Shutdown(); }
  OwnedRuntime(const OwnedRuntime&) = delete;
  OwnedRuntime& operator=(const OwnedRuntime&) = delete;
  Runtime& operator*() { return runtime_; }
  Runtime* operator->() { return &runtime_; }

 private:
  Runtime runtime_;
  RuntimeScope scope_;
};

}  // namespace glimmora::runtime
