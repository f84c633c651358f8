/*
 * Checks stretch entries read from loosely typed values and adds up the handle offsets for a set
 * of coefficients. ReadStretchEntry does all the checking of ids and list lengths, and
 * ComputeStretch relies on it, indexing its buffer and the delta lists without further tests.
 * Entries built any other way must keep the same limits.
 */
#include "facelift/stretch_params.h"

#include <array>
#include <cmath>
#include <limits>
#include <set>

#include "core/logging.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

// Each pair holds the weights of dx and dy for one output coordinate.
constexpr double kAxisX[2] = {15.649832, -0.260100};
constexpr double kAxisY[2] = {0.472007, 27.148807};

// One missing, non-numeric or infinite element refuses the whole list, while an empty table gives
// an empty list. Positions count from 1.
std::optional<std::vector<double>> Numbers(const value::Value& list) {
  const value::TablePtr table = list.asTable();
  if (!table) return std::nullopt;
  std::vector<double> numbers;
  for (std::int64_t i = 1; i <= table->length(); ++i) {
    const std::optional<double> n = table->get(value::Value::integer(i)).asNumber();
    if (!n || !std::isfinite(*n)) return std::nullopt;
    numbers.push_back(*n);
  }
  return numbers;
}

std::optional<std::vector<std::int64_t>> Ids(const value::Value& list, std::int64_t limit) {
  const std::optional<std::vector<double>> numbers = Numbers(list);
  if (!numbers) return std::nullopt;
  std::vector<std::int64_t> ids;
  for (double n : *numbers) {
    // The limit itself is excluded. The largest int64 rounds up to 2^63 as a double, so >= also
    // keeps the cast below in range.
    if (n != std::floor(n) || n < 0 || n >= static_cast<double>(limit)) return std::nullopt;
    ids.push_back(static_cast<std::int64_t>(n));
  }
  return ids;
}

}  // namespace

std::optional<StretchEntry> ReadStretchEntry(const value::Value& value) {
  const value::TablePtr table = value.asTable();
  const value::Value nameValue = table ? table->rawget("Name") : value::Value();
  const std::string* name = nameValue.asString();
  // A value that is no table leaves here too, which is why table is used below without a check.
  if (!name) {
    core::ERROR("[FaceReshape] a stretch entry without a Name is left out");
    return std::nullopt;
  }
  StretchEntry entry;
  entry.Name = *name;
  const auto refuse = [&](const std::string& why) {
    core::ERROR("[FaceReshape] stretch " + *name + " is left out: " + why);
    return std::nullopt;
  };
  std::optional<std::vector<std::int64_t>> handles = Ids(table->rawget("Handles"), kStretchHandles);
  if (!handles) return refuse("Handles must be whole numbers from 0 to 464");
  std::optional<std::vector<std::int64_t>> deforms =
      Ids(table->rawget("DeformIds"), std::numeric_limits<std::int64_t>::max());
  if (!deforms) return refuse("DeformIds must be whole numbers from 0");
  std::optional<std::vector<double>> pos = Numbers(table->rawget("PosDelta"));
  std::optional<std::vector<double>> neg = Numbers(table->rawget("NegDelta"));
  // Surplus numbers are accepted and stay unread.
  if (!pos || !neg || pos->size() < 2 * handles->size() || neg->size() < 2 * handles->size())
    return refuse("PosDelta and NegDelta need two numbers per handle");
  entry.Handles = std::move(*handles);
  entry.DeformIds = std::move(*deforms);
  entry.PosDelta = std::move(*pos);
  entry.NegDelta = std::move(*neg);
  return entry;
}

StretchParams ComputeStretch(const std::map<std::string, double>& stretchCoefs,
                             const std::map<std::string, StretchEntry>& config) {
  std::array<std::array<double, 2>, kStretchHandles> buffer{};
  std::set<std::int64_t> handles, deforms;
  for (const auto& [name, coef] : stretchCoefs) {
    const auto found = config.find(name);
    if (found == config.end()) continue;
    const StretchEntry& entry = found->second;
    // The sign only picks the list: coefficient -0.5 with NegDelta pair (0.2, -0.4) adds (0.1,
    // -0.2).
    const std::vector<double>& deltas = coef >= 0 ? entry.PosDelta : entry.NegDelta;
    const double magnitude = std::abs(coef);
    // A coefficient of 0 still lists its handles and deforms, with zero offsets.
    handles.insert(entry.Handles.begin(), entry.Handles.end());
    deforms.insert(entry.DeformIds.begin(), entry.DeformIds.end());
    for (std::size_t k = 0; k < entry.Handles.size(); ++k) {
      auto& pair = buffer[static_cast<std::size_t>(entry.Handles[k])];
      pair[0] += magnitude * deltas[2 * k];
      pair[1] += magnitude * deltas[2 * k + 1];
    }
  }
  StretchParams params;
  params.handleIds.assign(handles.begin(), handles.end());
  params.deformIds.assign(deforms.begin(), deforms.end());
  // Offsets 2k and 2k + 1 belong to handleIds[k]. The sum (0.1, -0.2) becomes about (1.617,
  // -5.383).
  for (std::int64_t id : params.handleIds) {
    const auto& [dx, dy] = buffer[static_cast<std::size_t>(id)];
    params.handleDeltas.push_back(kAxisX[0] * dx + kAxisX[1] * dy);
    params.handleDeltas.push_back(kAxisY[0] * dx + kAxisY[1] * dy);
  }
  return params;
}

}  // namespace glimmora::facelift
