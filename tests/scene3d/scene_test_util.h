// Helpers of the 3-D library tests.
#pragma once
#include <string>

namespace scenetest {

// `text` as a death-test pattern that matches it literally.
inline std::string Literal(const std::string &text) {
  std::string pattern;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// The message of a violated precondition of `operation`.
inline std::string AssertionText(const std::string &operation, const std::string &condition) {
  return Literal("scene assertion failed: " + operation + ": " + condition);
}

}  // namespace scenetest
