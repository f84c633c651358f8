#pragma once
// The six states of a version "3.0" element, as its EffectAgent reads them from its display and play
// states. The three seek states exist only as the result of their own event: any later change that
// leaves the agent shown and stopped reads "paused".
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace glimmora::sticker {

inline constexpr double LOGIC_FPS = 20;  // delays, lasting times and fades count logic frames

enum class AgentState : std::uint8_t {
  Invisible,
  Paused,
  Playing,
  FirstFrame,
  LastFrame,
  MiddleFrame,
  Count
};

// The state names, which triggers and transitions use.
inline constexpr std::array<std::string_view, static_cast<std::size_t>(AgentState::Count)> kAgentStateNames =
    {"invisible", "paused", "playing", "first_frame", "last_frame", "middle_frame"};

constexpr std::string_view StateName(AgentState state) {
  return kAgentStateNames[static_cast<std::size_t>(state)];
}
constexpr std::optional<AgentState> StateFromName(std::string_view name) {
  for (std::size_t i = 0; i < kAgentStateNames.size(); ++i)
    if (kAgentStateNames[i] == name) return static_cast<AgentState>(i);
  return std::nullopt;
}
constexpr bool IsSeekState(AgentState state) {
  return state == AgentState::FirstFrame || state == AgentState::LastFrame ||
         state == AgentState::MiddleFrame;
}

// Display and play states of an agent.
inline constexpr int DISP_STATE_HIDE = 0;
inline constexpr int DISP_STATE_SHOW = 1;
inline constexpr int PLAY_STATE_STOP = 0;
inline constexpr int PLAY_STATE_START = 1;

// Hidden is "invisible" whatever the play state; shown and started "playing"; shown and stopped
// "paused".
constexpr AgentState getTriggerFromState(int dispState, int playState) {
  if (dispState != DISP_STATE_SHOW) return AgentState::Invisible;
  return playState == PLAY_STATE_START ? AgentState::Playing : AgentState::Paused;
}

}  // namespace glimmora::sticker
