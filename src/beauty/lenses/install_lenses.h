#pragma once
// The contact-lens behaviours of makeup scenes, registered by their behaviour files.

namespace glimmora::beauty {

void RegisterLensFiles();

}  // namespace glimmora::beauty
