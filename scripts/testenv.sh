# The environment CTest gives the GoogleTest programs of the build tree $1
# (sourced by the scripts that run them outside CTest).
_quon_src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export QUON_SOURCE_DIR=$_quon_src QUON_BUILD_DIR=$1 QUON_TEST_DATA=$_quon_src/data
QUON_EXTRA_CFLAGS=
grep -q '^QUON_SANITIZE:BOOL=ON' "$1/CMakeCache.txt" 2>/dev/null &&
  QUON_EXTRA_CFLAGS="-fsanitize=address,undefined"
export QUON_EXTRA_CFLAGS
export QUON_READERPROBE=$1/tests/quon_readerprobe
export LSAN_OPTIONS="suppressions=$_quon_src/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:fast_unwind_on_malloc=0:malloc_context_size=40
