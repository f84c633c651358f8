#pragma once
// The vertex stream of point renders: positions of four components (given as floats, stored as half
// floats), and the way points move in it. Both PointNode and PointRender draw from such a stream.
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::render {

// A stream with the position attribute declared and no vertex yet.
tamrixcore::VertexStreamPtr MakePointStream();
// Appends `count` vertices at (0, 0, 0, 0).
void PushOriginPoints(tamrixcore::VertexStream& stream, int count);
// Writes point i (from 1) at (x, y, 0, 1), marks the written vertices changed and hands the stream to
// the render as its vertex buffer. Points beyond the stream's vertices are left out; vertices beyond
// the points given keep their positions.
void WritePoints(const tamrixcore::VertexStreamPtr& stream, tamrixcore::RenderComponent* render,
                 const std::vector<maths::vector2>& points);

// The engine's POINT_COLOR slot (registered under that name, the same slot on every call).
int PointColorSlot();

}  // namespace glimmora::render
