/*
 * Turns animation JSON into per-channel value lists and samples them at fractional frames. Load
 * reads the text and hands it to Parse, which replaces the stored channels only after the whole
 * document has passed its checks. GetChannelValues then holds the frame to the loaded range and
 * blends two neighbouring ValueAt results for each channel.
 */
#include "platform/face/tolmi/portrait_animation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"

namespace glimmora::face::tolmi {

bool PortraitAnimation::Load(const corelib::IFileSystem& files, const std::string& path) {
  const std::optional<std::string> text = files.ReadFile(path);
  if (!text) return false;
  std::string error;
  if (Parse(*text, error)) return true;
  corelib::LogError("portrait animation " + path + ": " + error);
  frames_ = 0;
  channels_.clear();
  return false;
}

bool PortraitAnimation::Parse(std::string_view text, std::string& error) {
  // With exceptions off, malformed text yields a discarded value, which is not an object and so
  // fails the next test.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) {
    error = "not a JSON object";
    return false;
  }
  const auto frames = json.find("frames");
  if (frames == json.end() || !frames->is_number_integer() || frames->get<std::int64_t>() < 1) {
    error = "\"frames\" is not a whole number of at least 1";
    return false;
  }
  const auto channels = json.find("channels");
  if (channels == json.end() || !channels->is_array()) {
    error = "\"channels\" is not a list";
    return false;
  }
  std::vector<Channel> read;
  for (const nlohmann::json& entry : *channels) {
    const auto name = entry.is_object() ? entry.find("name") : entry.end();
    const auto values = entry.is_object() ? entry.find("values") : entry.end();
    if (!entry.is_object() || name == entry.end() || !name->is_string() || values == entry.end() ||
        !values->is_array()) {
      // Each earlier entry was pushed to the list, so its size plus one is this entry's position
      // counted from 1.
      error = "channel " + std::to_string(read.size() + 1) + " has no \"name\" text and \"values\" list";
      return false;
    }
    Channel channel{name->get<std::string>(), {}};
    for (const nlohmann::json& v : *values) {
      if (!v.is_number()) {
        error = "channel " + channel.name + " holds a value that is not a number";
        return false;
      }
      channel.values.push_back(v.get<double>());
    }
    read.push_back(std::move(channel));
  }
  // The members change only here, after the last possible failure, so a refused text cannot leave
  // a half-read animation.
  frames_ = frames->get<std::int64_t>();
  channels_ = std::move(read);
  return true;
}

std::string_view PortraitAnimation::GetChannelName(std::int64_t index) const {
  if (index < 1 || index > GetChannelNumber()) return {};
  return channels_[static_cast<std::size_t>(index - 1)].name;
}

double PortraitAnimation::ValueAt(const Channel& channel, std::int64_t frame) const {
  if (channel.values.empty()) return 0.0;
  const auto i = static_cast<std::size_t>(std::clamp<std::int64_t>(frame, 1, frames_) - 1);
  // A short channel holds its last value: with 3 values, frame 10 gives i = 9, cut to 2.
  return channel.values[std::min(i, channel.values.size() - 1)];
}

std::vector<double> PortraitAnimation::GetChannelValues(double frame) const {
  std::vector<double> values;
  if (frames_ < 1) return values;
  // NaN would pass through the clamp, and converting it to an integer is undefined, so it becomes
  // frame 1.
  const double held = std::isnan(frame) ? 1.0 : std::clamp(frame, 1.0, static_cast<double>(frames_));
  const double below = std::floor(held);
  const double t = held - below;
  const auto first = static_cast<std::int64_t>(below);
  values.reserve(channels_.size());
  for (const Channel& channel : channels_) {
    const double a = ValueAt(channel, first);
    // For values 0, 0.1, 0.3 and frame 2.25, a is 0.1 and t 0.25, giving 0.1 + 0.2 * 0.25 = 0.15.
    values.push_back(t > 0.0 ? a + (ValueAt(channel, first + 1) - a) * t : a);
  }
  return values;
}

}  // namespace glimmora::face::tolmi
