#pragma once
// FaceBeautyRender: a triangle render without a camera of its own, drawn by whichever camera draws
// its sequence; its owner replaces the vertex data frame by frame (Update) and hides it by passing
// none.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/tamrixcore/vertex_stream.h"
#include "render/nodes/quad_node.h"
#include "value/value.h"

namespace glimmora::beauty {

class FaceBeautyRender {
 public:
  FaceBeautyRender(const std::string& material_path, const tamrixcore::VertexStreamPtr& vetex_stream,
                   const tamrixcore::IndicesStreamPtr& index_stream, int sequence);
  FaceBeautyRender(const FaceBeautyRender&) = delete;
  FaceBeautyRender& operator=(const FaceBeautyRender&) = delete;

  void SetSequence(int sequence);
  void SetShow(bool show);
  // With a stream: the render's new vertex data, shown; without: hidden.
  void Update(const tamrixcore::VertexStreamPtr& vetex_stream);
  // An absent value logs "[FaceBeautyRender] SetParameter nil <key>" and keeps the previous value.
  void SetParameter(std::string_view key, const std::optional<value::Value>& value);
  void Clear();

  std::shared_ptr<render::QuadNode> node;
  bool is_show = false;
};

}  // namespace glimmora::beauty
