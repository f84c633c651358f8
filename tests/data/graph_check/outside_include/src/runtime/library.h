#pragma once
namespace glimmora::runtime {
class Runtime;
struct Library;
}  // namespace glimmora::runtime
