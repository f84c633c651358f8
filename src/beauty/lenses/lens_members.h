#pragma once
// What the lens behaviours share: member descriptors that keep the value in the behaviour's own field
// of the member's name (the opacity group and the editor read and write those fields), the reading
// of those fields with a fallback, and the render component of the behaviour's node.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "maths/maths.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::beauty::lens_members {

void RegisterBool(const value::ClassPtr& cls, std::string_view name);
// A member registered without a value type (nothing reads it).
void RegisterPlain(const value::ClassPtr& cls, std::string_view name);
void RegisterReal(const value::ClassPtr& cls, std::string_view name);
// A choice shown by its labels, stored as its number.
void RegisterChoice(const value::ClassPtr& cls, std::string_view name,
                    std::initializer_list<std::pair<const char*, std::int64_t>> choices);

bool Flag(const value::Table& self, std::string_view name, bool fallback);
double Real(const value::Table& self, std::string_view name, double fallback);
std::int64_t Choice(const value::Table& self, std::string_view name, std::int64_t fallback);

// The live render component of the behaviour's node (its field Node), or null.
tamrixcore::RenderPtr RenderOf(const value::Table& self);

// The number of components of a stream's positions (4 when built by the behaviours, 3 for a stored
// mesh), 0 without positions; and a position in that form (x, y, z of a three-component stream).
int PositionComponents(const tamrixcore::VertexStream& stream);
value::Value PositionValue(int components, const maths::vector4& position);

}  // namespace glimmora::beauty::lens_members
