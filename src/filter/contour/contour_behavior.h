#pragma once
// ContourBehavior: one contour effect of a ContourBehaviors container ("ContourBehavior"), driven by
// the container with the host node (a node with a camera and a SegmentComponent). In "Line" mode it
// draws a feathered, glowing band along the edge of the segmentation mask: a ContourFeatherRender
// turns the mask into the band and the element's contour node (a full-screen quad of
// "comm:documents/contour_line/contour_sticker.material") lays it over the picture. In "Texture"
// mode it places sprites ("comm:documents/contour_line/rotate_sticker.material") on the contour
// points of the segmentation, turned along the contour, optionally animated from sprite sheets.
//
// The registered members (28, in the stored order) live in the fields below; the container calls
// OnCreateRender (an element the editor adds), OnAwake, OnStart, OnUpdate and OnDestroy.
//
// Mends: the element the editor adds takes the static ids of the contour node and render it made as
// node_uuid and render_uuid; an element that is not set up (no ids, no contour node) draws nothing
// and keeps the running order; a point whose texture index has no texture, or whose sheet has no
// positive FPS, column or row count in Dynamic mode, is skipped and logged (once until it is
// mended); SetActive before the element has a host node only keeps the flag.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/behavior/orvel_behavior.h"
#include "filter/contour/contour_feather_render.h"
#include "maths/maths.h"
#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/common_materials.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/vision/segment_components.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::filter {

class ContourBehavior : public core::OrvelBehavior {
 public:
  static constexpr const char* kBlankTexture = tamrixcore::kBlankTexture;
  static constexpr const char* kMesh = "comm:documents/mesh/default.dynamicmesh";
  static constexpr const char* kContourMaterial = "comm:documents/contour_line/contour_sticker.material";
  static constexpr const char* kSpriteMaterial = "comm:documents/contour_line/rotate_sticker.material";
  static constexpr int kFeatherSequence = -600;
  static constexpr double kLine = 2.0, kDynamic = 2.0;

  static const value::ClassPtr& Class(const value::ClassTable& classes);
  // Reads its files and finds the portrait detector through the runtime its class was described in.
  explicit ContourBehavior(runtime::Runtime& runtime);
  ~ContourBehavior() override;

  // The container's calls.
  void OnCreateRender(const tamrixcore::NodePtr& node, std::int64_t id);
  void OnAwake(const tamrixcore::NodePtr& node);
  void OnStart(const tamrixcore::NodePtr& node);
  void Initialize(const tamrixcore::NodePtr& node);
  // The last render order used: `renderOrder` when the element drew nothing.
  std::int64_t OnUpdate(const tamrixcore::NodePtr& node, tamrixcore::LayerMask maskLayer,
                        std::int64_t renderOrder, double def);
  void OnDestroy();
  std::shared_ptr<render::QuadNode> CreateRender();
  tamrixcore::TexturePtr LoadTexture(const std::string& texturePath) const;

  bool GetActive() const { return isActive; }
  void SetActive(bool active);
  std::string GetTextureContourPath() const { return Texture_contour_path; }
  void SetTextureContourPath(const std::string& path);
  std::string GetNodeUuid() const { return node_uuid.value_or(""); }
  void SetNodeUuid(const std::string& id);
  std::string GetRenderUuid() const { return render_uuid.value_or(""); }
  void SetRenderUuid(const std::string& id);
  double GetBlendOpacityMode() const { return Blend_opacity; }
  void SetBlendOpacityMode(double v) { Blend_opacity = v; }
  double GetOverlayMode() const { return Overlay_mode; }
  void SetOverlayMode(double v) { Overlay_mode = v; }
  double GetTextureMode() const { return Texture_mode; }
  void SetTextureMode(double v) { Texture_mode = v; }
  double GetMaterialMode() const { return Material_mode; }
  void SetMaterialMode(double v) { Material_mode = v; }
  double GetContourMaskType() const { return ContourMaskType; }
  void SetContourMaskType(double v) { ContourMaskType = v; }

