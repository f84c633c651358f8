#pragma once
// The contact-lens behaviours of makeup scenes, registered by their behaviour files.

namespace glimmora::value {
class ClassTable;
}  // namespace glimmora::value

namespace glimmora::beauty {

void RegisterLensFiles(value::ClassTable& classes);

}  // namespace glimmora::beauty
