/*
 * Sends the log to a file while the object lives, remembering the last error, then gives the
 * previous sink back. Lines are not passed on to that sink meanwhile.
 */
#include "render_host/render_log.h"

#include "runtime/runtime.h"

namespace glimmora::host {

RenderLog::RenderLog(const std::string& file) : log_(runtime::Current().Get<corelib::ILogSystem>()) {
  state_->out.open(file, std::ios::trunc);
  // The sink holds its own copy of the state pointer and does not capture `this`.
  auto state = state_;
  previous_ = log_.SetSink([state](corelib::LogLevel level, std::string_view text) {
    std::lock_guard lock(state->mutex);
    state->out << corelib::LogLevelName(level) << ": " << text << '\n';
    if (level == corelib::LogLevel::Error) state->lastError = std::string(text);
  });
}

RenderLog::~RenderLog() {
  log_.SetSink(std::move(previous_));
}

std::string RenderLog::LastError() const {
  std::lock_guard lock(state_->mutex);
  return state_->lastError;
}

void RenderLog::ForgetErrors() {
  std::lock_guard lock(state_->mutex);
  state_->lastError.clear();
}

}  // namespace glimmora::host
