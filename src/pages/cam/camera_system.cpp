#include "pages/cam/camera_system.h"

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "core/logging.h"
#include "pages/cam/camera_device_manager.h"
#include "platform/tamrixcore/camera_system.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "render/nodes/default_scene.h"
#include "value/table_operation.h"
#include "value/text_form.h"

namespace glimmora::pages::cam {
namespace {

using value::Value;

void Trace(const std::string& text) {
  core::ERROR(text);
}

std::string Format(const char* format, double a, double b) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

void LogDeviceZoom(CameraDeviceManager& devices, const Value& text) {
  Trace("GetCameraDevice device:" + value::ToText(text));
  const Value chs = CameraDeviceManager::DevGetCameraCharacteristics(devices.LoadJsonString(text));
  Trace("GetCameraDevice defaultZoom:" + value::ToText(CameraDeviceManager::ChaGetDefaultZoom(chs)));
  Trace("GetCameraDevice maxZoom:" + value::ToText(CameraDeviceManager::ChaGetMaxZoom(chs)));
}

bool CameraSystem::CamOpen(const std::string& id) {
  Trace("[main:CamOpen]");
  if (!native_) return false;
  Trace("camera status = " + std::to_string(native_->GetCameraStatus()));
  native_->Open(id);
  Trace("main:CamOpen");
  return true;
}

bool CameraSystem::CamClose() {
  if (!native_) return false;
  native_->Close();
  const bool stopped = native_->PiplineStop();
  if (!stopped) Trace("camSystem:PiplineStop ERROR");
  return stopped;
}

bool CameraSystem::CamStartPreview() {
  Trace("[main:CamStartPreview]");
  if (!native_) return false;
  Trace("camera status = " + std::to_string(native_->GetCameraStatus()));
  native_->StartPreview();
  tamrixcore::ProcessEntityInfo transform;
  transform.SetType(tamrixcore::PET_TRANSFORM);
  tamrixcore::ProcessEntityInfo facePoints;
  facePoints.SetType(tamrixcore::PET_FACE_POINT106);
  facePoints.SetDependType({tamrixcore::PET_TRANSFORM});
  for (const tamrixcore::ProcessEntityInfo* entity : {&transform, &facePoints})
    if (!native_->AddPiplineProcessEntity(*entity)) Trace("camSystem:AddPiplineProcessEntity ERROR");
  if (!native_->PiplineStart()) Trace("camSystem:Start ERROR");
  if (!preprocess_) {
    scene_ = render::GetOrCreateScene(runtime_, kPreprocessSceneType);
    const tamrixcore::NodePtr node = scene_ ? scene_->CreateNode(tamrixcore::CT_NODE) : nullptr;
    if (node)
      preprocess_ = std::dynamic_pointer_cast<tamrixcore::PreprocessComponent>(
          node->CreateComponent(tamrixcore::CT_PREPROCESS));
    if (!preprocess_) Trace("camSystem: the pre-processing component could not be made");
  }
  if (preprocess_) {
    preprocess_->SetResultCallBack("");
    native_->AttachPreprocess(preprocess_);
  }
  Trace("main:StartPreview");
  return true;
}

int CameraSystem::GetCameraStatus() {
  return native_ ? native_->GetCameraStatus() : -1;
}

bool CameraSystem::ExecuteParameter(const Value& parameter) {
  return native_ && native_->ApplyParameter(parameter);
}

Value CameraSystem::CamGetDevice() {
  Value text(value::Table::Make());
  if (native_) {
    text = Value(native_->GetCurrentDevice());
    LogDeviceZoom(devices_, text);
  }
  Trace("main:CamGetDevice4");
  return text;
}

Value CameraSystem::QueryParameter(const Value& type) {
  Trace("CamQueryParameters parameterType:" + value::ToText(type));
  if (!native_) return Value("");
  Value answer = native_->QueryParameter(type);
  Trace("CamQueryParameters parameter:" + value::ToText(answer));
  return answer;
}

std::int64_t CameraSystem::CamGetAPI() {
  return native_ ? native_->GetCameraApi() : 0;
}

bool CameraSystem::CamSetListener(const Value& listener) {
  Trace("CamSetListener 0:" + value::ToText(listener));
  if (!native_) return false;
  Trace("CamSetListener 1");
  const bool set = native_->SetCameraListener(listener);
  Trace("CamSetListener 2");
  return set;
}

bool CameraSystem::Render() {
  if (native_ && !native_->RefreshBufferToRender()) Trace("camSystem:RefreshBufferToRender");
  return true;
}

void CameraSystem::SetOutputSize(float width, float height) {
  if (!preprocess_) return;
  core::WARNING(Format("[SetOutputSize] w = %f h = %f", width, height));
  preprocess_->SetOutputSize(width, height);
}

void CameraSystem::SetFaceSmoothParams(float strength, float modelLevel) {
  if (!preprocess_) return;
  core::WARNING(Format("[SetFaceSmoothParams] strength %f modelLevel %f ", strength, modelLevel));
  preprocess_->SetFaceSmoothParams(strength, modelLevel);
}

void CameraSystem::SetVornParams(bool enableVnr, float vnrLightValue, bool enableVls, float vlsScale,
                                 bool vlsFullRange) {
  if (!preprocess_) return;
  core::WARNING(std::string("[SetVornParams] enableVnr ") + (enableVnr ? "true" : "false") + " ");
  preprocess_->SetVornParams(enableVnr, vnrLightValue, enableVls, vlsScale, vlsFullRange);
}

value::TablePtr CameraSystem::MakeModule(const value::ClassTable& classes) {
  value::TablePtr module = value::Table::Make();
  value::TableOperations ops(classes, module, kCameraSystemModule);
  ops("CamOpen",
      [this](const Value& id) { return CamOpen(id.isString() ? *id.asString() : value::ToText(id)); });
  ops("CamClose", [this] { return CamClose(); });
  ops("CamStartPreview", [this] { return CamStartPreview(); });
  ops("GetCameraStatus", [this] { return GetCameraStatus(); });
  ops("ExecuteParameter", [this](const Value& parameter) { return ExecuteParameter(parameter); });
  ops("CamGetDevice", [this] { return CamGetDevice(); });
  ops("QueryParameter", [this](const Value& parameter) { return QueryParameter(parameter); });
  ops("CamGetAPI", [this] { return CamGetAPI(); });
  ops("CamSetListener", [this](const Value& listener) { return CamSetListener(listener); });
  ops("Render", [this] { return Render(); });
  // The sizes and strengths read 0 for what is no number, the switches the truth of what they get.
  ops.Lenient("SetOutputSize", [this](float width, float height) { SetOutputSize(width, height); });
  ops.Lenient("SetFaceSmoothParams",
              [this](float strength, float modelLevel) { SetFaceSmoothParams(strength, modelLevel); });
  ops.Lenient("SetVornParams", [this](value::Truthy enableVnr, float vnrLightValue, value::Truthy enableVls,
                                      float vlsScale, value::Truthy vlsFullRange) {
    SetVornParams(enableVnr.on, vnrLightValue, enableVls.on, vlsScale, vlsFullRange.on);
  });
  return module;
}

}  // namespace glimmora::pages::cam
