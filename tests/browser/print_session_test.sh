#!/bin/bash
# Printing driven as a person would, through xdotool on the private Xvfb: a
# project "calc", the Edit button of its documentation opens the HTML
# editor, a body is typed and File > Print opens the Print dialog three
# times: "Print only to file" with a typed name in PostScript, then in ASCII
# with line numbers, then to the printer "office". The files hold the
# listings; the stand-in lpr first in PATH is called for the printer job
# only, with that printer and a temporary file that is gone afterwards.
. "$(dirname "$0")/../support/session.sh"
mkdir -p "$tmp/bin" "$tmp/spool"
cat > "$tmp/bin/lpr" <<'SH'
#!/bin/sh
# Stands in for the spooler: keeps what it is given to print, then records
# the call.
for file; do :; done
cat "$file" >"$QUON_TMP/lpr.copy"
echo "$*" >>"$QUON_TMP/lpr.calls"
SH
chmod +x "$tmp/bin/lpr"
export PATH="$tmp/bin:$PATH"
# The printer job's temporary file is made here; the listings name this
# user.
export TMPDIR=$tmp/spool LOGNAME=tester

cat > "$tmp/steps.sh" <<'SH'
# File > Print of the HTML editor $1; prints the Print dialog.
print_dialog() {
  menu_entry "$1" 0 1 || return 1
  window Print
}
# The dialog's controls, in pixels from its corner.
to_file() { press "$1" 18 195; }
file_name() { replace_field "$1" 200 225 "$2"; }
print_ok() {
  press "$1" 58 285
  wait_gone "$1"
}

run() {
  local T=$QUON_TMP main editor dialog
  new_project calc || return 1
  main=$(window quon) || return 1
  # The Edit button of the project documentation, at the right of the
  # project line.
  press "$main" 506 98
  editor=$(window "HTML Editor") || return 2
  press "$editor" 300 150
  xdotool type --delay 20 "Printed listing line"
  # PostScript (the default) into a file.
  dialog=$(print_dialog "$editor") || return 3
  to_file "$dialog"
  file_name "$dialog" "$T/listing.ps"
  print_ok "$dialog" || return 3
  wait_file "$T/listing.ps" || return 3
  # ASCII with line numbers into a file.
  dialog=$(print_dialog "$editor") || return 4
  press "$dialog" 245 70
  press "$dialog" 245 137
  to_file "$dialog"
  file_name "$dialog" "$T/listing.txt"
  print_ok "$dialog" || return 4
  wait_file "$T/listing.txt" || return 4
  # To the printer "office".
  dialog=$(print_dialog "$editor") || return 5
  replace_field "$dialog" 110 40 "office"
  print_ok "$dialog" || return 5
  wait_until 20 "the printer job" --file "$T/lpr.calls" test -s "$T/lpr.calls" || return 5
  # File > Save & Quit, then File > Save and quit.
  menu_entry "$editor" 0 3 || return 6
  wait_gone "$editor" || return 6
  menu_entry "$main" 0 5
}
SH

run_session run || fail "session"
ps=$tmp/listing.ps
test -f "$ps" || fail "no PostScript file"
head -1 "$ps" | grep -q '^%!PS' || fail "the file does not start as PostScript"
grep -q '^( calc ) fn$' "$ps" || fail "the document name is not in the PostScript headers"
grep -q '^( Printed listing line ) s$' "$ps" || fail "the text is not in the PostScript file"
grep -q '^%%Trailer$' "$ps" || fail "the PostScript file has no trailer"
printf 'File: calc from tester\n\n1 Printed listing line\n' >"$tmp/expected.txt"
cmp -s "$tmp/expected.txt" "$tmp/listing.txt" || {
  diff "$tmp/expected.txt" "$tmp/listing.txt" >&2 || true
  fail "the ASCII file differs"
}
# One call: the printer job's, never the jobs into a file.
calls=$(cat "$tmp/lpr.calls")
[[ $calls =~ ^-Poffice\ ("$tmp/spool/"[^ ]+)$ ]] || fail "lpr called as: $calls"
head -1 "$tmp/lpr.copy" | grep -q '^%!PS' || fail "lpr was not given the PostScript listing"
grep -q '^( Printed listing line ) s$' "$tmp/lpr.copy" || fail "lpr was not given the text"
test ! -e "${BASH_REMATCH[1]}" || fail "the printer job's temporary file is left"
echo ok
