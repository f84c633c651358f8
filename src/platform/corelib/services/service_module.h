#pragma once
// ServiceModule: the code and state of one service. A module is made by its module name for every
// Create of the services system (IServicesSystem), so each service has state of its own that nothing
// else shares; its operations run on the service's thread, one call after another in the order the
// proxy made them, each with copies of the call's arguments.
//
// A module declares its operations by name in its constructor:
//
//   class Counter : public ServiceModule {
//    public:
//     Counter() { Define("Add", [this](const ServiceValues& args) { ... return ServiceValues{...}; }); }
//   };
//
// An operation that raises an error is logged and its caller gets an absent answer. An operation may
// suspend itself through its context (Context::GetServiceContext()->Pasue()); the service then goes on
// with its next calls, and a later Resume lets the suspended one continue.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/corelib/services/service_value.h"

namespace glimmora::corelib {

class ServiceModule {
 public:
  using Operation = std::function<ServiceValues(const ServiceValues& args)>;

  virtual ~ServiceModule() = default;
  ServiceModule() = default;
  ServiceModule(const ServiceModule&) = delete;
  ServiceModule& operator=(const ServiceModule&) = delete;

  bool Has(std::string_view operation) const { return operations_.find(operation) != operations_.end(); }
  // Runs the operation; raises an error (std::runtime_error) for a name the module does not define.
  ServiceValues Run(std::string_view operation, const ServiceValues& args);

 protected:
  // A second definition of a name replaces the first.
  void Define(std::string name, Operation operation);

 private:
  std::map<std::string, Operation, std::less<>> operations_;
};

// Makes a fresh module object; runs on the script thread, inside Create.
using ServiceModuleFactory = std::function<std::unique_ptr<ServiceModule>()>;

}  // namespace glimmora::corelib
