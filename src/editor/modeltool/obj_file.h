#pragma once
// The OBJ geometry files the model tool writes: one line "v x y z" per vertex in vertex order, then,
// with index data, one line "f a b c" per consecutive group of three 0-based indices, each written
// plus 1; every line ended by a newline and nothing else. Numbers in the shortest general form with
// at most 14 significant digits (as %.14g: 0.5, 1, -2, 1e-05, 0.10000000149012 for 0.1f).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"

namespace glimmora::editor::modeltool {

std::string NumberForm(double number);
// Appends the OBJ text of the geometry to `out`.
void AppendObj(std::string& out, const std::vector<maths::vector3>& positions,
               const std::optional<std::vector<std::uint32_t>>& indices);
// Writes the OBJ file, replacing one that is there; when the path cannot be opened, logs "open file "
// + path + " failed as " + the system's error text and answers false.
bool SaveObj(const std::string& path, const std::vector<maths::vector3>& positions,
             const std::optional<std::vector<std::uint32_t>>& indices);

}  // namespace glimmora::editor::modeltool
