/*
 * Logs sound calls as text in a shared record and answers from that record's flags. PlaySound and
 * StopSound switch `playing`; pausing and resuming are only logged.
 */
#include "platform/host/recording_sound.h"

#include <algorithm>
#include <cstdio>

namespace glimmora::host {
namespace {

// Uses %g so logged numbers stay short: 0.5 gives "0.5" and 1.0 gives "1". It keeps six
// significant digits, which fits the buffer.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

// Matches whole entries, arguments included: "PlaySound" does not count "PlaySound 2".
int SoundRecord::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

bool RecordingSound::LoadSound(const std::string& path) {
  record_->calls.push_back("LoadSound " + path);
  return record_->loads;
}

void RecordingSound::PlaySound(std::int64_t loop) {
  record_->calls.push_back("PlaySound " + std::to_string(loop));
  record_->playing = true;
}

bool RecordingSound::isPlaying() {
  // Queries join the log here, so polling shows up between the commands.
  record_->calls.push_back("isPlaying");
  return record_->playing;
}

void RecordingSound::StopSound() {
  record_->calls.push_back("StopSound");
  record_->playing = false;
}

void RecordingSound::PauseSound() {
  record_->calls.push_back("PauseSound");
}

void RecordingSound::ResumeSound() {
  record_->calls.push_back("ResumeSound");
}

void RecordingSound::FadingSound(double initialFading, double deltaFading) {
  record_->calls.push_back("FadingSound " + Number(initialFading) + " " + Number(deltaFading));
}

}  // namespace glimmora::host
