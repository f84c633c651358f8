// Installing a library: what it builds on first, each library once, a second install changing
// nothing, a cycle in the declared graph refused with its names, a step that stops or throws left
// uninstalled.
#include "runtime/library.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace glimmora::runtime {
namespace {

// The steps of the test libraries write their names into a journal of the runtime.
const char kJournal = 0;
std::vector<std::string>& Journal(Runtime& rt) {
  return rt.Local<std::vector<std::string>>(&kJournal, [] { return std::vector<std::string>{}; });
}
template <const char* Name>
void Step(Runtime& rt) {
  Journal(rt).emplace_back(Name);
}

constexpr char kBase[] = "base", kLeft[] = "left", kRight[] = "right", kTop[] = "top";
// A diamond: top builds on left and right, both on base.
constexpr Library base{kBase, {}, &Step<kBase>};
constexpr Library left{kLeft, {&base}, &Step<kLeft>};
constexpr Library right{kRight, {&base}, &Step<kRight>};
constexpr Library top{kTop, {&left, &right}, &Step<kTop>};
// A library with no step of its own gathers what it builds on.
constexpr Library gathering{"gathering", {&top, &base}, nullptr};

TEST(Library, InstallingALeafInstallsWhatItBuildsOnOnceEachBeforeIt) {
  Runtime rt;
  rt.Install(top);
  const std::vector<std::string> order{"base", "left", "right", "top"};
  EXPECT_EQ(Journal(rt), order) << "each step ran once, after the steps of what it builds on";
  EXPECT_EQ(rt.Installed(), order);
}

TEST(Library, InstallingAgainChangesNothing) {
  Runtime rt;
  rt.Install(left);
  rt.Install(top);
  rt.Install(top);
  rt.Install(base);
  rt.Install(gathering);
  EXPECT_EQ(Journal(rt), (std::vector<std::string>{"base", "left", "right", "top"}));
  EXPECT_EQ(rt.Installed(), (std::vector<std::string>{"base", "left", "right", "top", "gathering"}))
      << "a library without a step counts as installed too";
  for (std::string_view name : {"base", "left", "right", "top", "gathering"})
    EXPECT_TRUE(rt.IsInstalled(name));
}

// Cycles, reached from a library on them or from one above them: refused with the libraries of the
// cycle in order, before any of them runs its step.
extern const Library ring_a, ring_b, ring_c, loop, above;
constexpr Library ring_a{"a", {&ring_b}, &Step<kBase>};
constexpr Library ring_b{"b", {&ring_c}, &Step<kBase>};
constexpr Library ring_c{"c", {&ring_a}, &Step<kBase>};
constexpr Library loop{"loop", {&loop}, &Step<kBase>};
constexpr Library above{"above", {&base, &ring_b}, &Step<kTop>};

TEST(Library, ACycleIsRefusedWithTheNamesOnIt) {
  struct Case {
    const Library* installed;
    const char* message;
    std::vector<std::string> before;  // what was installed before the cycle was met
  };
  const Case cases[] = {
      {&ring_a, "the library graph has a cycle: a -> b -> c -> a", {}},
      {&ring_c, "the library graph has a cycle: c -> a -> b -> c", {}},
      {&loop, "the library graph has a cycle: loop -> loop", {}},
      {&above, "the library graph has a cycle: b -> c -> a -> b", {"base"}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.installed->name);
    Runtime rt;
    try {
      rt.Install(*each.installed);
      ADD_FAILURE() << "the cycle was installed";
    } catch (const std::logic_error& refusal) {
      EXPECT_STREQ(refusal.what(), each.message);
    }
    EXPECT_EQ(rt.Installed(), each.before) << "no library of the cycle counts as installed";
    EXPECT_EQ(Journal(rt), each.before) << "no step of the cycle ran";
    rt.Install(top);  // the runtime is still usable
    EXPECT_TRUE(rt.IsInstalled("top"));
  }
}

// A step that cannot finish stops its library's installation: it is installed later, when the step
// finishes, without installing what it builds on again.
const char kStops = 0;
void StopsOnce(Runtime& rt) {
  Journal(rt).emplace_back("stopping");
  bool& stopped = rt.Local<bool>(&kStops, [] { return false; });
  if (!stopped) {
    stopped = true;
    rt.StopInstall("stopping");
  }
}
constexpr Library stopping{"stopping", {&base}, &StopsOnce};
constexpr Library onStopping{"on stopping", {&stopping}, &Step<kTop>};

TEST(Library, AStoppedStepLeavesItsLibraryUninstalledUntilItFinishes) {
  Runtime rt;
  rt.Install(stopping);
  EXPECT_FALSE(rt.IsInstalled("stopping"));
  EXPECT_EQ(rt.Installed(), std::vector<std::string>{"base"});
  rt.Install(onStopping);
  EXPECT_EQ(rt.Installed(), (std::vector<std::string>{"base", "stopping", "on stopping"}));
  EXPECT_EQ(Journal(rt), (std::vector<std::string>{"base", "stopping", "stopping", "top"}));
  EXPECT_THROW(rt.StopInstall("stopping"), std::logic_error) << "nothing is being installed";
}

// A step that throws leaves its library uninstalled and the runtime able to install it again.
const char kThrows = 0;
void ThrowsOnce(Runtime& rt) {
  bool& thrown = rt.Local<bool>(&kThrows, [] { return false; });
  if (!thrown) {
    thrown = true;
    throw std::runtime_error("a module is missing");
  }
  Journal(rt).emplace_back("throwing");
}
constexpr Library throwing{"throwing", {&base}, &ThrowsOnce};

TEST(Library, AStepThatThrowsLeavesItsLibraryUninstalled) {
  Runtime rt;
  EXPECT_THROW(rt.Install(throwing), std::runtime_error);
  EXPECT_EQ(rt.Installed(), std::vector<std::string>{"base"});
  rt.Install(throwing);
  EXPECT_EQ(rt.Installed(), (std::vector<std::string>{"base", "throwing"}));
  EXPECT_EQ(Journal(rt), (std::vector<std::string>{"base", "throwing"}));
}

}  // namespace
}  // namespace glimmora::runtime
