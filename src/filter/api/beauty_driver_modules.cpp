/*
 * Exposes three face-area drivers to scripts, each as a module table of functions around one
 * driver made at registration. The closures of a module share that driver, so its state is common
 * to the scripts that call it. A camera comes in as a script object, which `objects` maps back to
 * the runtime's camera.
 */
#include "filter/api/beauty_driver_modules.h"

#include <memory>
#include <string>

#include "beauty/older/face_area_driver.h"
#include "core/logging.h"
#include "filter/api/script_method.h"
#include "filter/api/script_objects.h"
#include "runtime/runtime.h"
#include "script/script_host.h"

namespace glimmora::filter {
namespace {

value::Value DriverModule(runtime::Runtime& runtime, ScriptObjects& objects,
                          const beauty::FaceAreaDriverKind& kind) {
  auto driver = std::make_shared<beauty::FaceAreaDriver>(runtime, kind);
  value::TablePtr module = value::Table::Make();
  const std::string name(kind.name);
  // `objects` is held by reference and has to outlive the module. A value that stands for no
  // camera answers false and leaves the driver untouched.
  AddFunction(module, "Initialize", [driver, &objects, name](const value::Values& args) {
    std::shared_ptr<render::CameraNode> camera = objects.CameraOf(args.empty() ? value::Value() : args[0]);
    if (!camera) {
      core::ERROR(name + ".Initialize takes the main camera object");
      return value::Values{value::Bool(false)};
    }
    return value::Values{value::Bool(driver->Initialize(camera))};
  });
  AddFunction(module, "Update", [driver](const value::Values& args) {
    // A missing or non-numeric argument counts as 0.0; the driver is updated either way.
    driver->Update(NumberArg(args, 0).value_or(0.0));
    return value::Values{};
  });
  // Here a bad argument has no default: it is logged and no strength is set.
  AddFunction(module, "SetStrength", [driver, name](const value::Values& args) {
    if (const auto strength = NumberArg(args, 0))
      driver->SetStrength(*strength);
    else
      core::ERROR(name + ".SetStrength takes a number");
    return value::Values{};
  });
  AddFunction(module, "Release", [driver](const value::Values&) {
    driver->Release();
    return value::Values{};
  });
  return value::Value(module);
}

}  // namespace

void RegisterBeautyDriverModules(runtime::Runtime& runtime, ScriptObjects& objects) {
  script::ScriptHost& host = runtime.Get<script::ScriptHost>();
  for (const beauty::FaceAreaDriverKind* kind :
       {&beauty::BlackCirclesKind(), &beauty::BrightEyesKind(), &beauty::NasolabialKind()})
    host.RegisterModule("beauty." + std::string(kind->name), DriverModule(runtime, objects, *kind));
}

}  // namespace glimmora::filter
