#include "detection/pointfile/point_file.h"

#include <fstream>

namespace glimmora::detection::pointfile {

bool ReadLines(const std::string& fullpath, const LineHandler& onLine) {
  std::ifstream file(fullpath, std::ios::binary);
  if (!file) return false;
  std::string line;
  std::size_t number = 0;
  while (std::getline(file, line)) onLine(++number, line);
  return true;
}

std::string LineError(const std::string& fullpath, std::size_t lineNumber, std::string_view reason) {
  return "point file " + fullpath + " line " + std::to_string(lineNumber) + ": " + std::string(reason);
}

}  // namespace glimmora::detection::pointfile
