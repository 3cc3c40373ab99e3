// The table text file of the XsTable widget: one line per row, every field
// followed by a tab. Writing replaces the file whole or not at all (the
// runtime library's file writer); reading counts and splits the text
// without a display.
#include "tableint.h"

#include "runtime/replacefile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace xstable {

void CountTableText(const char *text, int &rows, int &columns) {
  rows = columns = 0;
  const char *firstNewline = strchr(text, '\n');
  for (const char *p = text; *p && (!firstNewline || p < firstNewline); p++)
    if (*p == '\t') columns++;
  for (const char *p = text; *p; p++)
    if (*p == '\n') rows++;
}

void SplitTableText(char *text, int rows, int columns, std::vector<char *> &fields) {
  fields.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), nullptr);
  char *cur = text;
  for (int r = 0; r < rows; r++) {
    for (int c = 0; c < columns; c++) {
      char *&field = fields[static_cast<size_t>(r) * columns + c];
      if (*cur == '\n') cur++;
      if (*cur == '\t') {
        *cur++ = '\0';
      } else if (*cur != '\0') {
        field = cur;
        char *tab = strchr(cur, '\t');
        if (tab) {
          *tab = '\0';
          cur = tab + 1;
        } else {
          cur += strlen(cur);
        }
      }
    }
  }
}

}  // namespace xstable

using namespace xstable;

extern "C" {

Boolean XsTableWriteFile(Widget w, char *path) {
  if (!IsTable(w) || !path) return False;
  XsTablePart &t = T(w);
  String **area = XsTableGetCellStringArea(w, 1, 1, t.rowNumber, t.columnNumber);
  if (!area) {
    printf("keine Daten erhalten!\n");
    return False;
  }
  std::string data;
  for (int r = 0; r < t.rowNumber; r++) {
    for (int c = 0; c < t.columnNumber; c++) {
      if (area[r][c]) data += area[r][c];
      data += '\t';
      XtFree(area[r][c]);
    }
    data += '\n';
    XtFree(reinterpret_cast<char *>(area[r]));
  }
  XtFree(reinterpret_cast<char *>(area));

  // Wherever fopen(path, "w") writes: a plain file is replaced whole or
  // not at all, as the builder writes its own files.
  quonfile::ReplacingFile file(path, quonfile::ReplacingFile::NO_BACKUP,
                               quonfile::ReplacingFile::AS_OPEN_WRITES);
  if (!file.Stream()) {
    printf("datei konnte nicht geoeffnet werden!\n");
    return False;
  }
  fwrite(data.data(), 1, data.size(), file.Stream());
  if (!file.Commit()) {
    printf("datei konnte nicht geschrieben werden!\n");
    return False;
  }
  return True;
}

Boolean XsTableReadFile(Widget w, char *path) {
  if (!IsTable(w) || !path) return False;
  // Not blocking on a FIFO; only a plain file is read.
  int fd = quonfile::OpenPlainFile(path);
  if (fd < 0) return False;
  std::vector<char> buffer;
  char chunk[65536];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return False;
    }
    if (n == 0) break;
    buffer.insert(buffer.end(), chunk, chunk + n);
  }
  close(fd);
  buffer.push_back('\0');

  int rows = 0, columns = 0;
  CountTableText(buffer.data(), rows, columns);
  printf("Anzahl der Zeilen: %d Anzahl der Spalten: %d\n", rows, columns);
  fflush(stdout);
  XsTablePart &t = T(w);
  if (rows < 1 || columns < 1 || rows > t.rowNumber || columns > t.columnNumber) {
    XtWarning("Function XsTableSetCellStringArea: requested cells are out of range!");
    return False;
  }
  std::vector<char *> fields;
  SplitTableText(buffer.data(), rows, columns, fields);
  std::vector<String *> area(rows);
  for (int r = 0; r < rows; r++) area[r] = &fields[static_cast<size_t>(r) * columns];
  return XsTableSetCellStringArea(w, 1, 1, rows, columns, area.data(), False);
}

}  // extern "C"
