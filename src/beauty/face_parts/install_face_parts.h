#pragma once
// Registers the behaviour files of the face-part behaviours (the sticker, the skin patch and the
// parse and skin renders), so that scene bundles naming them make them when they are read.
namespace glimmora::value {
class ClassTable;
}  // namespace glimmora::value

namespace glimmora::beauty {

void RegisterFacePartFiles(value::ClassTable& classes);

}  // namespace glimmora::beauty
