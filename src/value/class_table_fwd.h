#pragma once

// The class table, declared for headers that only pass it by reference or pointer.
namespace glimmora::value {
class ClassTable;
}  // namespace glimmora::value
