/*
 * Overlays a config object on a copy of the given parameter table, one key at a time. The readers
 * take a value through Given, check it whole and only then write, so a refused key leaves its
 * field as it was and does not stop the keys after it. They also enforce what the geometry relies
 * on: landmark numbers in range, and even outline and sample counts.
 */
#include "minigame/bigmouth/paradef.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "core/logging.h"
#include "value/table.h"

namespace glimmora::minigame::bigmouth {
namespace {

// The value of a key that counts as given: present and not false.
value::Value Given(const value::TablePtr& bigmouth, std::string_view key) {
  value::Value v = bigmouth->rawget(key);
  // False is turned into nil here, so the readers treat it as an absent key and log nothing.
  if (v.isBoolean() && !*v.asBoolean()) return value::Value();
  return v;
}

void Refuse(std::string_view key) {
  core::ERROR("bigmouth: the crop parameter " + std::string(key) + " has the wrong shape; the default stays");
}

void Number(const value::TablePtr& bigmouth, std::string_view key, double& out) {
  const value::Value v = Given(bigmouth, key);
  if (v.isNil()) return;
  // Infinity and NaN are refused along with non-numbers, as they would spread through the
  // geometry's sums.
  if (const std::optional<double> n = v.asNumber(); n && std::isfinite(*n))
    out = *n;
  else
    Refuse(key);
}

void Text(const value::TablePtr& bigmouth, std::string_view key, std::string& out) {
  const value::Value v = Given(bigmouth, key);
  if (v.isNil()) return;
  if (const std::string* text = v.asString())
    out = *text;
  else
    Refuse(key);
}

// A list of numbers from 1; nothing when it is not one (or, with `size`, not of that length).
std::optional<std::vector<double>> Numbers(const value::Value& v, std::size_t size = 0) {
  const value::TablePtr list = v.asTable();
  if (!list) return std::nullopt;
  std::vector<double> numbers;
  // Slots are read from 1 up to the first nil, so an entry behind a gap is not seen.
  for (std::int64_t i = 1;; ++i) {
    const value::Value item = list->rawget(i);
    if (item.isNil()) break;
    const std::optional<double> n = item.asNumber();
    if (!n || !std::isfinite(*n)) return std::nullopt;
    numbers.push_back(*n);
  }
  // Size 0 accepts any length, including an empty list; a caller that needs a minimum checks it
  // itself, as Outline does.
  if (size != 0 && numbers.size() != size) return std::nullopt;
  return numbers;
}

template <std::size_t N>
void Array(const value::TablePtr& bigmouth, std::string_view key, std::array<double, N>& out) {
  const value::Value v = Given(bigmouth, key);
  if (v.isNil()) return;
  const auto numbers = Numbers(v, N);
  if (!numbers) return Refuse(key);
  for (std::size_t i = 0; i < N; ++i) out[i] = (*numbers)[i];
}

bool IsLandmark(double n) {
  // The bounds admit 0 to 105 and the floor test drops fractions, so 84 passes while 106 and 84.5
  // fail, and the later conversions to int lose nothing.
  return n >= 0 && n < 106 && n == std::floor(n);
}

template <std::size_t N>
void Landmarks(const value::TablePtr& bigmouth, std::string_view key, std::array<int, N>& out) {
  const value::Value v = Given(bigmouth, key);
  if (v.isNil()) return;
  const auto numbers = Numbers(v, N);
  if (!numbers) return Refuse(key);
  // Every number is tested before the first is written, so a bad third entry cannot leave a
  // half-replaced triple.
  for (double n : *numbers)
    if (!IsLandmark(n)) return Refuse(key);
  for (std::size_t i = 0; i < N; ++i) out[i] = static_cast<int>((*numbers)[i]);
}

void Outline(const value::TablePtr& bigmouth, paradef& out) {
  const value::Value v = Given(bigmouth, "faceMouthIndex");
  if (v.isNil()) return;
  const auto numbers = Numbers(v);
  // An even count of at least four landmarks: the mesh is built on pairs.
  if (!numbers || numbers->size() < 4 || numbers->size() % 2 != 0) return Refuse("faceMouthIndex");
  for (double n : *numbers)
    if (!IsLandmark(n)) return Refuse("faceMouthIndex");
  out.faceMouthIndex.assign(numbers->begin(), numbers->end());
}

void SampleCount(const value::TablePtr& bigmouth, paradef& out) {
  // Starting from the current count lets an absent or refused key reach the check below with its
  // old value.
  double count = out.interPtCount;
  Number(bigmouth, "interPtCount", count);
  // The upper bound of 64 holds SamplesPerSegment to 32, the size of the weight table in
  // SmoothedOutline; raising it needs a larger table there. The range tests stand before the cast,
  // so it cannot overflow.
  if (count < 2 || count > 64 || count != std::floor(count) || static_cast<int>(count) % 2 != 0)
    return Refuse("interPtCount");
  out.interPtCount = static_cast<int>(count);
}

void Texts(const value::TablePtr& bigmouth, std::string_view key, std::vector<std::string>& out) {
  const value::Value v = Given(bigmouth, key);
  if (v.isNil()) return;
  const value::TablePtr list = v.asTable();
  if (!list) return Refuse(key);
  std::vector<std::string> texts;
  for (std::int64_t i = 1; !list->rawget(i).isNil(); ++i) {
    const std::string* text = list->rawget(i).asString();
    if (!text) return Refuse(key);
    texts.push_back(*text);
  }
  // An empty list reaches this point too and replaces the old texts with none.
  out = std::move(texts);
}

}  // namespace

paradef CopyWith(const paradef& table, const value::Value& bigmouth) {
  paradef copy = table;
  const value::TablePtr given = bigmouth.asTable();
  if (!given) return copy;
  Array(given, "mouthAngleRatio", copy.mouthAngleRatio);
  Outline(given, copy);
  SampleCount(given, copy);
  Landmarks(given, "mouthAngleRefIndex", copy.mouthAngleRefIndex);
  Landmarks(given, "mouthAngleRefIndexAdd", copy.mouthAngleRefIndexAdd);
  Array(given, "mouthExtendScale", copy.mouthExtendScale);
  Number(given, "mouthJudgeEdge", copy.mouthJudgeEdge);
  Array(given, "mouthEdgeAlpha", copy.mouthEdgeAlpha);
  Number(given, "DegToArc", copy.DegToArc);
  Number(given, "ArcToDeg", copy.ArcToDeg);
  Number(given, "zeroJudge", copy.zeroJudge);
  Number(given, "jerkLenCenter", copy.jerkLenCenter);
  Number(given, "jerkMouthAngle", copy.jerkMouthAngle);
  Number(given, "jerkWeight", copy.jerkWeight);
  Text(given, "faceMouthMaterial", copy.faceMouthMaterial);
  Texts(given, "materialPath", copy.materialPath);
  Text(given, "filePrefix", copy.filePrefix);
  return copy;
}

}  // namespace glimmora::minigame::bigmouth
