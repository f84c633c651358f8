#pragma once
// The effect editor's face-liquify panel, as the face liquify behaviour reaches it in editor mode (a
// recording stand-in, a service of the runtime): what it is handed (the subject's template tables)
// and the calls it receives, kept for the editor's side to read. Its preview is a render component of
// the editor's (absent until the editor gives one) that shows the subject's standard picture through
// a grid of its own.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/tessellated_grid.h"

namespace glimmora::editor {

// The editor's standard pictures that the preview shows for each subject.
inline constexpr const char* kStandardFacePicture = "comm:documents/editor/liquify/standard_face.png";
inline constexpr const char* kStandardCatPicture = "comm:documents/editor/liquify/standard_cat.png";

class FaceLiquifyManager {
 public:
  // Resets the panel's state (the lens being edited, the drag in progress); counted.
  void InitState() {
    ++stateResets;
    editedLens.reset();
  }
  // The landmarks the panel starts from: the template's, relative to its picture (0 to 1 each way).
  std::vector<maths::vector2> DefaultLandmarks() const {
    std::vector<maths::vector2> relative;
    for (const maths::vector2& p : landmarks)
      relative.push_back(image_size.x > 0 && image_size.y > 0 ? p / image_size : p);
    return relative;
  }
  // The panel shows the subject now set; counted.
  void ChangeSubject() { ++subjectChanges; }
  // The preview's grid, installed on its render component (index stream, then vertex stream).
  bool TesslateGivenPart(int columns, int rows, bool flat, bool flip, const maths::vector2& xrange,
                         const maths::vector2& yrange) {
    const std::optional<tamrixcore::TessellatedGrid> grid =
        tamrixcore::TesslateGivenPart(columns, rows, flat, flip, xrange, yrange);
    if (!grid || !render) return false;
    render->ChangeIndexBuffer(grid->indices);
    render->ChangeVertexBuffer(grid->vertices);
    previewGrid = {columns, rows};
    return true;
  }

  // Handed by the behaviour.
  std::string lens_type;
  std::vector<maths::vector2> landmarks;
  std::vector<std::array<int, 3>> triangles;
  std::vector<int> point_mirror;
  maths::vector2 image_size{0.0f};
  std::vector<maths::vector2> default_landmarks;

  // The editor's own.
  std::shared_ptr<tamrixcore::RenderComponent> render;  // the preview, when the editor shows one
  std::optional<int> editedLens;
  std::array<int, 2> previewGrid{0, 0};
  int stateResets = 0;
  int subjectChanges = 0;
};

}  // namespace glimmora::editor
