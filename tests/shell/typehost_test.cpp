#include "shell/typehost.h"
#include "types/host.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using AnyFn = void (*)(void);

// Every entry of the table is a function pointer: the table seen as an
// array of them.
constexpr size_t kEntries = sizeof(TypeHost) / sizeof(AnyFn);
static_assert(sizeof(TypeHost) % sizeof(AnyFn) == 0, "TypeHost holds only function pointers");

// The builder fills every entry: a new one forgotten in InstallBuilderHost
// would only show when a person reaches the call.
TEST(TypeHost, BuilderFillsEveryEntry) {
  InstallBuilderHost();
  AnyFn entries[kEntries];
  memcpy(entries, &g_typeHost, sizeof entries);
  for (size_t i = 0; i < kEntries; i++) EXPECT_NE(nullptr, entries[i]) << "entry " << i;
}

// A call through an entry that was never filled stops with its name, not
// with a jump to address 0.
TEST(TypeHostDeathTest, MissingEntryIsNamed) {
  EXPECT_DEATH(
      {
        g_typeHost = TypeHost{};
        HostOpenTableEditor(nullptr, nullptr);
      },
      "called the builder's TableEditor_Create, but the builder never installed it");
}

}  // namespace
