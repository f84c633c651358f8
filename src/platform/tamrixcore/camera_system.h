#pragma once
// CameraSystem: the device camera that the engine drives itself, a service of the runtime on a host
// that has one (none otherwise). On the desktop the device is a stand-in over a frame source that the
// host chooses (recorded frames, the webcam): each pull of a previewing camera takes the source's next
// frame.
//
// GetCameraStatus: kClosed (0), kOpened (1) once Open took a device id the device has ("0" on the
// desktop), kPreviewing (5) once StartPreview ran on an open camera; Close closes from either.
//
// The processing pipeline exists from the start: PiplineStop, AddPiplineProcessEntity and
// PiplineStart answer true on success. An entity needs its type set, and the types it depends on
// added before it; a start needs a previewing camera and at least one entity; a stop needs a running
// pipeline (it keeps its entities; the next start runs them again). While it runs with a
// PET_FACE_POINT106 entity, each frame pulled brings its face points (FacePoints).
//
// The pre-processing component (CT_PREPROCESS) carries the pre-processing parameters; the camera
// takes those of its attached component in RefreshBufferToRender: the output size scales the frames
// pulled from then on (nearest pixel), the face smoothing and noise-reduction values are kept as they
// came (Applied), their meaning being the pipeline's.
//
// ApplyParameter, QueryParameter and SetCameraListener pass through unread: each is recorded
// (Parameters, Listeners); QueryParameter answers the text last applied, "" before.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "value/class_table_fwd.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

inline constexpr ComponentType CT_PREPROCESS = static_cast<ComponentType>(180);

enum ProcessEntityType : int { PET_NONE = -1, PET_TRANSFORM = 0, PET_FACE_POINT106 = 1 };

// One step of the camera's processing pipeline: its type and the types it depends on.
class ProcessEntityInfo {
 public:
  void SetType(ProcessEntityType type) { type_ = type; }
  void SetDependType(std::vector<ProcessEntityType> types) { depends_ = std::move(types); }
  ProcessEntityType GetType() const { return type_; }
  const std::vector<ProcessEntityType>& GetDependTypes() const { return depends_; }

 private:
  ProcessEntityType type_ = PET_NONE;
  std::vector<ProcessEntityType> depends_;
};

// The pre-processing parameters, as the component keeps them.
struct PreprocessParameters {
  std::optional<maths::vector2> outputSize;
  float smoothStrength = 0, smoothModelLevel = 0;
  bool enableVnr = false, enableVls = false, vlsFullRange = false;
  float vnrLightValue = 0, vlsScale = 0;
  std::string resultCallBack;
};

class PreprocessComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit PreprocessComponent(const std::shared_ptr<Node>& host) : IComponent(CT_PREPROCESS, host) {}
  void SetOutputSize(float width, float height) { parameters_.outputSize = maths::vector2(width, height); }
  void SetFaceSmoothParams(float strength, float modelLevel) {
    parameters_.smoothStrength = strength;
    parameters_.smoothModelLevel = modelLevel;
  }
  void SetVornParams(bool enableVnr, float vnrLightValue, bool enableVls, float vlsScale, bool vlsFullRange);
  // The script function name the pipeline's results go to ("" for none).
  void SetResultCallBack(std::string name) { parameters_.resultCallBack = std::move(name); }
  const PreprocessParameters& Parameters() const { return parameters_; }

 private:
  PreprocessParameters parameters_;
};

// Registers CT_PREPROCESS in the current runtime, its class with its operations in `classes`.
void InstallPreprocessComponent(value::ClassTable& classes);

// A frame of the device: its picture and the face points found in it (pixels, top left origin).
struct CameraFrame {
  PixelStreamPtr image;
  std::vector<maths::vector2> facePoints;
};

// The stand-in device: where its frames come from and how it describes itself.
struct CameraDevice {
  // The device's next frame; none when it has none now (a webcam that does not open).
  std::function<std::optional<CameraFrame>()> capture;
  // The device text of GetCurrentDevice (a description of one camera device, JSON).
  std::string description = DefaultDescription();
  std::int64_t api = 2;  // the camera interface (CAMERA_API_CAMERA2)
  std::string id = "0";  // the one device id that opens

  static std::string DefaultDescription();
};

class CameraSystem {
 public:
  static constexpr int kClosed = 0;
  static constexpr int kOpened = 1;
  static constexpr int kPreviewing = 5;

  explicit CameraSystem(CameraDevice device) : device_(std::move(device)) {}

  int GetCameraStatus() const { return status_; }
  bool Open(const std::string& id);
  bool Close();
  bool StartPreview();

  bool PiplineStop();
  bool AddPiplineProcessEntity(const ProcessEntityInfo& entity);
  bool PiplineStart();
  bool PipelineRuns() const { return running_; }
  const std::vector<ProcessEntityInfo>& PipelineEntities() const { return entities_; }

  bool ApplyParameter(const value::Value& parameter);
  value::Value QueryParameter(const value::Value& type);
  bool SetCameraListener(const value::Value& listener);
  const std::vector<value::Value>& Parameters() const { return parameters_; }
  const std::vector<value::Value>& Listeners() const { return listeners_; }

  std::string GetCurrentDevice() const { return device_.description; }
  std::int64_t GetCameraApi() const { return device_.api; }

  // The component whose parameters RefreshBufferToRender takes (held weakly).
  void AttachPreprocess(const std::shared_ptr<PreprocessComponent>& component) { preprocess_ = component; }
  // Takes the attached component's parameters; true while the camera previews.
  bool RefreshBufferToRender();
  const PreprocessParameters& Applied() const { return applied_; }

  // The device's next frame into the stream (scaled to the output size when one is applied); true when
  // the previewing camera had one, false (the stream untouched) otherwise. The shared form hands the
  // device's own frame over as it is, no copy made (a scaled frame is the camera's, its buffer used
  // again once nobody holds it); the other copies the frame into the caller's stream.
  bool UpdateTextureStream(PixelStreamPtr& stream);
  bool UpdateTextureStream(PixelStream& stream);
  // The face points of the last frame pulled while the pipeline ran with a face-point entity.
  const std::vector<maths::vector2>& FacePoints() const { return facePoints_; }

 private:
  CameraDevice device_;
  int status_ = kClosed;
  bool running_ = false;
  std::vector<ProcessEntityInfo> entities_;
  std::vector<value::Value> parameters_;
  std::vector<value::Value> listeners_;
  std::weak_ptr<PreprocessComponent> preprocess_;
  PreprocessParameters applied_;
  std::vector<maths::vector2> facePoints_;
  // The scaled frames handed out: two, so that one is free while a texture still shows the other.
  std::array<std::shared_ptr<PixelStream>, 2> scaled_;
  std::size_t nextScaled_ = 0;

  std::shared_ptr<PixelStream> FreeScaledFrame();
};

}  // namespace glimmora::tamrixcore
