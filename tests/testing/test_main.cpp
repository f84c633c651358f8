// The main of every test executable: GoogleTest and GoogleMock, with a fresh runtime for each test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/runtime_per_test.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new glimmora::testing::RuntimePerTest);
  return RUN_ALL_TESTS();
}
