// The scene object of the 3-D library and the reporting helpers that every
// module of the library uses: warnings, fatal errors and assertions.
#pragma once

namespace zelv {

struct ScScene;

// Object types of a scene; values only count them.
enum ScObjectType { ScGEOMETRY = 1, ScVIEW = 2, ScTEXT = 3, ScSCENE = 4, ScVALUE = 5 };

// The head with which every geometry, view, text and the scene begin.
struct ScObject {
  ScScene *scene;  // owning scene; null for the scene itself
  int type;        // ScObjectType
  char *name;      // own copy
  long user_1;     // resource 1, initially 0
  long user_2;     // resource 2, initially 1
};

// Prints "scene warning: <operation>: <message>" to standard error.
void ScWarning(const char *operation, const char *message);

// Prints "scene fatal error: <operation>: <message>" to standard error and
// ends the program with status 1.
[[noreturn]] void ScFatal(const char *operation, const char *message);

// A violated precondition: prints the operation and the condition to
// standard error and aborts. Reached only through SC_ASSERT.
[[noreturn]] void ScAssertFailed(const char *operation, const char *condition);

// The library's message for a constructor that finds no memory.
extern const char kScNoMemory[];

}  // namespace zelv

// Checks a precondition of `operation` in every build type; the message
// names the operation and the condition as written.
#define SC_ASSERT(operation, condition) \
  ((condition) ? (void)0 : ::zelv::ScAssertFailed(operation, #condition))
