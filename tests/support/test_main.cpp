// Main of every test program: the X server is started lazily by the helpers,
// so programs without GUI tests never need one.
#include <gtest/gtest.h>
#include <clocale>

int main(int argc, char **argv) {
  setlocale(LC_ALL, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
