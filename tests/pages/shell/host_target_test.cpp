// The GL names a host hands a page: whole numbers from 1 to 2^32 - 1, anything else none (0), never
// narrowed into another name.
#include <gtest/gtest.h>

#include <cstdint>

#include "pages/shell/host_target.h"

namespace glimmora::pages::shell {
namespace {

TEST(HostTarget, OnlyNamesOfTheGlRangeAreTaken) {
  const struct {
    std::int64_t given;
    std::uint32_t name;
  } cases[] = {{0, 0u},
               {1, 1u},
               {7, 7u},
               {-1, 0u},
               {std::int64_t{0xffffffff}, 0xffffffffu},
               {std::int64_t{0x100000000}, 0u},
               {std::int64_t{0x100000001}, 0u}};
  for (const auto& c : cases) EXPECT_EQ(HostGlName(c.given), c.name) << c.given;
}

}  // namespace
}  // namespace glimmora::pages::shell
