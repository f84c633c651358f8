#include "platform/tamrixcore/action_system.h"

namespace glimmora::tamrixcore {

std::int64_t IActionSystem::GetSensorDataCount(int kind) const {
  auto it = data_.find(kind);
  return it == data_.end() ? 0 : static_cast<std::int64_t>(it->second.size());
}

std::optional<SensorData> IActionSystem::GetSensorDataByIndex(int kind, std::int64_t index) const {
  auto it = data_.find(kind);
  if (it == data_.end() || index < 1 || index > static_cast<std::int64_t>(it->second.size()))
    return std::nullopt;
  return it->second[static_cast<std::size_t>(index - 1)];
}

}  // namespace glimmora::tamrixcore
