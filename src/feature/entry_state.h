#pragma once
// The state of the camera entry that its entries and the frame loop share (the fields of `main`).
// Feature modules keep their own state; what is here is read across modules.
#include <cstdint>

namespace glimmora::feature {

struct EntryState {
  bool isloaded = false;             // a package is loaded
  bool running = false;              // the package block of the frame runs (guards re-entry)
  bool runningsync = false;          // the detection step of SyncUpdate runs (guards re-entry)
  bool syncUpdateDisable = false;    // EnableMainScript(false): SyncUpdate does nothing
  double def = 0;                    // the frame time the last SyncUpdate measured, in seconds
  double begintime = 0;              // time of the previous frame measurement
  double cumtime = 0;                // time gathered for the rate log
  std::int64_t fps = 0;              // frames gathered for the rate log
  std::int64_t recordStartCnt = 0;   // OnRecordStart calls since the last frame
  std::int64_t recordStopCnt = 0;    // OnRecordStop calls since the last frame
  bool isMakeup = false;             // makeup is on
  bool isedimakeup = false;          // editor makeup is on
  bool isbackground = false;         // a background is loaded
  bool stylishFilterLoaded = false;  // a stylish package is loaded
  bool faceliftopen = false, faceliftloading = false;
  bool skinsmoothloaded = false, skinsmoothloading = false;
  bool facebeautyloaded = false, facebeautyloading = false;
  bool facereshapeloaded = false, facereshapeloading = false;
  std::int64_t facereshapeversion = 0;  // above 0 while the face reshape serves the face lift
  // The last frame found a package scene held as the sticker (so it switched the main camera off).
  bool stickerSceneHeld = false;
};

}  // namespace glimmora::feature
