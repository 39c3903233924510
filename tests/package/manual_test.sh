#!/usr/bin/env bash
# The manual page against the program: groff and man read it without a warning, lexgrog finds
# its NAME line, it has the sections a player looks for, its OPTIONS and SYNOPSIS name every
# option `lapo --help` shows and no option it does not, and its HEADLESS RUNS name every key
# the script reader knows by name ({enter}, {right}, ...) and no other.
# usage: manual_test.sh LAPO_BINARY MANUAL_PAGE SCRIPT_READER_SOURCE   (exit 77: a tool is missing)
set -euo pipefail

binary=$1
page=$2
script_reader=$3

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
[[ $whatis == *'"lapo - '* ]] || fail "lexgrog finds no NAME line: $whatis"

grep -q '^\.TH LAPO 6 ' "$page" || fail "the page is not LAPO in section 6"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS CONTROLS FILES "EXIT STATUS"; do
  grep -qx "\.SH \"\?$section\"\?" "$page" || fail "no section $section"
done

# The long options of a roff text, one a line: \-\-name becomes --name.
long_options() { sed 's/\\-/-/g' | grep -oE -- '--[a-z][a-z-]*' | sort -u; }
# The lines of one section of the page, up to the next .SH.
section_text() { awk -v name=".SH $1" '$0 == name { on = 1; next } /^\.SH/ { on = 0 } on' "$page"; }
# The tags of the options' list: the line after each .TP.
option_tags() { section_text OPTIONS | awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }'; }

help_options=$("$binary" --help | long_options)
[ -n "$help_options" ] || fail "lapo --help shows no option"
tagged_options=$(option_tags | long_options)
synopsis_options=$(section_text SYNOPSIS | long_options)

missing=$(comm -23 <(echo "$help_options") <(echo "$tagged_options"))
[ -z "$missing" ] || fail "OPTIONS does not describe: $(echo $missing)"
extra=$(comm -13 <(echo "$help_options") <(echo "$tagged_options"))
[ -z "$extra" ] || fail "OPTIONS describes options lapo --help does not show: $(echo $extra)"
missing=$(comm -23 <(echo "$help_options") <(echo "$synopsis_options"))
[ -z "$missing" ] || fail "SYNOPSIS leaves out: $(echo $missing)"

# The named keys of the script reader's table ({"{enter}", kEnterKey}, ...) against the page's.
known_keys=$(grep -oE '\{"\{[a-z]+\}"' "$script_reader" | tr -d '{"' | sed 's/.*/{&/' | sort -u)
[ -n "$known_keys" ] || fail "no named key found in $script_reader"
page_keys=$(section_text "HEADLESS RUNS" | grep -oE '\{[a-z]+\}' | sort -u)
missing=$(comm -23 <(echo "$known_keys") <(echo "$page_keys"))
[ -z "$missing" ] || fail "HEADLESS RUNS leaves out the script's keys: $(echo $missing)"
extra=$(comm -13 <(echo "$known_keys") <(echo "$page_keys"))
[ -z "$extra" ] || fail "HEADLESS RUNS names keys the script reader does not know: $(echo $extra)"

if [ $failures -gt 0 ]; then
  exit 1
fi
echo "the manual page reads clean and names the $(echo "$help_options" | wc -l) options of lapo --help"
