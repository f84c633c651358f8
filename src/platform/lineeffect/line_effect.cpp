/*
 * Simulates rows of spring-linked vertices and publishes their positions as vertex streams, one
 * per system. The motion image sets a force per vertex, stepping turns forces into velocities and
 * then offsets, and a position request adds the offsets to the rest places. Offsets, velocities
 * and forces are parallel arrays indexed by line and vertex. Forces stay in place over all steps
 * until the next image call.
 */
#include "platform/lineeffect/line_effect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/corelib/log.h"

namespace glimmora::lineeffect {
namespace {

// Raising this lowers the largest time step that stays stable, now roughly 0.018 seconds.
constexpr float kTension = 2000.0f;   // spring to the neighbours along the line
constexpr float kRestoring = 150.0f;  // spring to the rest place
constexpr float kDamping = 30.0f;
constexpr float kForceScale = 600.0f;  // a full-strength pixel of the motion image
// A lasting full force against the restoring spring alone would settle at 600 / 150 = 4, so this
// limit is what keeps strong motion in view.
constexpr float kMaxOffset = 0.5f;     // clip units a vertex may stray across its line
constexpr float kNoDirection = 8.0f;   // greens this close to the middle push nowhere

}  // namespace

bool LineEffect::IsUsable(int lineCount, int verticesPerLine, int systemCount, const char** fault) {
  const char* found = nullptr;
  // The order matters: the system count is known to be at least 1 before it divides. The product
  // is taken in long long so it cannot overflow; 256 lines of 4096 vertices just pass.
  if (lineCount < 1)
    found = "the line count is below 1";
  else if (verticesPerLine < 2 || verticesPerLine > 4096)
    found = "a line needs 2 to 4096 vertices";
  else if (systemCount < 1 || systemCount > lineCount)
    found = "the system count is outside 1 to the line count";
  else if (lineCount % systemCount != 0)
    found = "the line count is not a whole multiple of the system count";
  else if (static_cast<long long>(lineCount) * verticesPerLine > 1048576)
    found = "more than 1048576 vertices";
  if (fault) *fault = found;
  return found == nullptr;
}

LineEffect::LineEffect(int lineCount, int verticesPerLine, int systemCount, bool isVertical)
    : vertical_(isVertical) {
  const char* fault = nullptr;
  if (!IsUsable(lineCount, verticesPerLine, systemCount, &fault)) {
    corelib::LogError(std::string("LineEffect: ") + fault + "; no lines");
    // Line and stream counts stay 0 here, which makes the other calls do nothing, return false or
    // return null.
    return;
  }
  lines_ = lineCount;
  perLine_ = verticesPerLine;
  const std::size_t count = Index(lines_, 0);
  offsets_.assign(count, 0.0f);
  velocities_.assign(count, 0.0f);
  forces_.assign(count, 0.0f);
  for (int s = 0; s < systemCount; ++s) {
    auto stream = std::make_shared<tamrixcore::VertexStream>();
    stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
    stream->ReserveBuffer(count / static_cast<std::size_t>(systemCount));
    streams_.push_back(std::move(stream));
  }
  // Fills the streams with rest positions, so they hold valid data before the first step.
  for (int s = 0; s < systemCount; ++s) VertexPositionStream(s);
}

float LineEffect::RestAcross(int line) const {
  const float across = 1.0f - 2.0f * (static_cast<float>(line) + 0.5f) / static_cast<float>(lines_);
  return vertical_ ? -across : across;
}

float LineEffect::RestAlong(int vertex) const {
  // Needs at least 2 vertices a line to avoid dividing by zero. With 5 vertices, 0, 2 and 4 give
  // -1, 0 and 1.
  const float along = -1.0f + 2.0f * static_cast<float>(vertex) / static_cast<float>(perLine_ - 1);
  return vertical_ ? -along : along;
}

bool LineEffect::SetForceFromVerticesMotionInfo(const tamrixcore::PixelStreamPtr& motion) {
  // Cleared before the checks, so a refused image leaves no old force acting.
  std::fill(forces_.begin(), forces_.end(), 0.0f);
  if (lines_ == 0) return false;
  if (!motion || motion->format != tamrixcore::PF_R8G8B8A8 || !tamrixcore::IsWellFormed(*motion) ||
      static_cast<int>(motion->size.x) != perLine_ || static_cast<int>(motion->size.y) != lines_) {
    corelib::LogError("LineEffect:SetForceFromVerticesMotionInfo: the motion image is not " +
                      std::to_string(perLine_) + " x " + std::to_string(lines_) + " RGBA8");
    return false;
  }
  for (std::size_t i = 0; i < forces_.size(); ++i) {
    const float amount = motion->pixels[i * 4] / 255.0f;
    const float green = motion->pixels[i * 4 + 1] - 127.5f;
    // Green 120 is 7.5 below the middle and gives 0; green 119 is 8.5 below, so with red 255 the
    // force is 600 x -8.5 / 127.5 = -40.
    const float direction = std::abs(green) < kNoDirection ? 0.0f : green / 127.5f;
    forces_[i] = kForceScale * amount * direction;
  }
  return true;
}

void LineEffect::StepAll(double timeStep, int steps) {
  // The negated test also turns away a NaN step.
  if (lines_ == 0 || !(timeStep > 0.0)) return;
  for (int k = 0; k < steps; ++k) Step(static_cast<float>(timeStep));
}

void LineEffect::Step(float dt) {
  for (int line = 0; line < lines_; ++line) {
    // Skips the first and last vertex, whose offsets therefore stay 0; a line of 2 vertices never
    // moves.
    for (int j = 1; j + 1 < perLine_; ++j) {
      const std::size_t i = Index(line, j);
      const float pull = kTension * (offsets_[i - 1] + offsets_[i + 1] - 2.0f * offsets_[i]) -
                         kRestoring * offsets_[i] - kDamping * velocities_[i] + forces_[i];
      velocities_[i] += pull * dt;
    }
    // A second pass, so that all velocities of the line come from the offsets of the previous
    // step. In one pass a vertex would see its left neighbour already moved.
    for (int j = 1; j + 1 < perLine_; ++j) {
      const std::size_t i = Index(line, j);
      offsets_[i] = std::clamp(offsets_[i] + velocities_[i] * dt, -kMaxOffset, kMaxOffset);
    }
  }
}

tamrixcore::VertexStreamPtr LineEffect::VertexPositionStream(int system) {
  if (system < 0 || system >= SystemCount()) return nullptr;
  const int perSystem = lines_ / SystemCount();
  scratch_.resize(static_cast<std::size_t>(perSystem) * perLine_ * 2);
  std::size_t at = 0;
  for (int line = system * perSystem; line < (system + 1) * perSystem; ++line) {
    const float across = RestAcross(line);
    for (int j = 0; j < perLine_; ++j) {
      const float along = RestAlong(j), offset = offsets_[Index(line, j)];
      scratch_[at++] = vertical_ ? across + offset : along;
      scratch_[at++] = vertical_ ? along : across + offset;
    }
  }
  const tamrixcore::VertexStreamPtr& stream = streams_[static_cast<std::size_t>(system)];
  // The scratch buffer is resized and fully rewritten on each call, so what it holds after this
  // does not matter.
  stream->SwapVertexData(tamrixcore::ATTRIBUTE_POSITION, scratch_);
  // The same stream object is returned each time, so a pointer kept from an earlier call sees the
  // new positions.
  return stream;
}

}  // namespace glimmora::lineeffect
