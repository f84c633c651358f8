#pragma once
// A registry of bundle hooks: one callback per name. Registering a second callback under a name that
// has one is a programming error (registrations run while modules load) and fails as an assertion.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/value_names.h"
#include "value/error.h"
#include "value/shared_text.h"

namespace glimmora::core::bundle {

template <class Callback>
class HookRegistry {
 public:
  explicit HookRegistry(std::string what) : what_(std::move(what)) {}

  void Register(std::string_view name, Callback callback) {
    if (!callback) throw Error("assertion failed: an empty " + what_ + " for \"" + std::string(name) + "\"");
    auto [it, added] = hooks_.emplace(std::string(name), std::move(callback));
    if (!added)
      throw Error("assertion failed: a " + what_ + " for \"" + std::string(name) +
                  "\" is already registered");
  }
  // The callback of that name, or null.
  const Callback* Find(std::string_view name) const {
    auto it = hooks_.find(name);
    return it == hooks_.end() ? nullptr : &it->second;
  }
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // Tests register under fresh names; hosts never remove hooks.
  void Clear() { hooks_.clear(); }

 private:
  // Found by a hash of the name: a load asks for the reader of every record it reads.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return value::TextHash(name); }
  };
  std::string what_;
  std::unordered_map<std::string, Callback, NameHash, std::equal_to<>> hooks_;
};

}  // namespace glimmora::core::bundle
