// Damaged, truncated and hostile buffers: a logged error and no result, never a crash or a read past
// the end of the bytes (the asan preset checks the latter).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/schema/ofbs_generated.h"
#include "core/value_names.h"
#include "fuzz/bundle_harness.h"
#include "platform/corelib/log.h"
#include "testing/test_class.h"

namespace glimmora::core::bundle {
namespace {

using corelib::LogCapture;

constexpr const char* kInvalid = "Flatbuffer deserializer: Invalid buffer";

bool Read(const std::string& bytes) {
  return fuzz::ReadBundle(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// A bundle with every value kind the writer uses, nested two levels deep.
std::string SampleBundle() {
  auto serializer = FSerializer::Make();
  auto root = serializer->NewEncoder();
  root->SetFieldInt(Value("version"), 2);
  auto data = std::static_pointer_cast<FEncoder>(root->GetChild());
  data->SetTypename("Scene");
  data->SetFieldString(Value("__reference_uuid"), "00000000000000000000000000000001");
  data->SetFieldBool(Value("visible"), true);
  data->SetFieldDouble(Value("alpha"), 0.75);
  auto child = std::static_pointer_cast<FEncoder>(data->GetChild());
  child->SetTypename("table");
  child->SetFieldReference(Int(1), "00000000000000000000000000000002");
  child->SetFieldString(Int(2), "second");
  data->SetFieldClass(Value("ChildNodes"), *child);
  root->SetFieldClass(Value("Data"), *data);
  return *serializer->GetBuffer().asString();
}

std::string U32(std::uint32_t v) {
  return std::string(reinterpret_cast<const char*>(&v), 4);
}

TEST(DamagedBuffer, HostileShapesAreRefusedWithTheInvalidBufferError) {
  const std::string good = SampleBundle();
  std::string hugeVector = good;  // the root's member count made enormous
  const auto* members = ofbs::GetTClass(good.data())->members();
  hugeVector.replace(static_cast<std::size_t>(reinterpret_cast<const char*>(members) - good.data()), 4,
                     U32(0x7fffffff));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"no bytes", ""},
      {"three bytes", std::string("\x04\x00\x00", 3)},
      {"root offset past the end", U32(4096) + std::string(12, '\0')},
      {"root offset into its own header", U32(0) + std::string(12, '\0')},
      {"vtable offset outside the buffer", U32(4) + U32(0x7ffffff0) + std::string(8, '\0')},
      {"unaligned root", U32(5) + std::string(20, '\0')},
      {"members vector longer than the buffer", hugeVector},
      {"text that is not a bundle", "{\"version\": 2, \"Data\": {}}"},
      {"the sample cut in half", good.substr(0, good.size() / 2)},
      {"the sample without its last byte", good.substr(0, good.size() - 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    auto serializer = FSerializer::Make();
    EXPECT_FALSE(serializer->GetDecoderFromBuffer(c.bytes));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, kInvalid));
    EXPECT_TRUE(serializer->GetVersion().isAbsent());
  }
}

TEST(DamagedBuffer, EveryTruncationIsRefused) {
  const std::string good = SampleBundle();
  ASSERT_TRUE(Read(good));
  for (std::size_t n = 0; n < good.size(); ++n) {
    // A cut that leaves every table inside the kept bytes could in principle still verify; the
    // builder writes the root at the front and the first tables at the very end, so none does here.
    EXPECT_FALSE(Read(good.substr(0, n))) << "kept " << n << " of " << good.size() << " bytes";
  }
}

TEST(DamagedBuffer, EveryFlippedBitIsReadSafely) {
  const std::string good = SampleBundle();
  std::size_t accepted = 0;
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string bytes = good;
      bytes[i] = static_cast<char>(bytes[i] ^ (1 << bit));
      // Flips in texts and scalars leave a valid buffer; the point is that none crashes.
      accepted += Read(bytes) ? 1 : 0;
    }
  }
  EXPECT_GT(accepted, 0u);
  EXPECT_LT(accepted, good.size() * 8);
}

TEST(DamagedBuffer, DeepNestingIsRefusedBeyondTheVerifierDepth) {
  auto build = [](int levels) {
    auto serializer = FSerializer::Make();
    auto root = serializer->NewEncoder();
    root->SetFieldInt(Value("version"), 2);
    std::vector<FEncoderPtr> chain;
    for (int i = 0; i < levels; ++i) {
      chain.push_back(std::static_pointer_cast<FEncoder>(root->GetChild()));
      chain.back()->SetTypename("table");
    }
    for (int i = levels - 1; i > 0; --i) chain[i - 1]->SetFieldClass(Int(1), *chain[i]);
    root->SetFieldClass(Value("Data"), *chain.front());
    return *serializer->GetBuffer().asString();
  };
  EXPECT_TRUE(Read(build(400)));
  EXPECT_FALSE(Read(build(5000)));
}

// Each corpus file is read, or refused with the invalid-buffer error and nothing else; the whole
// bundles the corpus starts from are read.
TEST(DamagedBuffer, CorpusFilesAreReadOrRefusedWithTheInvalidBufferError) {
  const std::filesystem::path corpus = std::filesystem::path(GLIMMORA_TEST_DATA) / "corpus" / "bundle";
  ASSERT_TRUE(std::filesystem::is_directory(corpus));
  std::vector<std::string> read;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    LogCapture log;
    const bool decoded = FSerializer::Make()->GetDecoderFromBuffer(bytes) != nullptr;
    EXPECT_NE(decoded, log.Contains(corelib::LogLevel::Error, kInvalid));
    EXPECT_EQ(Read(bytes), decoded) << "every way of reading agrees with the decoder";
    if (decoded) read.push_back(name);
  }
  for (const char* whole : {"golden.bin", "scene.bin"})
    EXPECT_NE(std::find(read.begin(), read.end(), whole), read.end()) << whole << " is a whole bundle";
}

}  // namespace
}  // namespace glimmora::core::bundle
