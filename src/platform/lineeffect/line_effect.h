#pragma once
// LineEffect: the line simulation. `line_num` lines of `vertex_num_per_line` vertices span the frame
// (clip space [-1, 1]): horizontal lines, line 0 at the top, vertices from left to right; or, when
// vertical, line 0 at the left, vertices from top to bottom. Lines are spaced evenly, each at the
// middle of its band (line i of L at 1 - 2 (i + 0.5) / L across), vertex j of V at -1 + 2 j / (V - 1)
// along. The lines are divided into `line_system_num` systems of consecutive lines.
//
// Each vertex is a mass on a spring to its neighbours along the line, a weaker spring to its rest
// place and a damper; the two end vertices of every line are anchored. Vertices move across their
// line only. The force on a vertex comes from the motion image (SetForceFromVerticesMotionInfo):
// one RGBA8 pixel per vertex, row i for line i and column j for vertex j; red is how much the frame
// changed there (0 to 1), green the direction across the line (0.5 none, above pushes towards +x for
// vertical lines and +y for horizontal ones, below the other way; within 8 of 128 none, so that
// the rounding of the middle pushes nowhere); the force is red x (2 green - 1).
// StepAll(time_step, steps) advances every system by `steps` steps of `time_step` seconds each.
#include <memory>
#include <vector>

#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::lineeffect {

class LineEffect {
 public:
  // Counts that cannot be simulated (IsUsable) are logged and give an effect of no lines.
  LineEffect(int lineCount, int verticesPerLine, int systemCount, bool isVertical);

  // Whether the counts make systems of whole lines: at least 1 line, 2 to 4096 vertices a line, 1 to
  // `lineCount` systems that divide it, and at most 1048576 vertices in all. False with the fault.
  static bool IsUsable(int lineCount, int verticesPerLine, int systemCount, const char** fault = nullptr);

  // The forces until the next image; an image of another size or format is refused (logged) and the
  // forces are cleared.
  bool SetForceFromVerticesMotionInfo(const tamrixcore::PixelStreamPtr& motion);
  void StepAll(double timeStep, int steps);
  // The positions of system i (from 0), two floats a vertex under ATTRIBUTE_POSITION, its lines one
  // after the other; null for a system that does not exist.
  tamrixcore::VertexStreamPtr VertexPositionStream(int system);

  int LineCount() const { return lines_; }
  int VerticesPerLine() const { return perLine_; }
  int SystemCount() const { return static_cast<int>(streams_.size()); }
  bool IsVertical() const { return vertical_; }
  // Where a vertex stands now and at rest, in clip space.
  float Offset(int line, int vertex) const { return offsets_[Index(line, vertex)]; }
  float RestAcross(int line) const;
  float RestAlong(int vertex) const;

 private:
  std::size_t Index(int line, int vertex) const {
    return static_cast<std::size_t>(line) * static_cast<std::size_t>(perLine_) +
           static_cast<std::size_t>(vertex);
  }
  void Step(float timeStep);

  int lines_ = 0, perLine_ = 0;
  bool vertical_ = false;
  std::vector<float> offsets_, velocities_, forces_;
  std::vector<tamrixcore::VertexStreamPtr> streams_;
  std::vector<float> scratch_;
};

}  // namespace glimmora::lineeffect
