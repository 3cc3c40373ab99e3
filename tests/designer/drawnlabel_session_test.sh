#!/bin/bash
# The installed builder driven as a person would, with the pointer and the
# keyboard through xdotool on the private Xvfb, without "Edit by create":
# a push button dragged into a new dialog's form gets no label text. It
# shows the name the program gives it when drawn and after the designer is
# opened again from the dialog's thumbnail, and the program that
# Generate > Project builds and starts shows the same: the text pixels of
# the three buttons are the same and not blank.
. "$(dirname "$0")/../support/session.sh"

cat > "$tmp/steps.sh" <<'SH'
# The window inside the top-level window $1 of the button dragged from
# (60,60) to (180,100) in the dialog's form; fails while there is none.
inner_button() {
  xwininfo -id "$1" -tree 2>/dev/null |
    awk '$1 ~ /^0x/ && match($0, / 120x[0-9]+\+60\+60 /) { print $1; found = 1; exit }
         END { exit !found }'
}
# The text of the button window $1: its dark pixels inside the highlight
# and shadow, one "x,y" a line (none for a blank button).
button_ink() {
  xwd -silent -id "$1" | convert xwd:- -shave 6x6 -colorspace Gray -threshold 40% txt:- |
    awk '$1 ~ /^[0-9]+,[0-9]+:$/ && /gray\(0\)|#000000/ { sub(/:$/, "", $1); print $1 }'
}
# The button window $1 shows a text, whose pixels go into the file $2.
shows_text() { button_ink "$1" >"$2" && [ -s "$2" ]; }
# The button window $1 shows the text of the pixels in the file $2.
shows_same() { button_ink "$1" | cmp -s - "$2"; }
# wait_text WHAT WINDOW CONDITION FILE: the text of the button inside the
# top-level window, looked at again whenever the button is drawn.
wait_text() {
  local button
  button=$(wait_until 20 "the button of $1" inner_button "$2") || return 1
  wait_until 20 "$1" --damage "$button" "$3" "$button" "$4"
}
export -f inner_button button_ink shows_text shows_same

session() {
  local T=$QUON_TMP main control preview shown
  main=$(window quon) || return 1
  new_project calc || return 2
  new_dialog Hello || return 3
  control=$(window Control) || return 4
  preview=$(window Hello) || return 4
  # Widgets > Push Button, its rectangle dragged in the dialog's form.
  menu_entry "$control" 1 1 || return 5
  xdotool windowraise "$preview"
  drag "$preview" 60 60 180 100
  wait_text "a text on the button drawn" "$preview" shows_text "$T/drawn" || return 6
  # The designer closes as the window manager closes it, and opens again
  # from the dialog's thumbnail.
  "$WMCLOSE" "$control"
  wait_gone "$control" || return 7
  click_thumbnail "$main" || return 8
  control=$(window Control) || return 8
  preview=$(window Hello) || return 8
  wait_text "the text drawn on the button after reopening" "$preview" shows_same "$T/drawn" ||
    return 8
  "$WMCLOSE" "$control"
  wait_gone "$control" || return 9
  wait_no_window '^Hello$' || return 9
  # Generate > Project writes the program's files, runs make and starts
  # the program, whose window the window manager's close request ends.
  menu_entry "$main" 2 0 || return 10
  shown=$(wait_window '^calc$' 120) || return 10
  wait_text "the text drawn on the program's button" "$shown" shows_same "$T/drawn" ||
    return 11
  "$WMCLOSE" "$shown"
  wait_no_window '^calc$' || return 12
  # File > Save and quit.
  menu_entry "$main" 0 5
}
SH

status=0
run_session session || status=$?
test "$status" -eq 0 || fail "session: status $status"
echo "ok"
