#pragma once
// MlShell: what the three ML service shells share. A shell owns one service object, made anew at
// every initialisation for its native type and the frame size, and remembers whether the effect
// wants it (the mark), whether its last initialisation succeeded and whether a new frame waits to be
// processed (armed). It runs the service at most once per arming.
//
// The service module is looked up when the shell is made and kept; without it (or without its
// service class) every operation returns at once and the getters answer nothing.
#include <cstdint>
#include <memory>
#include <optional>

#include "detection/ml/landmark_input.h"
#include "detection/ml/results.h"
#include "platform/mlservice/machinelearning_service.h"
#include "runtime/runtime.h"

namespace glimmora::detection {

class MlShell {
 public:
  explicit MlShell(runtime::Runtime& runtime);
  virtual ~MlShell() = default;
  MlShell(const MlShell&) = delete;
  MlShell& operator=(const MlShell&) = delete;

  // The key of the detector the shell serves.
  virtual void SetType(std::int64_t key) = 0;
  // A new service object initialised at w x h (InitCnnDetection, InitCnnSeg).
  virtual void Initialise(int w, int h) = 0;
  virtual void OnResizeView(int w, int h) = 0;

  // Arms the shell: the next update runs the service.
  void startNewUpdate() { armed_ = true; }
  void SetCnnSegMark(bool mark) { mark_ = mark; }
  bool GetMark() const { return mark_; }
  bool isArmed() const { return armed_; }
  bool isInitialized() const { return initialized_; }
  // The size of the last successful initialisation (0 x 0 before), as the shell converts with.
  int GetWidth() const { return w_; }
  int GetHeight() const { return h_; }
  bool hasBinding() const { return binding_.has_value(); }
  // The service object, null before the first initialisation and after a release.
  const mlservice::MachinelearningService* Service() const { return service_.get(); }

 protected:
  // Makes a new service object (the old one goes), gives it the native type and, on Windows, the
  // model type and root, and initialises it at w x h. Answers Init's status, or nothing when the
  // module is missing. A status of 0 sets the initialisation and keeps the size.
  std::optional<std::int64_t> StartService(std::int64_t nativeType, std::int64_t modelType, int w, int h);
  void ReleaseService() { service_.reset(); }
  mlservice::MachinelearningService* service() { return service_.get(); }
  // Armed, marked and initialised: the private update may run.
  bool ReadyToRun() const { return armed_ && mark_ && initialized_ && service_; }
  void Disarm() { armed_ = false; }
  void ClearInitialized() { initialized_ = false; }
  void SetSize(int w, int h) {
    w_ = w;
    h_ = h;
  }
  // The current faces' landmarks from the detection source of the shell's runtime, or none.
  std::optional<Points> SourceLandmarks() const;
  // Texts of the binding for the error of a missing module: "machinelearningservice" / "nil".
  std::string ModuleText() const;
  std::string ClassText() const;

 private:
  // The runtime the shell was made in: its file service gives the model root, its landmark input the
  // faces' landmarks.
  runtime::Runtime& runtime_;
  std::optional<mlservice::ServiceFeed> binding_;
  bool moduleLoaded_ = false;
  std::shared_ptr<mlservice::MachinelearningService> service_;
  bool mark_ = false;
  bool armed_ = false;
  bool initialized_ = false;
  int w_ = 0, h_ = 0;
};

}  // namespace glimmora::detection
