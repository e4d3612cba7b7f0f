// The AddressSanitizer detection as a Clang build sees it: Clang defines no __SANITIZE_ADDRESS__ and
// answers __has_feature(address_sanitizer) instead. GCC (before 14) has no __has_feature, so the test
// stands one in; under Clang the real one answers, and the test checks what the build says.
#include <gtest/gtest.h>

#if !defined(__clang__) && !defined(__has_feature)
#if defined(__SANITIZE_ADDRESS__)
#define GH2_TEST_BUILT_WITH_ASAN 1
#undef __SANITIZE_ADDRESS__
#else
#define GH2_TEST_BUILT_WITH_ASAN 0
#endif
#define __has_feature(x) GH2_TEST_FEATURE_##x
#define GH2_TEST_FEATURE_address_sanitizer GH2_TEST_BUILT_WITH_ASAN
#endif

#include "platform/sys/sanitizer.h"

namespace {

TEST(SanitizerDetection, AnAsanBuildIsSeenWithoutTheGccMacro) {
#if defined(GH2_TEST_BUILT_WITH_ASAN)
  EXPECT_EQ(GH2_ADDRESS_SANITIZER, GH2_TEST_BUILT_WITH_ASAN);
#elif __has_feature(address_sanitizer)
  EXPECT_EQ(GH2_ADDRESS_SANITIZER, 1);
#else
  EXPECT_EQ(GH2_ADDRESS_SANITIZER, 0);
#endif
}

}  // namespace
