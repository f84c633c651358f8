#pragma once
// IMaterialSystem: parameter slots by name. A name answers the same slot every time it is asked,
// whatever kind it is asked with; slots count from 1, and a lookup of a name never registered
// answers the error slot SLOT_ERROR. A slot's kind is the kind it was first asked with, or of its
// latest RegisterParameterSlot. Global parameters:
// a value (or a texture) set for a slot that every material declaring the slot takes while neither the
// material nor the render sets one of its own (a scene's environment cube map, its scale).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tamrixcore/engine_constants.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

class Engine;
class MaterialEntity;

class IMaterialSystem {
 public:
  // The engine whose materials the preloading makes.
  explicit IMaterialSystem(Engine& engine) : engine_(engine) {}

  // The slot that a lookup of an unknown name answers; no parameter lives there.
  static constexpr int SLOT_ERROR = 0;

  // The slot of the name, made with that kind when the name is new.
  int NewParameterSlot(ParameterSlotKind kind, std::string_view name);
  // A registration of the name with that kind: its slot (made when new), whose kind becomes `kind`.
  // Registering again is harmless.
  int RegisterParameterSlot(ParameterSlotKind kind, std::string_view name);
  // The slot of a name asked before, or SLOT_ERROR.
  int FindParameterSlot(std::string_view name) const;
  int GetParameterSlot(std::string_view name) const { return FindParameterSlot(name); }
  // The name of a slot, or empty for an unknown slot.
  const std::string& GetSlotName(int slot) const;
  ParameterSlotKind GetSlotKind(int slot) const;

  void SetGlobalParameter(int slot, value::Value value);
  void EraseGlobalParameter(int slot);
  // The global value of a slot, or null.
  const value::Value* GetGlobalParameter(int slot) const;
  const std::map<int, value::Value>& GlobalParameters() const { return globals_; }

  // Loads and prepares the material of a path ahead of its first use (material_preloading.cpp): made
  // once per path and kept; answers whether the material is ready. A failed path is tried again on
  // the next call.
  bool Preloading(std::string_view path);
  // The material preloaded for a path (compared without its prefix), or null.
  std::shared_ptr<MaterialEntity> GetPreloaded(std::string_view path) const;
  // Drops the preloaded materials (the engine's Reset).
  void DropPreloaded();

 private:
  Engine& engine_;
  std::map<std::string, int, std::less<>> slots_;
  std::vector<std::pair<std::string, ParameterSlotKind>> names_;
  std::vector<std::shared_ptr<MaterialEntity>> preloaded_;
  std::map<int, value::Value> globals_;
};

}  // namespace glimmora::tamrixcore
