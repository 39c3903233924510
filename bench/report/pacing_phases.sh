# shellcheck shell=bash disable=SC2034
# How long the report's pacing measurement runs each phase, in seconds; run.sh and the test of
# the quick run (bench/pacing/quick_phases_test.sh) read it. A race phase runs 8 s, or 3 s with
# --quick; a screen waiting for a key runs 12 s either way, after a second of settling: its CPU
# share is judged against 1 %, and over 3 s one run's share moved by 0.2 points from the next
# (0.55 to 0.82 % in ten runs), while over 12 s its spread second by second is 0.04 to 0.07
# points.
race_seconds=8
quick_race_seconds=3
wait_seconds=12
