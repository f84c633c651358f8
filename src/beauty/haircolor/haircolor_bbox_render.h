#pragma once
// HairColorBboxRender: the hair box pass of the hair colour behaviour. A node of its own in the
// behaviour's scene carries a camera, a render target and a four-vertex quad; the quad draws the
// colour texture (TEXTURE_DIFFUSE) over the hair box, turned by the face roll, into an off-screen
// image that stands for the whole frame: the colour source inside the turned box, transparent black
// elsewhere. Its positions are relative coordinates of the frame, which the hair box material takes
// as clip-space positions, so the camera needs no view or lens of its own.
//
//   SetShow(is_show)      only on a change: the render's show property set or erased.
//   PreUpdate(sequence)   the camera and the render take the sequence; the quad is hidden.
//                         Uninitialised: LOG "[HairColorBboxRender] preUpdate fail".
//   Update(...)           shows the quad and places it (hair_box_geometry.h); true. Uninitialised:
//                         LOG "[HairColorBboxRender] update fail" and false.
//   SetParameter(k, v)    a missing key or value: LOG "[HairColorBboxRender] SetParameter nil " + key,
//                         nothing set.
//   Clear()               deletes the node from its scene and drops everything; again: nothing.
//
// The node stays attached under the scene's root: this engine draws the cameras and renders of a
// scene's tree only, and the pass's own sequence and layer keep every other camera off it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "maths/maths.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "value/value.h"

namespace glimmora::beauty {

// The layer bit of a named layer of the hair colour behaviour ("hair_bbox_layer"); another name gets
// the default layer.
tamrixcore::LayerMask HairColorLayer(std::string_view name);

class HairColorBboxRender {
 public:
  // The pass in `scene`: sequence, layer, material path (resolved by `files`) and target size.
  HairColorBboxRender(const tamrixcore::ScenePtr& scene, int render_sequence, std::string_view mask_layer,
                      const std::string& material_path, double width, double height,
                      const corelib::IFileSystem& files);
  ~HairColorBboxRender();
  HairColorBboxRender(const HairColorBboxRender&) = delete;
  HairColorBboxRender& operator=(const HairColorBboxRender&) = delete;

  void SetShow(bool is_show);
  void PreUpdate(int sequence);
  // mask_size: the hair mask's pixel size; bbox (x, y, w, h) in mask pixels; roll in degrees.
  bool Update(const maths::vector2& mask_size, const maths::vector4& bbox, double roll, double scale,
              const maths::vector2& uv);
  void SetParameter(std::string_view key, const std::optional<value::Value>& value);
  tamrixcore::TexturePtr GetResultImage() const { return image_gpu; }
  void Clear();

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr node;
  tamrixcore::RenderPtr render;
  tamrixcore::CameraPtr camera;
  bool isshow = true;
  double frame_width = 0, frame_height = 0;
  bool initialized = false;
  tamrixcore::RenderTargetPtr render_target;
  tamrixcore::TexturePtr image_gpu;
  tamrixcore::VertexStreamPtr vertexstream;
  tamrixcore::IndicesStreamPtr indexstream;

 private:
  void MakeTarget();
  void MakeCamera(int render_sequence, tamrixcore::LayerMask layer);
  void MakeStreams();
};

}  // namespace glimmora::beauty
