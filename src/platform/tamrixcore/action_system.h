#pragma once
// IActionSystem: the sensor and gesture data of the current frame. The stand-in detects nothing: the
// host (or a test) feeds each frame's records by sensor kind, and readers take them by index from 1.
// The sensor kinds and gesture phases are the constants of SensorsTrackingComponent.
//
// Clients: whoever needs a sensor running adds itself as a client of that kind (AddClient) and takes
// itself off when done (RemoveClient). The stand-in keeps a count per sensor kind and client, which
// is all a real action system would need to start and stop a sensor.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace glimmora::tamrixcore {

struct SensorsTrackingComponent {
  enum SensorKind : int {
    ORVEL_SENSOR_GESTURE_SCALE = 0,
    ORVEL_SENSOR_GESTURE_ROTATE,
    ORVEL_SENSOR_TOUCH,
    ORVEL_SENSOR_ACCELEROMETER
  };
  enum GesturePhase : int { VALUE_GESTURE_BEGIN = 0, VALUE_GESTURE_KEEP, VALUE_GESTURE_END };
  // Sampling rates of AddClient: 0 is the sensor's own rate; the user-interface rate is a slow one.
  enum SamplingRate : int { ORVEL_FREQ_DEFAULT = 0, ORVEL_FREQ_UI = 2 };
};

class IComponent;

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

  // One more client of the sensor kind (a null client counts too: a graph without a host component).
  void AddClient(int kind, const IComponent* client, int frequency);
  // One client fewer; nothing when the client holds none.
  void RemoveClient(int kind, const IComponent* client);
  // The clients the component holds of the sensor kind.
  int ClientCount(int kind, const IComponent* client) const;
  // The rate the component's last AddClient of the kind asked for; none when it holds no client.
  std::optional<int> ClientFrequency(int kind, const IComponent* client) const;

 private:
  struct Clients {
    int count = 0;
    int frequency = 0;
  };
  std::map<int, std::vector<SensorData>> data_;
  std::map<std::pair<int, const IComponent*>, Clients> clients_;
};

}  // namespace glimmora::tamrixcore
