#!/usr/bin/env bash
# Checks how scripts/test runs CTest, on small projects of its own in a work folder:
# - Ctrl-C or Ctrl-\ at a terminal, which reaches the script, CTest and every test at once (CTest ignores both),
#   leaves nothing of the tests running, in every round. The project holds more slow tests than run at once, and each
#   starts programs as the real tests do: one in a session of its own, one that ignores the signals that stop
#   programs, one below a child. One test carries on after the signal, as a program that handles it may, with a
#   program below it whose environment is empty: only CTest's tree leads to that one.
# - As many tests run at once as there are displays to hand out: as many as -j says, else CTEST_PARALLEL_LEVEL, else
#   the processors the script may use, whatever OpenMP's settings say.
# - A display that ends while the tests run is named, with its log, and fails the run.
set -euo pipefail
repository=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-test-script.XXXXXX")
rounds=${1:-10}
jobs=3
failures=0

# Every program of the projects names the work folder on its command line. (A grep would name it on its own.)
leftovers() {
    local file words
    for file in /proc/[0-9]*/cmdline; do
        mapfile -d '' words 2>/dev/null <"$file" || continue
        [[ ${words[*]} != *"$work"* ]] || echo "${file//[^0-9]/}"
    done
}

end_leftovers() {
    local pid
    for pid in $(leftovers); do
        kill -KILL "$pid" 2>/dev/null || true
    done
}
trap 'end_leftovers; rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# write_project FOLDER TEST... writes a CTest project whose tests each run one of the given programs of the work folder.
write_project() {
    local folder=$work/$1 name
    shift
    mkdir -p "$folder"
    for name in "$@"; do
        echo "add_test(${name}_$RANDOM$RANDOM \"$work/$name\" \"$work/started\")"
    done >"$folder/CTestTestfile.cmake"
}

