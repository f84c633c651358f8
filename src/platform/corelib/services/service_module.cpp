/*
 * Keeps a module's operations in a map from name to function; Define fills it, and Run looks the
 * name up and calls it directly on the calling thread.
 */
#include "platform/corelib/services/service_module.h"

#include <stdexcept>

namespace glimmora::corelib {

ServiceValues ServiceModule::Run(std::string_view operation, const ServiceValues& args) {
  auto it = operations_.find(operation);
  if (it == operations_.end()) throw std::runtime_error("no operation named " + std::string(operation));
  return it->second(args);
}

void ServiceModule::Define(std::string name, Operation operation) {
  operations_[std::move(name)] = std::move(operation);
}

}  // namespace glimmora::corelib
