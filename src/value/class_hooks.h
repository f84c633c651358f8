#pragma once
// ClassHooks: what the libraries above the value model attach to one class of a runtime, beside its
// members and operations: how bundles write and read it, how script node wrappers reach its nodes,
// the hooks its components run each frame. One record per class, found by type id (the HashCode of
// the class's name), so a native class and a script class of the same name share it; the class
// table holds them (value/class_table.h), and a native class answers its own (NativeClass::hooks).
//
// Each library keeps its part in a struct of its own (a facet) and reaches it by type:
//   auto& bundle = classes.HooksOf("Node").Use<core::bundle::BundleHooks>();
// A facet is made empty on first Use and lives as long as the class table; Find answers null for a
// facet never used.
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "value/hash_code.h"

namespace glimmora::value {

class ClassHooks {
 public:
  ClassHooks(TypeId id, std::string name) : id_(id), name_(std::move(name)) {}
  ClassHooks(const ClassHooks&) = delete;
  ClassHooks& operator=(const ClassHooks&) = delete;

  TypeId id() const { return id_; }
  const std::string& name() const { return name_; }

  template <class Facet>
  Facet& Use() {
    if (Facet* found = Find<Facet>()) return *found;
    auto made = std::make_shared<Facet>();
    Facet& facet = *made;
    facets_.emplace_back(std::type_index(typeid(Facet)), std::move(made));
    return facet;
  }
  template <class Facet>
  Facet* Find() const {
    const std::type_index wanted(typeid(Facet));
    for (const auto& [type, facet] : facets_)
      if (type == wanted) return static_cast<Facet*>(facet.get());
    return nullptr;
  }

 private:
  TypeId id_;
  std::string name_;
  // A handful of facets at most: a walk beats a map.
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> facets_;
};

}  // namespace glimmora::value