cat >"$work/sleeper" <<'PROGRAM'
#!/usr/bin/env bash
exec -a "$0" sleep 300
PROGRAM
cat >"$work/slow" <<'PROGRAM'
#!/usr/bin/env bash
sleeper=$(dirname "$0")/sleeper
setsid "$sleeper" &
bash -c 'trap "" INT QUIT TERM HUP; "$0"' "$sleeper" &
bash -c '"$0" & wait' "$sleeper" &
touch "$1/$$"
wait
PROGRAM
cat >"$work/stubborn" <<'PROGRAM'
#!/usr/bin/env bash
trap '' INT QUIT
env -i "$(dirname "$0")/sleeper" &
touch "$1/$$"
wait
PROGRAM
cat >"$work/count_displays" <<'PROGRAM'
#!/usr/bin/env bash
# The displays that the script which started CTest has started.
script=$(ps -o ppid= -p "$PPID")
pgrep -c -x -P "${script// /}" Xvfb >"$1/displays"
PROGRAM
cat >"$work/quick" <<'PROGRAM'
#!/usr/bin/env bash
true
PROGRAM
cat >"$work/ending_display" <<'PROGRAM'
#!/usr/bin/env bash
# Ends the server of the display that CTest handed this test: the Xvfb that listens on its socket.
[[ ${END_DISPLAY:-} == 1 ]] || exit 0
number=${CTEST_RESOURCE_GROUP_0_DISPLAYS#id:}
number=${number%%,*}
socket=$(awk -v path="/tmp/.X11-unix/X$number" '$8 == path { print "socket:[" $7 "]"; exit }' /proc/net/unix)
for server in $(pgrep -x Xvfb); do
    for descriptor in "/proc/$server/fd/"*; do
        if [[ $(readlink "$descriptor") == "$socket" ]]; then
            echo "$number" >"$1/ended_display"
            exec kill "$server"
        fi
    done
done
exit 1
PROGRAM
chmod +x "$work/sleeper" "$work/slow" "$work/stubborn" "$work/quick" "$work/ending_display" "$work/count_displays"

write_project slow_tests stubborn slow slow slow slow slow slow
# CTest starts the costliest first.
sed -i 's/^add_test(\(stubborn_[0-9]*\) .*/&\nset_tests_properties(\1 PROPERTIES COST 1000)/' \
    "$work/slow_tests/CTestTestfile.cmake"
write_project count_tests count_displays
write_project display_tests quick ending_display
echo 'set_tests_properties(ending_display PROPERTIES RESOURCE_GROUPS displays:1)' >>"$work/display_tests/CTestTestfile.cmake"
sed -i 's/ending_display_[0-9]*/ending_display/' "$work/display_tests/CTestTestfile.cmake"

# run_tests_in_background FOLDER [CTest arguments] runs the test script's way of running CTest in a process group of
# its own, as a shell at a terminal runs a command, and sets `script` to its process id.
run_tests_in_background() {
    set -m
    OMP_NUM_THREADS=1 bash -c 'source "$0/scripts/common.sh"; run_tests "$@"' "$repository" "$@" \
        >"$work/output" 2>&1 &
    script=$!
    set +m
}

# wait_until SECONDS CONDITION...
wait_until() {
    local tries=$(($1 * 20))
    shift
    until "$@"; do
        ((--tries > 0)) || return 1
        sleep 0.05
    done
}

count_started() { find "$work/started" -type f | wc -l; }
have_started() { (($(count_started) >= jobs)); }
has_ended() { ! kill -0 "$script" 2>/dev/null; }
nothing_left() { [[ -z $(leftovers) ]]; }

for ((round = 1; round <= rounds; round++)); do
    signal=$( ((round % 2)) && echo INT || echo QUIT)
    rm -rf "$work/started" && mkdir "$work/started"
    run_tests_in_background "$work/slow_tests" -j "$jobs"

    if ! wait_until 60 have_started; then
        fail "round $round: $jobs tests did not start"
        cat "$work/output" >&2
    fi
    # Somewhere while they run.
    sleep "0.$((RANDOM % 4))"
    (($(count_started) == jobs)) || fail "round $round: $(count_started) tests ran at once, not $jobs"
    displays=$(pgrep -c -x -P "$script" Xvfb || true)
    ((displays == jobs + 1)) || fail "round $round: $displays displays, not $((jobs + 1))"

    kill "-$signal" -- "-$script"
    if wait_until 30 has_ended; then
        status=0
        wait "$script" || status=$?
        expected=$([[ $signal == INT ]] && echo 130 || echo 131)
        ((status == expected)) || fail "round $round: the script ended with $status after SIG$signal, not $expected"
    else
        fail "round $round: the script did not end after SIG$signal"
    fi
    if ! wait_until 3 nothing_left; then
        fail "round $round: after SIG$signal these were left running:"
        for pid in $(leftovers); do
            { tr '\0' ' ' <"/proc/$pid/cmdline" && echo; } >&2 2>/dev/null || true
        done
        end_leftovers
    fi
done

# displays_for TESTS [SETTING...] runs, with OMP_NUM_THREADS=1 and those settings, on at most two processors and
# without -j, a project whose test counts the displays: there must be one for each of TESTS tests at once, and one more.
displays_for() {
    local tests=$1 processors counted
    shift
    processors=$(python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[:2])))')
    rm -rf "$work/started" && mkdir "$work/started"
    # shellcheck disable=SC2016 # the command's own words, for the shell that it starts
    env -u CTEST_PARALLEL_LEVEL OMP_NUM_THREADS=1 "$@" taskset -c "$processors" \
        bash -c 'source "$0/scripts/common.sh"; run_tests "$@"' "$repository" "$work/count_tests" \
        >"$work/output" 2>&1 || fail "the test that counts the displays failed"
    counted=$(cat "$work/started/displays" 2>/dev/null || echo no)
    ((counted == tests + 1)) 2>/dev/null ||
        fail "${*:-no setting} on ${processors//,/ and }: $counted displays, not $((tests + 1))"
}
displays_for "$(python3 -c 'import os; print(min(2, len(os.sched_getaffinity(0))))')"
displays_for 5 CTEST_PARALLEL_LEVEL=5

for end_display in 0 1; do
    rm -rf "$work/started" && mkdir "$work/started"
    status=0
    END_DISPLAY=$end_display bash -c 'source "$0/scripts/common.sh"; run_tests "$@"' "$repository" "$work/display_tests" \
        -j 1 >"$work/output" 2>&1 || status=$?
    if ((end_display)); then
        ((status != 0)) || fail "a run whose display ended passed"
        grep -q "^The virtual display :$(<"$work/started/ended_display") ended while the tests ran" "$work/output" ||
            fail "a run whose display ended did not name it"
    else
        ((status == 0)) || fail "a run of tests that pass failed"
    fi
    ((status == 0 && !end_display)) || ((status != 0 && end_display)) || cat "$work/output" >&2
done

((failures == 0)) || { cat "$work/output"; exit 1; }
echo "$rounds rounds stopped cleanly; an ended display failed the run"
