// The scene object's reporting helpers.
#include "Sc.h"

#include <cstdio>
#include <cstdlib>

namespace zelv {

const char kScNoMemory[] = "Kein Arbeitsspeicher verfuegbar";

void ScWarning(const char *operation, const char *message) {
  fprintf(stderr, "scene warning: %s: %s\n", operation ? operation : "", message ? message : "");
}

void ScFatal(const char *operation, const char *message) {
  fprintf(stderr, "scene fatal error: %s: %s\n", operation ? operation : "",
          message ? message : "");
  exit(1);
}

void ScAssertFailed(const char *operation, const char *condition) {
  fprintf(stderr, "scene assertion failed: %s: %s\n", operation, condition);
  fflush(stderr);
  abort();
}

}  // namespace zelv
