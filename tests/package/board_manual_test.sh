#!/usr/bin/env bash
# The world board's manual page against its program: groff and man read it without a warning,
# lexgrog finds its NAME line, it has the sections an operator looks for, and its OPTIONS and
# SYNOPSIS name every option `lapo-board --help` shows and no option it does not.
# usage: board_manual_test.sh LAPO_BOARD_BINARY MANUAL_PAGE   (exit 77: a tool is missing)
set -euo pipefail

binary=$1
page=$2

for tool in groff man lexgrog; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The warnings Debian's lintian asks groff and man for.
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "groff warns: $warnings"
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
  man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns: $warnings"

whatis=$(lexgrog "$page" 2>&1 || true)
[[ $whatis == *'"lapo-board - '* ]] || fail "lexgrog finds no NAME line: $whatis"

grep -q '^\.TH LAPO-BOARD 1 ' "$page" || fail "the page is not LAPO-BOARD in section 1"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS"; do
  grep -qx "\.SH \"\?$section\"\?" "$page" || fail "no section $section"
done

# The long options of a roff text, one a line: \-\-name becomes --name.
long_options() { sed 's/\\-/-/g' | grep -oE -- '--[a-z][a-z-]*' | sort -u; }
# The lines of one section of the page, up to the next .SH.
section_text() { awk -v name=".SH $1" '$0 == name { on = 1; next } /^\.SH/ { on = 0 } on' "$page"; }
# The tags of the options' list: the line after each .TP.
option_tags() { section_text OPTIONS | awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }'; }

help_text=$("$binary" --help)
help_options=$(long_options <<<"$help_text")
[ -n "$help_options" ] || fail "lapo-board --help shows no option"
tagged_options=$(option_tags | long_options)
synopsis_options=$(section_text SYNOPSIS | long_options)

missing=$(comm -23 <(echo "$help_options") <(echo "$tagged_options"))
[ -z "$missing" ] || fail "OPTIONS does not describe: ${missing//$'\n'/ }"
extra=$(comm -13 <(echo "$help_options") <(echo "$tagged_options"))
[ -z "$extra" ] ||
  fail "OPTIONS describes options lapo-board --help does not show: ${extra//$'\n'/ }"
missing=$(comm -23 <(echo "$help_options") <(echo "$synopsis_options"))
[ -z "$missing" ] || fail "SYNOPSIS leaves out: ${missing//$'\n'/ }"

# The commands: each one --help lists (an indented word before its description) has its line
# in the SYNOPSIS.
commands=$(sed -n '/^Commands:/,/^$/s/^  \([a-z]\+\) .*/\1/p' <<<"$help_text")
[ -n "$commands" ] || fail "lapo-board --help lists no command"
for command in $commands; do
  grep -q "^\.B lapo-board $command\$" "$page" || fail "SYNOPSIS has no line for $command"
done

if [ $failures -gt 0 ]; then
  exit 1
fi
echo "the manual page reads clean and names the $(echo "$help_options" | wc -l) options" \
  "and the $(echo "$commands" | wc -w) commands of lapo-board --help"
