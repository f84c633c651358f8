#pragma once

// The scene-bundle schema's tables (core/bundle/schema/ofbs_generated.h), declared for headers that
// only pass them by pointer.
namespace ofbs {
struct Member;
struct TClass;
}  // namespace ofbs
