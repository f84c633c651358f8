// Every fifteen-type module's editor full-on step: exactly 1 switches it on, any other value off.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "facelift/chin_scale.h"
#include "facelift/eye_ang_dis.h"
#include "facelift/eye_brow.h"
#include "facelift/eye_scale.h"
#include "facelift/hair_line.h"
#include "facelift/inner_canthus.h"
#include "facelift/lip_scale.h"
#include "facelift/nose_length.h"
#include "facelift/outer_canthus.h"
#include "facelift/philtrum_scale.h"
#include "support/module_probe.h"

namespace glimmora::facelift {
namespace {

// Drives nine module classes through one loop by building each behind a WarpModule pointer, then
// follows an edited value from CoeffEdit through UpdateCoeff into the module's coef. These
// instances are fresh and belong to the test, so changing their strength leaves the runtime's
// shared ones alone. The second test only reads the shared instances, and it is the one that also
// covers EyeAngDis.
template <class Module>
std::unique_ptr<WarpModule> Make(runtime::Runtime& rt) {
  return std::make_unique<Module>(rt);
}

TEST(KolvFullOn, OnlyExactlyOneSwitchesAModuleOn) {
  runtime::Runtime& rt = runtime::Current();
  const value::Value config = testing::LoadKolvParams();
  const LandmarkList points(kLandmarkCount, Point(0.0f));
  const std::function<std::unique_ptr<WarpModule>(runtime::Runtime&)> makers[] = {
      Make<HairLine>, Make<ChinScale>,  Make<EyeScale>,     Make<EyeBrow>,      Make<InnerCanthus>,
      Make<LipScale>, Make<NoseLength>, Make<OuterCanthus>, Make<PhiltrumScale>};
  for (const auto& make : makers) {
    const auto module = make(rt);
    module->_InitParams(defined_kolv());
    render::QuadNode quad;
    for (double value : {1.0, 0.999, 2.0, -1.0, 0.0}) {
      // Each round starts from 0.5, which is neither expected result, so an UpdateCoeff that wrote
      // nothing would fail. It also keeps the 1.0 of the first round from carrying over into the
      // 0.999 round, which must end at 0.0.
      module->SetCoef(0.5);
      module->UpdateCoeff(quad, CoeffEdit{value}, FaceArgs{points, 1.0f, config, {}});
      EXPECT_EQ(module->coef, value == 1.0 ? 1.0 : 0.0) << module->Name() << " " << value;
    }
  }
}

// The composition root provides one shared instance of each module.
TEST(KolvModules, AreServicesOfTheComposedRuntime) {
  runtime::Runtime& rt = runtime::Current();
  // Paired with names by position: a module added here needs its name at the same index there.
  const WarpModule* modules[] = {&rt.Get<HairLine>(),     &rt.Get<ChinScale>(), &rt.Get<EyeScale>(),
                                 &rt.Get<EyeAngDis>(),    &rt.Get<EyeBrow>(),   &rt.Get<InnerCanthus>(),
                                 &rt.Get<OuterCanthus>(), &rt.Get<LipScale>(),  &rt.Get<PhiltrumScale>(),
                                 &rt.Get<NoseLength>()};
  const char* names[] = {"HairLine",     "ChinScale",    "EyeScale", "EyeAngDis",     "EyeBrow",
                         "InnerCanthus", "OuterCanthus", "LipScale", "PhiltrumScale", "NoseLength"};
  for (std::size_t i = 0; i < std::size(modules); ++i) EXPECT_EQ(modules[i]->Name(), names[i]);
  EXPECT_EQ(&rt.Get<HairLine>(), modules[0]) << "one instance";
}

}  // namespace
}  // namespace glimmora::facelift
