#pragma once
// Root may write a file whatever its permissions say, so a test of what an unwritable file does
// runs its body as the unprivileged user "nobody" when the tests run as root: in a child
// process, whose failures fail the test. Anything the body makes must be made inside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

inline void AsPlainUser(const std::function<void()>& body) {
  if (geteuid() != 0) return body();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        body();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "")
      << "as the user nobody";
}
