/*
 * Fuzz target over the table text file: every input is counted and split as
 * a file read into a table would be, and every field is read to its end, so
 * a field that runs outside the text shows.
 *
 * Built with clang and libFuzzer (tests/widgets/fuzz/CMakeLists.txt).
 */
#include "widgets/tableint.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  int rows = 0, columns = 0;
  xstable::CountTableText(text.data(), rows, columns);
  if (rows < 0 || columns < 0) abort();
  // Tables are bounded; the reader refuses larger counts before splitting.
  if (static_cast<long long>(rows) * columns > (1 << 20)) return 0;
  std::vector<char *> fields;
  xstable::SplitTableText(text.data(), rows, columns, fields);
  if (fields.size() != static_cast<size_t>(rows) * columns) abort();
  const char *begin = text.data(), *end = text.data() + text.size();
  for (char *field : fields) {
    if (!field) continue;
    if (field < begin || field >= end) abort();
    if (field + strlen(field) >= end) abort();
  }
  return 0;
}
