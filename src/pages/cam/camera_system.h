#pragma once
// CameraSystem: the script-side wrapper over the engine's camera system (tamrixcore::CameraSystem),
// the module `cam.CameraSystem`. It takes the native camera system once, when it is made; without one
// every operation gives its fixed answer: CamOpen, CamClose, CamStartPreview, ExecuteParameter and
// CamSetListener false, GetCameraStatus -1, CamGetDevice an empty map, QueryParameter "", CamGetAPI 0
// and Render true.
//
// With it, the operations call it in this order:
//   CamOpen(id)        logs "[main:CamOpen]", "camera status = " + status, opens the id, logs
//                      "main:CamOpen"; true whether it opened or not (the status tells);
//   CamClose           closes, stops the pipeline; the stop's result ("camSystem:PiplineStop ERROR"
//                      when it fails);
//   CamStartPreview    "[main:CamStartPreview]", "camera status = " + status, the preview, the two
//                      processing entities (PET_TRANSFORM, then PET_FACE_POINT106 depending on it)
//                      and the pipeline's start (each failure logged); at the first start only, the
//                      scene "CameraSystem" with a node and the pre-processing component kept for the
//                      run; the component's empty result callback; "main:StartPreview"; true whatever
//                      the pipeline gave;
//   CamGetDevice       the current device's text, logged with its default and largest zoom; then
//                      "main:CamGetDevice4" (also without native system); the text answered;
//   QueryParameter, CamSetListener, ExecuteParameter, GetCameraStatus, CamGetAPI: passed through, the
//                      first two with their trace lines; Render: the refresh ("camSystem:
//                      RefreshBufferToRender" when it fails), always true.
// Every trace is an error-level line. SetOutputSize, SetFaceSmoothParams and SetVornParams reach the
// pre-processing component once a preview start has made it (with a warning each; before, nothing and
// no log), also once the camera is closed and without native system.
#include <memory>
#include <string>

#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "runtime/runtime_fwd.h"
#include "value/class_table_fwd.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::pages::cam {

class CameraDeviceManager;

inline constexpr const char* kCameraSystemModule = "cam.CameraSystem";
inline constexpr const char* kPreprocessSceneType = "CameraSystem";

class CameraSystem {
 public:
  // `native` may be null (a platform without camera system); both outlive the wrapper, which makes its
  // preprocessing scene in the runtime.
  CameraSystem(runtime::Runtime& runtime, tamrixcore::CameraSystem* native, CameraDeviceManager& devices)
      : runtime_(runtime), native_(native), devices_(devices) {}

  bool CamOpen(const std::string& id);
  bool CamClose();
  bool CamStartPreview();
  int GetCameraStatus();
  bool ExecuteParameter(const value::Value& parameter);
  value::Value CamGetDevice();
  value::Value QueryParameter(const value::Value& type);
  std::int64_t CamGetAPI();
  bool CamSetListener(const value::Value& listener);
  bool Render();
  void SetOutputSize(float width, float height);
  void SetFaceSmoothParams(float strength, float modelLevel);
  void SetVornParams(bool enableVnr, float vnrLightValue, bool enableVls, float vlsScale, bool vlsFullRange);

  tamrixcore::CameraSystem* Native() const { return native_; }
  const std::shared_ptr<tamrixcore::PreprocessComponent>& Preprocess() const { return preprocess_; }

  // The module object over this wrapper (which must outlive it).
  value::TablePtr MakeModule(const value::ClassTable& classes);

 private:
  runtime::Runtime& runtime_;
  tamrixcore::CameraSystem* native_;
  CameraDeviceManager& devices_;
  std::shared_ptr<tamrixcore::Scene> scene_;
  std::shared_ptr<tamrixcore::PreprocessComponent> preprocess_;
};

// The device text's default and largest zoom, logged as CamGetDevice logs them (the camera entries
// share it).
void LogDeviceZoom(CameraDeviceManager& devices, const value::Value& text);

}  // namespace glimmora::pages::cam
