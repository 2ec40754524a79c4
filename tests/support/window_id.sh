#!/usr/bin/env bash
# Prints the X id of the first window the window manager lists whose title is
# exactly $1, or nothing. wmctrl pads the client-machine column and leaves it
# empty where the host has no name, so the title is matched as the end of the
# line after the id, the desktop and at most one host field.
wmctrl -l 2>/dev/null | awk -v title="$1" '
  length($0) > length(title) && substr($0, length($0) - length(title) + 1) == title {
    prefix = substr($0, 1, length($0) - length(title))
    if (prefix ~ / $/) {
      n = split(prefix, fields, " ")
      if (n == 2 || n == 3) { print $1; exit }
    }
  }'
