/*
 * Answers segmentation calls from the state that a module shares with its shells, so a mask set
 * later reaches existing shells.
 */
#include "platform/mlservice/cnnseg_shell.h"

namespace glimmora::mlservice {

std::int64_t CnnSegShell::Init(int width, int height, const std::string& modelPath) {
  state_->lastModelPath = modelPath;
  // A size of zero or less leaves the shell unready, though the configured status is still
  // returned.
  initialised_ = state_->initStatus == 0 && width > 0 && height > 0;
  return state_->initStatus;
}

tamrixcore::PixelStreamPtr CnnSegShell::GetConstTexStream(int width, int height, int value) const {
  return tamrixcore::MakeConstStream(width, height, tamrixcore::PF_L8, static_cast<std::uint8_t>(value));
}

tamrixcore::PixelStreamPtr CnnSegShell::Run(const tamrixcore::PixelStreamPtr& stream) {
  // Counted and recorded before the readiness test, so runs that answer null are included.
  ++state_->runs;
  state_->lastStream = stream;
  return initialised_ && stream ? state_->mask : nullptr;
}

std::shared_ptr<CnnSegShell> CnnSegModule::Create() const {
  if (!state_->loaded) return nullptr;
  return std::make_shared<CnnSegShell>(state_);
}

}  // namespace glimmora::mlservice
