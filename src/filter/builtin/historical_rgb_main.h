#pragma once
// The historical-RGB filter package: its main script `historicalrgbmain` (under
// "docs:filter/historicalrgb/filter/historicalrgbmain") feeds the package's material three frames of
// the `Output` layer's input from the runtime's past-frame ring: red from the current frame, green
// from two frames back, blue from one frame back. The first two updates after a start do nothing, the
// third switches the ring on, and the effect shows from the update the ring is full in (the fifth);
// after a recording start the full ring shows it again in the third.
#include <vector>

#include "filter/builtin/package_main_script.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::filter {

class HistoricalRgbMain final : public PackageMainScript {
 public:
  static constexpr double kRgbScale = 4.0;

  using PackageMainScript::PackageMainScript;

  void Initialize(const value::Value& camera, const value::Value& rootconfig) override;
  void Update(double dt) override;
  void OnRecordStart() override;
  void Exit() override;

 private:
  int time_ = 0;
  bool enable_ = false;
  std::vector<tamrixcore::TexturePtr> texrgb_;
};

}  // namespace glimmora::filter
