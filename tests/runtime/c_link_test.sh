#!/bin/bash
# A C program (gcc, not g++) built against the installed runtime headers and
# libXquon.a, the way generated programs are built.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$QUON_BUILD_DIR" --prefix "$tmp/quon" >/dev/null
test -f "$tmp/quon/bin/quon"
test -f "$tmp/quon/lib/libXquon.a"
test -f "$tmp/quon/lib/libWidgets.a"
test -f "$tmp/quon/lib/libZelv.a"
test -f "$tmp/quon/data/QUON32"
test -f "$tmp/quon/include/Xm/XQuon.h"
test -f "$tmp/quon/include/Xm/QImage.h"

cat > "$tmp/prog.c" <<'C'
#include <Xm/XQuon.h>
#include <Xm/QImage.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
  char path[] = "/usr/src/file.tar.gz";
  char *base = QGetBaseName(path);
  int ok = base != NULL && strcmp(base, "file") == 0;
  ImageRec *image = CreateRgbImage(2, 1);
  if (!image) return 1;
  memset(image->data, 0, 3);
  memset(image->data + 3, 255, 3);
  image = ReduceColorsMedianCut(image, 256);
  ok = ok && image->map_size == 2;
  ReleaseImage(image);
  {
    /* The quick-help record of generated dialogs; no widget, no picture. */
    USER_DATA *help = (USER_DATA *)malloc(sizeof(USER_DATA));
    if (!help) return 1;
    help->Qhelp_name = NULL;
    help->Qhelp_widget = NULL;
    QDestroyQuickhelp(NULL, (XtPointer)help, NULL);
    ok = ok && QLoadXPM(NULL, path) == 0 && QGetPixel(path, NULL) == 0;
  }
  printf("%s\n", base ? base : "(null)");
  free(base);
  return ok ? 0 : 1;
}
C
CC=${CC:-gcc}
flags=${QUON_EXTRA_CFLAGS:-}
for std in c89 c99; do
  gcc -std=$std -Wall -Wextra -Werror -pedantic-errors -Wno-long-long -fsyntax-only \
      -I"$tmp/quon/include" "$tmp/prog.c" 2>"$tmp/err" || { cat "$tmp/err"; exit 1; }
done
# The header also compiles as C++.
printf '#include <Xm/XQuon.h>\n#include <Xm/QImage.h>\nint main() { return QStringNonEmpty(0) != 0; }\n' > "$tmp/prog.cc"
g++ -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I"$tmp/quon/include" "$tmp/prog.cc"

# The link line a C program needs: the runtime library is C++ inside.
gcc -std=c99 $flags -I"$tmp/quon/include" "$tmp/prog.c" -o "$tmp/prog" \
    -L"$tmp/quon/lib" -lXquon -lXm -lXt -lXpm -lX11 -lstdc++ -lm
out=$("$tmp/prog")
test "$out" = "file"
echo "C program linked against libXquon.a answered: $out"
