/*
 * Keeps two independent maps: sensor records by kind, which Clear empties, and client counts by
 * kind and component pointer, which outlive the frame. The pointer serves as a key and is not
 * dereferenced.
 */
#include "platform/tamrixcore/action_system.h"

namespace glimmora::tamrixcore {

std::int64_t IActionSystem::GetSensorDataCount(int kind) const {
  auto it = data_.find(kind);
  return it == data_.end() ? 0 : static_cast<std::int64_t>(it->second.size());
}

std::optional<SensorData> IActionSystem::GetSensorDataByIndex(int kind, std::int64_t index) const {
  auto it = data_.find(kind);
  // With two records, 1 and 2 are found; 0 and 3 give nothing.
  if (it == data_.end() || index < 1 || index > static_cast<std::int64_t>(it->second.size()))
    return std::nullopt;
  return it->second[static_cast<std::size_t>(index - 1)];
}

void IActionSystem::AddClient(int kind, const IComponent* client, int frequency) {
  Clients& clients = clients_[{kind, client}];
  ++clients.count;
  // The latest rate replaces the earlier one for all the counts held.
  clients.frequency = frequency;
}

void IActionSystem::RemoveClient(int kind, const IComponent* client) {
  auto it = clients_.find({kind, client});
  if (it == clients_.end()) return;
  // Erasing at zero makes ClientFrequency absent again, distinct from the valid rate 0.
  if (--it->second.count == 0) clients_.erase(it);
}

int IActionSystem::ClientCount(int kind, const IComponent* client) const {
  auto it = clients_.find({kind, client});
  return it == clients_.end() ? 0 : it->second.count;
}

std::optional<int> IActionSystem::ClientFrequency(int kind, const IComponent* client) const {
  auto it = clients_.find({kind, client});
  if (it == clients_.end()) return std::nullopt;
  return it->second.frequency;
}

}  // namespace glimmora::tamrixcore
