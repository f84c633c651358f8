#pragma once
// The dolly-zoom filter packages `dramatic`, `tuijing1`, `tuijing2` and `tuijingmouth`: one main
// script `dollymain` (under "docs:filter/<package>/filter/dollymain") that zooms the camera image
// about the point between the first face's eyes along the package's key table, through the
// post-effect script `dolly` of the package and its material.
//
// The looping packages run their 15 s curve again and again with one clip playing endlessly
// (`filter` -> `Sound`); `tuijingmouth` zooms to 0.5 in 8 s and holds, playing `SoundA` once, and an
// open mouth (trigger code OpenMouth) jumps it to 1.6 with "UNIFORM_AMP" 1.0 and `SoundB` once, until
// a recording start re-arms it.
//
// The curve passes in one frame every key the time reached, so a long frame lands on the segment the
// time lies in; at or past the last key it holds the last value until a loop wraps (past it). A
// missing sound is logged and the package plays none.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "filter/builtin/package_main_script.h"
#include "maths/maths.h"

namespace glimmora::filter {

struct DollyKey {
  double time;
  double scale;
};

struct DollyPackage {
  std::string_view name;      // the folder under "docs:filter/"
  std::string_view material;  // the file in the package's filter/resource/material/
  std::vector<DollyKey> keys;
  bool mouth = false;  // holds after the last key and waits for an open mouth
};

// The four packages of the family, `dramatic` first.
const std::vector<DollyPackage>& DollyFamily();

inline constexpr double kDollyTriggerScale = 1.6;

// The key index and zoom of one frame: `key` (from 1) moves past every key that `time` reached;
// at or past the last key the zoom is the last value.
struct DollyStep {
  std::size_t key;
  double zoom;
};
DollyStep DollyCurveAt(const std::vector<DollyKey>& keys, std::size_t key, double time);

class DollyMain final : public PackageMainScript {
 public:
  DollyMain(BuiltinFilterServices services, const DollyPackage& package)
      : PackageMainScript(std::move(services)), package_(package) {}

  void Initialize(const value::Value& camera, const value::Value& rootconfig) override;
  void Update(double dt) override;
  void OnRecordStart() override;
  void Exit() override;

  double time() const { return time_; }
  bool flag() const { return flag_; }

 private:
  void UpdateCenter();
  void UpdateLooping();
  void UpdateMouth();
  bool MouthOpened() const;
  void Send(double zoom, double amp);
  std::string ResourceFolder() const;

  const DollyPackage& package_;
  double time_ = 0.0;
  std::size_t t_ = 1;
  maths::vector2 center_{0.0f, 0.0f};
  bool flag_ = false;
  std::unique_ptr<FilterSound> sound_, soundB_;  // sound_ is `SoundA` in tuijingmouth
};

}  // namespace glimmora::filter
