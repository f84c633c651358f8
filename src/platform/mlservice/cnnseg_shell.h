#pragma once
// CnnSegShell: the older portrait-segmentation module `mlcnnseg` (32-bit Windows builds). The network
// is not on this machine: the runtime's CnnSegModule says whether the module is there, what Init
// answers and which mask a run gives (none unless fed), and counts the runs.
//
//   auto& module = runtime.Get<mlservice::CnnSegModule>();
//   module.mask = someMask;   // every later run answers it
#include <cstdint>
#include <memory>
#include <string>

#include "platform/tamrixcore/pixel_stream.h"

namespace glimmora::mlservice {

struct CnnSegState {
  bool loaded = true;
  std::int64_t initStatus = 0;  // cnnsegFlag: 0 is SUCCESS
  tamrixcore::PixelStreamPtr mask;
  int runs = 0;
  tamrixcore::PixelStreamPtr lastStream;  // what the last run was given
  std::string lastModelPath;
};

class CnnSegShell {
 public:
  explicit CnnSegShell(std::shared_ptr<CnnSegState> state) : state_(std::move(state)) {}

  void SetType(std::int64_t type) { type_ = type; }
  std::int64_t Init(int width, int height, const std::string& modelPath);
  tamrixcore::PixelStreamPtr GetConstTexStream(int width, int height, int value) const;
  void SetSpeedId(int speed) { speed_ = speed; }
  void SetThreshold(double threshold) { threshold_ = threshold; }
  tamrixcore::PixelStreamPtr Run(const tamrixcore::PixelStreamPtr& stream);

 private:
  std::shared_ptr<CnnSegState> state_;
  std::int64_t type_ = 0;
  int speed_ = 0;
  double threshold_ = 0;
  bool initialised_ = false;
};

class CnnSegModule {
 public:
  // A new shell; null when the module is not loaded.
  std::shared_ptr<CnnSegShell> Create() const;
  CnnSegState& State() { return *state_; }

 private:
  std::shared_ptr<CnnSegState> state_ = std::make_shared<CnnSegState>();
};

}  // namespace glimmora::mlservice
