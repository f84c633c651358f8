#pragma once
// Reading a point file line by line (the parse services' loop). Each line of the file, counting from
// 1, is handed to `onLine` in order, the empty last line after a final newline excepted.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace glimmora::detection::pointfile {

using LineHandler = std::function<void(std::size_t lineNumber, std::string_view line)>;

// False, and no line handed on, when the file cannot be opened.
bool ReadLines(const std::string& fullpath, const LineHandler& onLine);

// "point file <path> line <n>: <reason>", the message a receiver logs for a line it cannot read.
std::string LineError(const std::string& fullpath, std::size_t lineNumber, std::string_view reason);

}  // namespace glimmora::detection::pointfile
