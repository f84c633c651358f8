/*
 * Reads atlas text in one pass, then checks the regions and works out their texture coordinates. A
 * line without a colon names a page or a region, depending on whether a blank line came before it;
 * a line with a colon sets a property of the latest one. Coordinates wait for the second pass,
 * when the sizes of pages and regions have been read.
 */
#include "platform/spine/atlas.h"

#include <cstdlib>

#include "platform/corelib/log.h"

namespace glimmora::spine {
namespace {

// The result is a view into the caller's text. Dropping '\r' lets files with CRLF line ends read
// the same.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<int> Numbers(std::string_view value) {
  std::vector<int> out;
  std::size_t start = 0;
  // The bound includes the end, so an empty value still gives one entry. Text that is no number
  // counts as 0: "2, 64" gives 2 and 64, "RGBA8888" gives a single 0.
  while (start <= value.size()) {
    std::size_t comma = value.find(',', start);
    if (comma == std::string_view::npos) comma = value.size();
    out.push_back(std::atoi(std::string(Trim(value.substr(start, comma - start))).c_str()));
    start = comma + 1;
  }
  return out;
}

void SetTextureCoordinates(const AtlasPage& page, AtlasRegion& r) {
  // A page without a size leaves the coordinates at 0 and avoids dividing by zero.
  if (page.width <= 0 || page.height <= 0) return;
  // A turned region takes up its height across and its width down. Drawn as 64 by 32 and stored at
  // 2, 2 on a 256 by 256 page, it ends at u1 = 34/256 and v1 = 66/256.
  const int w = r.rotate ? r.height : r.width, h = r.rotate ? r.width : r.height;
  r.u0 = static_cast<float>(r.x) / page.width;
  r.v0 = static_cast<float>(r.y) / page.height;
  r.u1 = static_cast<float>(r.x + w) / page.width;
  r.v1 = static_cast<float>(r.y + h) / page.height;
}

// One "key: value" line of a page or region.
void Apply(std::string_view key, std::string_view value, AtlasPage* page, AtlasRegion* region) {
  const std::vector<int> n = Numbers(value);
  // "size" occurs for both pages and regions, so a given region takes the line and the page is
  // left alone.
  if (region) {
    if (key == "rotate") region->rotate = value == "true" || value == "90";
    if (key == "xy" && n.size() >= 2) region->x = n[0], region->y = n[1];
    if (key == "size" && n.size() >= 2) region->width = n[0], region->height = n[1];
    if (key == "bounds" && n.size() >= 4)
      region->x = n[0], region->y = n[1], region->width = n[2], region->height = n[3];
  } else if (page && key == "size" && n.size() >= 2) {
    page->width = n[0];
    page->height = n[1];
  }
}

}  // namespace

const AtlasRegion* Atlas::Find(std::string_view name) const {
  // With duplicate names the first region wins. The pointer is into regions and lasts until that
  // vector changes or goes.
  for (const AtlasRegion& r : regions)
    if (r.name == name) return &r;
  return nullptr;
}

std::optional<Atlas> ParseAtlas(std::string_view text) {
  Atlas atlas;
  // Starts true so that the first name opens a page, which also means a page exists before any
  // region is added.
  bool newPage = true;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty()) {
      newPage = true;
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
      // The line belongs to the last region only if that region lies on the newest page. Otherwise
      // it is a page property, so a second page's size cannot overwrite the last region of the
      // first page.
      Apply(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)),
            atlas.pages.empty() ? nullptr : &atlas.pages.back(),
            newPage || atlas.regions.empty() || atlas.regions.back().page + 1 != atlas.pages.size()
                ? nullptr
                : &atlas.regions.back());
    } else if (newPage) {
      atlas.pages.push_back(AtlasPage{std::string(line), 0, 0});
      newPage = false;
    } else {
      AtlasRegion region;
      region.name = std::string(line);
      region.page = atlas.pages.size() - 1;
      atlas.regions.push_back(region);
    }
  }
  if (atlas.pages.empty()) {
    corelib::LogError("SpineAtlas: the atlas names no page");
    return std::nullopt;
  }
  for (AtlasRegion& r : atlas.regions) {
    // One region without a positive size refuses the whole atlas.
    if (r.width <= 0 || r.height <= 0) {
      corelib::LogError("SpineAtlas: the region " + r.name + " has no size");
      return std::nullopt;
    }
    SetTextureCoordinates(atlas.pages[r.page], r);
  }
  return atlas;
}

}  // namespace glimmora::spine
