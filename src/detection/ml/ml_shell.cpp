#include "detection/ml/ml_shell.h"
#include "runtime/runtime.h"

#include "core/global_flags.h"
#include "detection_defined/defined.h"
#include "platform/corelib/file_system.h"

namespace glimmora::detection {
namespace {

// The folder of the detection models, resolved by the core file service; empty when root: is unset.
// A host that sets no model folder (one that plays recorded detections) is not at fault, so the
// unset root is not reported as a refused path.
std::string ModelRoot(const corelib::IFileSystem& files) {
  if (files.GetRoot(detection_defined::zpt_model_path).empty()) return std::string();
  return files.PathAssembly(detection_defined::zpt_model_path).value_or(std::string());
}

}  // namespace

MlShell::MlShell(runtime::Runtime& runtime) : runtime_(runtime) {
  auto& feed = runtime.Get<mlservice::ServiceFeed>();
  moduleLoaded_ = feed.isModuleLoaded();
  if (feed.hasServiceClass()) binding_ = feed;
}

std::optional<std::int64_t> MlShell::StartService(std::int64_t nativeType, std::int64_t modelType, int w,
                                                  int h) {
  if (!binding_) return std::nullopt;
  initialized_ = false;
  armed_ = false;
  service_ = binding_->Create();
  if (!service_) return std::nullopt;
  service_->SetType(nativeType);
  if (core::Flags().On(core::Platform::Windows))
    service_->SetModelAndParamsWin(modelType, ModelRoot(runtime_.Get<corelib::IFileSystem>()));
  const std::int64_t status = service_->Init(w, h);
  if (status == 0) {
    initialized_ = true;
    SetSize(w, h);
  }
  return status;
}

std::optional<Points> MlShell::SourceLandmarks() const {
  return runtime_.Get<LandmarkInput>().GetPixelFacekeypointArray();
}

std::string MlShell::ModuleText() const {
  return moduleLoaded_ ? "machinelearningservice" : "nil";
}

std::string MlShell::ClassText() const {
  return binding_ ? "MachinelearningService" : "nil";
}

}  // namespace glimmora::detection
