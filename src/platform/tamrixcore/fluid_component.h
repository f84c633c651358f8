#pragma once
// FluidComponent (kind CT_FLUID): the settings of a fluid simulation that editor-made scenes store
// with their nodes. Nothing simulates here: its fields are only stored (scene bundles keep them) and
// read back; the fluid mover behaviour holds a reference to it and does nothing with it.
#include <memory>
#include <string>

#include "platform/tamrixcore/component.h"

namespace glimmora::tamrixcore {

inline constexpr ComponentType CT_FLUID = static_cast<ComponentType>(171);

class FluidComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit FluidComponent(const std::shared_ptr<Node>& host) : IComponent(CT_FLUID, host) {}

  std::string Path;        // the fluid description file
  double Viscosity = 0;    // as authored
  double Dissipation = 1;  // as authored
};

}  // namespace glimmora::tamrixcore
