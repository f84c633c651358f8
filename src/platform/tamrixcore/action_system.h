#pragma once
// IActionSystem: the sensor and gesture data of the current frame. The stand-in detects nothing: the
// host (or a test) feeds each frame's records by sensor kind, and readers take them by index from 1.
// The sensor kinds and gesture phases are the constants of SensorsTrackingComponent.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace glimmora::tamrixcore {

struct SensorsTrackingComponent {
  enum SensorKind : int { ORVEL_SENSOR_GESTURE_SCALE = 0, ORVEL_SENSOR_GESTURE_ROTATE };
  enum GesturePhase : int { VALUE_GESTURE_BEGIN = 0, VALUE_GESTURE_KEEP, VALUE_GESTURE_END };
};

// One sensor record: the phase (value), the scale or angle (code) and the centre (x, y).
struct SensorData {
  double value = 0.0;
  double code = 0.0;
  double x = 0.0;
  double y = 0.0;
};

class IActionSystem {
 public:
  void PushSensorData(int kind, const SensorData& data) { data_[kind].push_back(data); }
  std::int64_t GetSensorDataCount(int kind) const;
  // The record at an index from 1, or absent.
  std::optional<SensorData> GetSensorDataByIndex(int kind, std::int64_t index) const;
  // Drops the records of the frame (the host calls it before feeding the next one).
  void Clear() { data_.clear(); }

 private:
  std::map<int, std::vector<SensorData>> data_;
};

}  // namespace glimmora::tamrixcore
