#pragma once
// The live portrait's vocabulary: the face check's limits, the desktop mouth folders, the parsed
// landmark counts and the sequence band its passes draw in. The portrait pass (its
// camera, the portrait mesh and the mouth meshes) draws at SEQUENCE; wrinkle pass i (1 to 4) at
// SEQUENCE - i, so the four warped maps are drawn before the portrait pass samples them.
#include <string_view>

namespace glimmora::avatar::liveportrait::defined {

inline constexpr int SEQUENCE = -3000;

// The largest pitch and yaw, in radians, that pass the face check without a warning.
inline constexpr double max_pitch = 0.2;
inline constexpr double max_yaw = 0.2;
// Degrees to radians as the face check counts them (0.0174 exactly).
inline constexpr double angleToRadian = 0.0174;
// The desktop folder of the mouth meshes and the three folders below it.
inline constexpr std::string_view mesh_dir = "test:liveportrait";
inline constexpr std::string_view lowerteeth_path = "/lower_teeth";
inline constexpr std::string_view upperteeth_path = "/upper_teeth";
inline constexpr std::string_view tongue_path = "/tongue";
// Points of the parsed landmark list (106 + 23 + 40) and the entries the parser walks (169 points, 3
// angles, 17 expression values).
inline constexpr int face_landmark_num = 169;
inline constexpr int landmark_num = 189;

inline constexpr std::string_view kPortraitMaterial = "docs:liveportrait/material/liveportrait.material";
inline constexpr std::string_view kMouthMaterial = "docs:liveportrait/material/mouth.material";
inline constexpr std::string_view kFaceWarpMaterial = "docs:liveportrait/material/facewarp.material";

}  // namespace glimmora::avatar::liveportrait::defined
