#pragma once
// The state of the camera entry that its entries and the frame loop share (the fields of `main`).
// Feature modules keep their own state; what is here is read across modules.
#include <cstdint>

namespace glimmora::camera {

struct EntryState {
  bool isloaded = false;            // a package is loaded
  bool running = false;             // the package block of the frame runs (guards re-entry)
  bool syncUpdateDisable = false;   // EnableMainScript(false): SyncUpdate does nothing
  double def = 0;                   // the frame time the last SyncUpdate measured, in seconds
  double begintime = 0;             // time of the previous frame measurement
  double cumtime = 0;               // time gathered for the rate log
  std::int64_t fps = 0;             // frames gathered for the rate log
  std::int64_t recordStartCnt = 0;  // OnRecordStart calls since the last frame
  std::int64_t recordStopCnt = 0;   // OnRecordStop calls since the last frame
};

}  // namespace glimmora::camera
