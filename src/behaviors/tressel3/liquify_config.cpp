/*
 * Builds the two face templates and finds them by name. Each template is a function-local static,
 * constructed on the first request and shared by later callers, so the references and pointers
 * handed out stay valid while the program runs. Its mirror map starts as an identity map with
 * listed pairs swapped, then has one run of ids reversed by formula.
 */
#include "behaviors/tressel3/liquify_config.h"

#include <utility>

#include "behaviors/tressel3/liquify_templates.h"

namespace glimmora::behaviors::tressel3 {
namespace {

// An identity map of `count` ids with the pairs swapped.
std::vector<int> MirrorMap(int count, std::initializer_list<std::pair<int, int>> pairs) {
  std::vector<int> map(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) map[static_cast<std::size_t>(i)] = i;
  // Writing both directions makes the map its own inverse, provided an id appears in one pair at
  // most. Ids index the vector unchecked, so they must lie below `count`.
  for (const auto& [a, b] : pairs) {
    map[static_cast<std::size_t>(a)] = b;
    map[static_cast<std::size_t>(b)] = a;
  }
  return map;
}

std::vector<int> HumanMirror() {
  std::vector<int> map =
      MirrorMap(106, {{33, 42}, {34, 41}, {35, 40}, {36, 39}, {37, 38},  {47, 51}, {48, 50},   {52, 61},
                      {53, 60}, {54, 59}, {55, 58}, {56, 63}, {57, 62},  {64, 71}, {65, 70},   {66, 69},
                      {67, 68}, {72, 75}, {73, 76}, {74, 77}, {78, 79},  {80, 81}, {82, 83},   {84, 90},
                      {85, 89}, {86, 88}, {91, 95}, {92, 94}, {96, 100}, {97, 99}, {101, 103}, {104, 105}});
  // Reverses ids 0 to 32: 0 maps to 32, 10 to 22, and 16 to itself. The pairs above start at 33,
  // so none is overwritten.
  for (int i = 0; i <= 32; ++i) map[static_cast<std::size_t>(i)] = 32 - i;
  return map;
}

std::vector<int> CatMirror() {
  std::vector<int> map =
      MirrorMap(32, {{12, 19}, {13, 18}, {14, 17}, {15, 20}, {16, 21}, {22, 24}, {26, 28}, {30, 31}});
  // Here 1 maps to 11 and 6 to itself; id 0 stays outside the run and keeps its identity entry.
  for (int i = 1; i <= 11; ++i) map[static_cast<std::size_t>(i)] = 12 - i;
  return map;
}

}  // namespace

const LiquifySubject& HumanSubject() {
  static const LiquifySubject subject{"human",
                                      106,
                                      {400.0, 600.0},
                                      templates::kHumanLandmarks,
                                      templates::kHumanTriangles,
                                      HumanMirror(),
                                      {74, 77, 43, 45, 55, 52, 58, 61}};
  return subject;
}

const LiquifySubject& CatSubject() {
  // The initialisers are positional, so they must follow the member order of LiquifySubject and
  // LandmarkRoles.
  static const LiquifySubject subject{"cat",
                                      32,
                                      {506.0, 512.0},
                                      templates::kCatLandmarks,
                                      templates::kCatTriangles,
                                      CatMirror(),
                                      {16, 21, -1, 23, 14, 12, 17, 19}};
  return subject;
}

const LiquifySubject* SubjectNamed(std::string_view name) {
  if (name == "human") return &HumanSubject();
  if (name == "cat") return &CatSubject();
  return nullptr;
}

}  // namespace glimmora::behaviors::tressel3
