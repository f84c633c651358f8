/*
 * Exposes the avatar app's four C++ classes to scripts and ties two of them to behaviour file
 * paths. Each maker defines a class, adds its methods as small lambdas that forward to the C++
 * object, and returns it; the class table is given these makers and is later asked for the classes
 * by C++ type. The two managers also get factories that hand each new instance the runtime. The
 * lambdas hold the runtime and the class table by reference, so both must outlive the classes and
 * the registered files.
 */
#include "platform/avatarapp/avatarapp_bindings.h"

#include <memory>

#include "core/behavior/behavior_loader.h"
#include "core/object_model.h"
#include "platform/avatarapp/avatar_manager.h"
#include "platform/avatarapp/face_manager.h"
#include "platform/avatarapp/photo_manager.h"
#include "platform/avatarapp/view_controller.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::avatarapp {
namespace {

using value::Value;

// Built on the plain object class rather than as a behaviour, since the avatar manager constructs
// it and steps it by hand. It needs no factory because Attach supplies what it works on. Only
// SwitchViewConfig hands a result back to the script.
value::ClassPtr MakeViewControllerClass(value::ClassTable& classes) {
  using T = VtuberViewController;
  value::ClassPtr cls = core::DefineClass<T>(core::ObjectClass(), "VtuberViewController");
  value::ClassBuilder<T>(classes, cls)
      .Method("SwitchViewConfig",
              [](T& self, const std::string& key, double time) { return self.SwitchViewConfig(key, time); })
      .Method("RotateAvatar", [](T& self, double n) { self.RotateAvatar(n); })
      .Method("MoveAvatar", [](T& self, double n) { self.MoveAvatar(n); })
      .Method("MoveCamera", [](T& self, double n) { self.MoveCamera(n); });
  return cls;
}

// A plain object like the view controller. SetFaceValue passes its bool through, so a script can
// tell whether a target took the value.
value::ClassPtr MakeFaceManagerClass(value::ClassTable& classes) {
  using T = VtuberFaceManager;
  value::ClassPtr cls = core::DefineClass<T>(core::ObjectClass(), "VtuberFaceManager");
  value::ClassBuilder<T>(classes, cls)
      .Method("LoadConfig", [](T& self, const Value& attr) { self.LoadConfig(attr); })
      .Method("EnterEditFaceMode", [](T& self) { self.EnterEditFaceMode(); })
      .Method("ExitEditFaceMode", [](T& self) { self.ExitEditFaceMode(); })
      .Method("SetFaceValue",
              [](T& self, const std::string& key, double value) { return self.SetFaceValue(key, value); });
  return cls;
}

// Asks the table for the view and face classes while building its own, so those two must be
// described in the same table before this maker runs.
value::ClassPtr MakeAvatarManagerClass(value::ClassTable& classes, runtime::Runtime& runtime) {
  using T = VtuberAvatarManager;
  value::ClassPtr cls = core::DefineBehavior<T>(classes, "VtuberAvatarManager");
  const value::ClassPtr view = classes.ScriptClass<VtuberViewController>();
  const value::ClassPtr face = classes.ScriptClass<VtuberFaceManager>();
  // The class pointers are captured by value, so the factory keeps both part classes alive; the
  // runtime is captured by reference and must outlive every call of the factory.
  cls->setFactory([&runtime, view, face] {
    auto manager = std::make_shared<T>();
    // Both setters run before the instance is returned, so no script can reach a manager that
    // lacks its runtime or its part classes.
    manager->SetRuntime(runtime);
    manager->SetParts(view, face);
    return manager;
  });
  // The three flag methods take a raw Value and reduce it with truthy(), so a script may pass
  // something other than a strict boolean. The path and the index are declared with C++ types
  // instead, leaving their conversion to the class builder.
  value::ClassBuilder<T>(classes, cls)
      .Method("LoadConfig", [](T& self, const Value& config) { self.LoadConfig(config); })
      .Method("GetVtuberConfig", [](T& self) { return self.GetVtuberConfig(); })
      .Method("GetVtuberConfigStr", [](T& self) { return self.GetVtuberConfigStr(); })
      .Method("SetSignalFlag", [](T& self, const Value& flag) { return self.SetSignalFlag(flag); })
      .Method("LoadModel", [](T& self, const std::string& path) { return self.LoadModel(path); })
      .Method("ChangeAnimation", [](T& self, std::int64_t index) { return self.ChangeAnimation(index); })
      .Method("GetViewController", [](T& self) { return self.GetViewController(); })
      .Method("GetFaceMgr", [](T& self) { return self.GetFaceMgr(); })
      .Method("DisplayIcon", [](T& self, const Value& flag) { self.DisplayIcon(flag.truthy()); })
      .Method("IsResetBones", [](T& self, const Value& flag) { self.IsResetBones(flag.truthy()); })
      .Method("IsCloseEye", [](T& self, const Value& flag) { self.IsCloseEye(flag.truthy()); })
      .Method("GetBlendShapeWeights", [](T& self) { return Value(self.GetBlendShapeWeights()); });
  return cls;
}

// The factory supplies the runtime because both TakePhoto and GetTextureStream return false
// without one.
value::ClassPtr MakePhotoManagerClass(value::ClassTable& classes, runtime::Runtime& runtime) {
  using T = VtuberPhotoManager;
  value::ClassPtr cls = core::DefineBehavior<T>(classes, "VtuberPhotoManager");
  cls->setFactory([&runtime] {
    auto manager = std::make_shared<T>();
    manager->SetRuntime(runtime);
    return manager;
  });
  // Width and height are forwarded as raw values so that TakePhoto itself judges them: an
  // unsuitable size is logged there and gives false.
  value::ClassBuilder<T>(classes, cls)
      .Method("TakePhoto", [](T& self, const Value& config, const Value& w,
                              const Value& h) { return self.TakePhoto(config, w, h); })
      .Method("GetTextureStream", [](T& self) { return self.GetTextureStream(); });
  return cls;
}

}  // namespace

void DescribeAvatarAppClasses(runtime::Runtime& runtime) {
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  // These two makers need only the class table and are passed as plain functions; the two
  // managers' makers also need the runtime, so lambdas add it.
  classes.DescribeScriptClass<VtuberViewController>(&MakeViewControllerClass);
  classes.DescribeScriptClass<VtuberFaceManager>(&MakeFaceManagerClass);
  classes.DescribeScriptClass<VtuberAvatarManager>(
      [&runtime](value::ClassTable& table) { return MakeAvatarManagerClass(table, runtime); });
  classes.DescribeScriptClass<VtuberPhotoManager>(
      [&runtime](value::ClassTable& table) { return MakePhotoManagerClass(table, runtime); });
  // The loader looks the class up when it is called, not at registration. The file's value is the
  // class itself, cast to its table base so that it can be held in a Value.
  core::RegisterBehaviorFile(kAvatarManagerPath, [&classes] {
    return Value(std::static_pointer_cast<value::Table>(classes.ScriptClass<VtuberAvatarManager>()));
  });
  core::RegisterBehaviorFile(kPhotoManagerPath, [&classes] {
    return Value(std::static_pointer_cast<value::Table>(classes.ScriptClass<VtuberPhotoManager>()));
  });
}

}  // namespace glimmora::avatarapp