  // Registered members (the "value" members and those read and written by name).
  double density = 20, dilatePoint = 0, featherRange = 0, lineContrast = 0.0, glowContrast = 0.0;
  bool enableInContour = true, enableRandomColor = false, enableFixDirection = false;
  maths::Color BlendColor{1, 0, 0, 0}, LightColor{1, 0, 0, 0};
  double textureX = 1.0, dilate = 2, step = 0, lightRange = 0, GlowIntense = 0;
  std::vector<std::string> Texture_paths{kBlankTexture};
  std::vector<double> FPS{30}, NumColms{1}, NumRows{1};

  // Unregistered state, readable for tools and tests.
  const std::string& TexturePath() const { return Texture_path; }
  const std::vector<std::string>& PreTexturePaths() const { return Pre_texture_paths; }
  const std::vector<tamrixcore::TexturePtr>& ColorTextures() const { return color_texs; }
  int TextureLoads() const { return textureLoads_; }
  double Time() const { return time; }
  void SetTime(double t) { time = t; }
  int FrameX() const { return frameX; }
  int FrameY() const { return frameY; }
  const std::vector<std::shared_ptr<render::QuadNode>>& Sprites() const { return renderNodes; }
  const tamrixcore::NodePtr& ContourNode() const { return contourNode; }
  const std::shared_ptr<tamrixcore::RenderComponent>& ContourRender() const { return contourRender; }
  bool Initialized() const { return initialized; }
  std::int64_t ContourId() const { return id; }
  const ContourFeatherRender* FeatherRender() const { return contour_feather_render.get(); }
  const tamrixcore::TexturePtr& CameraInputTexture() const { return CameraInput; }
  bool ContourTextureChanged() const { return contour_texture_change; }

 private:
  tamrixcore::NodePtr Host() const { return Node.lock(); }
  void BuildQuad();
  void ReloadSpriteTextures();
  void WriteSegmentSettings(vision::SegmentComponent& segment) const;
  void LineSteps(std::int64_t renderOrder, float w, float h);
  std::int64_t TextureSteps(std::int64_t renderOrder, float w, float h);
  bool DrawSprite(render::QuadNode& sprite, const value::Table& list, std::int64_t point, float mw, float mh,
                  float w, float h);
  void Report(const std::string& text);
  void DropContourNode();
  std::string Resolved(const std::string& path) const;

  runtime::Runtime& runtime_;
  const corelib::IFileSystem& files_;

  bool isActive = false;
  std::string Texture_contour_path = kBlankTexture;
  std::optional<std::string> node_uuid, render_uuid;
  double Blend_opacity = 1.0, Overlay_mode = 1.0, Texture_mode = 1.0, Material_mode = 1.0,
         ContourMaskType = 1.0;

  std::string Texture_path = kBlankTexture;
  std::vector<std::string> Pre_texture_paths{kBlankTexture};
  std::vector<tamrixcore::TexturePtr> color_texs;
  std::int64_t color_num = 1;
  double time = 0;
  int frameX = 0, frameY = 0;
  std::vector<std::shared_ptr<render::QuadNode>> renderNodes;
  tamrixcore::NodePtr contourNode;
  std::shared_ptr<tamrixcore::RenderComponent> contourRender;
  bool contour_texture_change = false;
  tamrixcore::TexturePtr texture_contour_tex;
  bool initialized = false;
  std::weak_ptr<tamrixcore::Node> Node;
  std::shared_ptr<vision::SegmentComponent> seg;
  std::int64_t id = 0;
  tamrixcore::TexturePtr CameraInput;
  std::unique_ptr<ContourFeatherRender> contour_feather_render;
  tamrixcore::TexturePtr contour_feather_tex;
  int textureLoads_ = 0;
  bool reported_ = false;
};

// Describes the script class of ContourBehavior in the runtime's class table (when its library installs).
void DescribeContourBehaviorClass(runtime::Runtime& runtime);

// The contour quad: four clip-space corners with their texture coordinates, kept as half floats,
// and the indices 0, 1, 2, 2, 1, 3.
tamrixcore::VertexStreamPtr ContourQuadVertices();
tamrixcore::IndicesStreamPtr ContourQuadIndices();

}  // namespace glimmora::filter
