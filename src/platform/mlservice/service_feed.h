#pragma once
// ServiceFeed: the machine-learning service module (`machinelearningservice`) as one runtime has it.
// The networks are not on this machine: the host (or a test) feeds, per native detector type, what
// the service objects of that type answer (their start-up status and loading state, the points,
// confidences, box or gesture arrays of a run, the mask, the face results), and reads back what
// they were asked (types, model roots, sizes, runs, the landmarks and frames they were given).
//
//   auto& feed = runtime.Get<mlservice::ServiceFeed>();
//   feed.For(6).run = {irisPoints, irisConfidences};   // every later iris run answers these
//   feed.For(8).mask = hairMask;                       // the hair mask of every later run
//
// A fed answer stays until it is fed again or cleared (ClearResults): a run answers what is fed at
// the moment it runs, and the face results and the mask a service answers afterwards are those of
// its last run. Service objects share the feed's state, so they may outlive the runtime's feed.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/pixel_stream.h"

namespace glimmora::mlservice {

using Points = std::vector<maths::vector2>;
using Confidences = std::vector<float>;

// What a run answers: the array of 2-component vectors (points in frame pixels, the gesture array,
// or the box pairs of a mask) and the confidences; either may be absent.
struct RunAnswer {
  std::optional<Points> array;
  std::optional<Confidences> confidences;
};

// One face of the face detector's results: per data kind (MLDataType), its flat list of numbers.
using FaceData = std::map<std::int64_t, std::vector<double>>;

// What the service objects of one native type answer.
struct TypeFeed {
  std::int64_t initStatus = 0;    // Init's answer (0: success)
  std::int64_t loadingState = 2;  // GetInitStatus's answer (MLInitStatus; 2: INITSUCCESS)
  // A slow start: after a successful Init, the first `startPolls` GetInitStatus calls of a service
  // answer INITING (1) before it answers `loadingState` (a caller polling once a frame waits that
  // many frames).
  int startPolls = 0;
  RunAnswer run;  // each Run's answer
  tamrixcore::PixelStreamPtr mask;
  std::vector<FaceData> faces;
};

// What one service object was asked.
struct ServiceRecord {
  std::optional<std::int64_t> type;  // SetType
  std::optional<std::int64_t> modelType;
  std::optional<std::string> modelRoot;  // SetModelAndParamsWin
  std::optional<maths::vector2> initSize;
  int runs = 0;
  std::optional<Points> lastLandmarks;  // absent: the run was given none
  tamrixcore::PixelStreamPtr lastStream;
  std::vector<std::int64_t> extraFlags;  // SetExtraDetectFlag, in order
};

class MachinelearningService;

class ServiceFeed {
 public:
  ServiceFeed();

  // The feed of a native type (made on first use).
  TypeFeed& For(std::int64_t nativeType);
  // Runs of the type answer nothing from now on (no array, no confidences, no mask, no faces).
  void ClearResults(std::int64_t nativeType);

  // The module's presence: a host without the module, or whose module lacks the service class.
  void SetModuleLoaded(bool loaded);
  void SetServiceClassPresent(bool present);
  bool isModuleLoaded() const;
  bool hasServiceClass() const;

  // A new service object (creation with no arguments); null when the module or class is missing.
  std::shared_ptr<MachinelearningService> Create();

  // The service objects made, in order of creation, with whether each still lives (of the objects
  // already released only the last ones are kept).
  struct Made {
    std::shared_ptr<const ServiceRecord> record;
    bool alive;
  };
  std::vector<Made> MadeServices() const;
  // Service objects of a type (SetType) that still live, and every run of that type so far.
  int LiveServices(std::int64_t nativeType) const;
  int Runs(std::int64_t nativeType) const;
  // The record of the last service object given the type, or null.
  std::shared_ptr<const ServiceRecord> LastOfType(std::int64_t nativeType) const;

  struct State;

 private:
  void ForgetOldServices();
  std::shared_ptr<State> state_;
};

}  // namespace glimmora::mlservice
