// The multipart body of a photo, byte for byte, and the boundaries the runtime's random generator gives.
#include "avatar/cartoon/encoder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/helpers/shared_random.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::cartoon {
namespace {

// Reads until the source reports its end: an absent count is a failure, a count of zero is the
// end. The 333-byte buffer is smaller than the 1171-byte body tested below, so that body needs at
// least four reads. After a failure the text gains "<failed>", so the caller's comparison fails
// but still shows what had arrived.
std::string Drain(http::BodySource& source) {
  std::string out;
  char buffer[333];
  while (const std::optional<std::size_t> got = source.Read(buffer, sizeof buffer)) {
    if (*got == 0) return out;
    out.append(buffer, *got);
  }
  return out + "<failed>";
}

core::SharedRandom& Random() {
  return runtime::Current().Get<core::SharedRandom>();
}

TEST(Encoder, BoundariesAreThirtyFourCharactersOfCapitalsAndRepeatWithTheSeed) {
  Encoder encoder(Random());
  const std::regex shape("BOUNDARY-[A-Z]{16}-BOUNDARY");
  // Seeding after the encoder is built keeps anything drawn during construction out of the
  // sequence. The expected length is 9 + 16 + 9 = 34.
  Random().Seed(42);
  std::vector<std::string> first;
  for (int i = 0; i < 20; ++i) first.push_back(encoder.gen_boundary());
  for (const std::string& boundary : first) {
    EXPECT_EQ(boundary.size(), 34u);
    EXPECT_TRUE(std::regex_match(boundary, shape)) << boundary;
  }
  EXPECT_NE(first[0], first[1]) << "each boundary is drawn anew";
  // The encoder is not rebuilt, so reseeding the shared generator alone must replay the list.
  Random().Seed(42);
  for (const std::string& boundary : first)
    EXPECT_EQ(encoder.gen_boundary(), boundary) << "the same seed, the same boundaries";
}

TEST(Encoder, ImageTypeComesFromTheExtensionWithoutRegardToCase) {
  struct Case {
    const char* path;
    const char* type;  // null: no type
  };
  // The expected answers fit a search in the text after the last dot, or in the whole path when it
  // has no dot: "xpng" and "png/photo" both contain png, while "a.jpg.gif" leaves just "gif".
  const Case cases[] = {
      {"a.jpg", "image/jpeg"},
      {"A.JPG", "image/jpeg"},
      {"dir/photo.jpeg", "image/jpeg"},
      {"x.JpEg", "image/jpeg"},
      {"a.png", "image/png"},
      {"A.PNG", "image/png"},
      {"shot.xpng", "image/png"},
      {"jpg", "image/jpeg"},
      {"folder.png/photo", "image/png"},
      {"a.jpg.gif", nullptr},
      {"a.gif", nullptr},
      {"photo", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> type = ImageType(c.path);
    if (c.type == nullptr)
      EXPECT_FALSE(type) << c.path;
    else
      EXPECT_EQ(type, c.type) << c.path;
  }
}

TEST(Encoder, BodyHoldsTheSixPartsByteForByte) {
  testing::TempDir dir;
  std::string photo;
  // 7 and 256 share no factor, so 256 steps produce every byte value once, including zero, CR and
  // LF. Treating the photo as text would therefore show up in the comparison.
  for (int i = 0; i < 1000; ++i) photo += static_cast<char>(i * 7 % 256);
  const std::string path = dir.Write("a.jpg", photo);
  const std::string boundary = "BOUNDARY-ABCDEFGHIJKLMNOP-BOUNDARY";

  std::string error;
  std::optional<EncodedBody> encoded = Encoder::encode("file", path, boundary, error);
  ASSERT_TRUE(encoded) << error;
  const std::string head =
      "--BOUNDARY-ABCDEFGHIJKLMNOP-BOUNDARY\r\n"
      "content-disposition: form-data; name=\"file\"; filename=\"a.jpg\"\r\n"
      "content-type: image/jpeg\r\n"
      "\r\n";
  const std::string tail = "\r\n--BOUNDARY-ABCDEFGHIJKLMNOP-BOUNDARY--\r\n";
  EXPECT_EQ(head.size(), 129u);
  EXPECT_EQ(tail.size(), 2u + 40u);
  // 129 bytes of head, 1000 of photo and 42 of tail.
  EXPECT_EQ(encoded->contentLength, 1171u);
  EXPECT_EQ(Drain(encoded->body), head + photo + tail);
}

TEST(Encoder, FileNameIsTheTextAfterTheLastSlashUnchanged) {
  testing::TempDir dir;
  const std::string path = dir.Write("sub/A.JPG", "jpeg bytes");
  std::string error;
  // The boundary is used as given, even one that gen_boundary would not produce.
  std::optional<EncodedBody> encoded = Encoder::encode("upload", path, "B", error);
  ASSERT_TRUE(encoded) << error;
  const std::string body = Drain(encoded->body);
  EXPECT_EQ(body,
            "--B\r\ncontent-disposition: form-data; name=\"upload\"; filename=\"A.JPG\"\r\n"
            "content-type: image/jpeg\r\n\r\njpeg bytes\r\n--B--\r\n");
  EXPECT_EQ(encoded->contentLength, body.size());
}

TEST(Encoder, PhotosWithoutAKnownTypeOrThatCannotBeOpenedAreNotEncoded) {
  testing::TempDir dir;
  const std::string gif = dir.Write("a.gif", "GIF89a");
  struct Case {
    std::string path;
    const char* reason;
  };
  // The GIF exists, so its type alone is at fault; the missing file has a known extension, so it
  // fails at opening.
  const Case cases[] = {{gif, "neither a PNG nor a JPEG"}, {dir / "missing.png", "cannot be opened"}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Encoder::encode("file", c.path, "B", error)) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace glimmora::avatar::cartoon
