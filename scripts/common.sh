# Shared by the scripts in this folder, which all work from the repository's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian: install the equivalents of scripts/packages.txt yourself." >&2
        return
    fi

    local package missing=() as_root=()
    for package in $(sed 's/#.*//' scripts/packages.txt); do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    ((EUID == 0)) || as_root=(sudo)
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    install_packages
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset"
    cmake --build "build/$preset" ${1:+--target "$@"}
}

# The folder that Platform::dataFolder() names.
data_folder() {
    if [[ -n ${ORVANTA_HOME:-} ]]; then
        echo "$ORVANTA_HOME/data"
    else
        echo "${XDG_CONFIG_HOME:-$HOME/.config}/Orvanta/Orvanta 3"
    fi
}

# The folder that Platform::documentsFolder() names.
documents_folder() {
    if [[ -n ${ORVANTA_HOME:-} ]]; then
        echo "$ORVANTA_HOME/documents"
    else
        echo "${XDG_DATA_HOME:-$HOME/.local/share}/Orvanta/Orvanta 3"
    fi
}

# Copies the built-in sounds to where the product looks for them, unless they are already up to date.
install_sounds() {
    local folder
    folder="$(documents_folder)/Sounds"
    [[ build/dist/Sounds/.rendered -nt $folder/.rendered ]] || return 0

    mkdir -p "$folder"
    cp -R build/dist/Sounds/* "$folder/"
    touch "$folder/.rendered"
    echo "Installed $folder"
}

# run_tests FOLDER [CTest arguments] runs the tests of a build folder on displays of their own. Of the arguments, a
# -j or --parallel decides how many tests run at once, and so how many displays start; without one, CTEST_PARALLEL_LEVEL
# does, or else the number of processors this script may use. A test with no time limit of its own gets 300 s.
run_tests() {
    local folder=$1 jobs=${CTEST_PARALLEL_LEVEL:-} arguments=()
    shift
    while (($#)); do
        case $1 in
            -j | --parallel)
                jobs=${2:?"$1 needs a number"}
                shift
                ;;
            -j*) jobs=${1#-j} ;;
            --parallel=*) jobs=${1#*=} ;;
            *) arguments+=("$1") ;;
        esac
        shift
    done
    # nproc heeds OpenMP's settings, which are a program's, not the machine's.
    [[ -n $jobs ]] || jobs=$(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc)
    [[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "Not a number of tests to run at once: $jobs" >&2 && return 2; }

    start_test_displays "$jobs"
    # On CI, a test that passes takes no lines: those of the failures stay few enough to be read in full.
    local shown=cat output filter
    [[ ${CI:-} != true ]] || shown=without_passes
    exec {output}> >("$shown")
    filter=$!

    # CTest names the failures of a run in this file, and leaves it as it was when none fails.
    rm -f "$folder/Testing/Temporary/LastTestsFailed.log"
    # In the background, so that when this script is stopped, CTest and the tests it runs stop at once with it.
    ORVANTA_TEST_RUN=$test_run ctest --test-dir "$folder" --parallel "$jobs" --timeout 300 \
        --resource-spec-file "$test_displays" --output-on-failure --no-tests=error "${arguments[@]}" >&"$output" &
    local status=0
    wait_for_child $! || status=$?
    exec {output}>&-
    wait "$filter" || true

    report_ended_displays || status=1
    ((status == 0)) || say_failed_tests "$folder"
    return "$status"
}

# without_passes copies its input but for the lines of the tests that start and those that pass.
without_passes() {
    grep --line-buffered -v -E '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' || true
}

# say_failed_tests FOLDER names, last and on the error output, the tests of that build folder that failed in its last
# run.
say_failed_tests() {
    local failed=$1/Testing/Temporary/LastTestsFailed.log
    [[ -s $failed ]] || return 0
    echo "Failed in $1:" >&2
    sed 's/^/    /' "$failed" >&2
}

# start_test_displays COUNT starts COUNT virtual displays that CTest hands out, one to each window test, and one more
# for the other tests, which DISPLAY then names: the user's own screen stays free. The file of CTest's resources
# that $test_displays names lists the COUNT. They stop when the script ends.
start_test_displays() {
    local count=$1 index
    test_display_folder=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-displays.XXXXXX")
    test_display_servers=()
    test_display_numbers=()
    trap stop_test_displays EXIT
    trap 'stop_child; exit 130' INT
    trap 'stop_child; exit 131' QUIT
    trap 'stop_child; exit 143' TERM HUP

    for ((index = 0; index <= count; index++)); do
        # Each server takes the first free number itself, and writes it to its file once it accepts connections.
        Xvfb -displayfd 3 -screen 0 2800x1900x24 -nolisten tcp -noreset 3>"$test_display_folder/$index" \
            </dev/null >/dev/null 2>"$test_display_folder/$index.log" &
        test_display_servers+=($!)
    done
    for ((index = 0; index <= count; index++)); do
        test_display_numbers+=("$(display_started "$test_display_folder/$index" "${test_display_servers[index]}")")
    done

    export DISPLAY=":${test_display_numbers[0]}"
    test_displays=$test_display_folder/displays.json
    local list=
    ((count == 0)) || list=$(printf '{ "id": "%s" }, ' "${test_display_numbers[@]:1}")
    echo "{ \"version\": { \"major\": 1, \"minor\": 0 }, \"local\": [ { \"displays\": [ ${list%, } ] } ] }" >"$test_displays"
}

# display_started FILE PID prints the number of the display that the server of this process writes to the file.
display_started() {
    local file=$1 server=$2 seconds=60 tries number
    local problem="started no display in $seconds s"
    for ((tries = 0; tries < seconds * 20; tries++)); do
        # read succeeds only on a whole line.
        if read -r number <"$file" && [[ $number =~ ^[0-9]+$ ]]; then
            echo "$number"
            return
        fi
        is_running "$server" || { problem="ended before it started a display" && break; }
        sleep 0.05
    done
    echo "Xvfb $problem:" >&2
    cat "$file.log" >&2
    return 1
}

# report_ended_displays names each display whose server has ended, with the server's log, and then fails: the tests
# that it was handed to could reach no display.
report_ended_displays() {
    local index status=0
    for index in "${!test_display_servers[@]}"; do
        is_running "${test_display_servers[index]}" && continue
        echo "The virtual display :${test_display_numbers[index]} ended while the tests ran. Its server's log:" >&2
        cat "$test_display_folder/$index.log" >&2
        status=1
    done
    return "$status"
}

# is_running PID: whether that process is there and has not ended.
is_running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}

stop_test_displays() {
    local server
    for server in "${test_display_servers[@]}"; do
        kill "$server" 2>/dev/null || true
    done
    for server in "${test_display_servers[@]}"; do
        wait "$server" 2>/dev/null || true
    done
    rm -rf "$test_display_folder"
}

# What the programs of one run of the tests have in their environment, and no other program has.
test_run=$$-$RANDOM$RANDOM

# wait_for_child PID waits for a program that runs in the background, and returns its exit status. Should this script
# be interrupted or ended meanwhile, that program and every program it started end too.
wait_for_child() {
    test_child=$1
    local status=0
    wait "$test_child" || status=$?
    test_child=
    return "$status"
}

# Stops the program that wait_for_child waits for, and every program it started. That program is CTest, which would
# start the next test as soon as one ends. CTest starts each test with the signals' own actions, so a Ctrl-C or Ctrl-\
# at the terminal ends the tests at once, and the programs they started (which ignore both, if a script started them in
# the background) are left to the system, in process groups and sessions of their own perhaps: they are found by the
# mark in their environment, and the rest, which have a clean one, as CTest's descendants. CTest is frozen first, then
# all those, again and again until no new one turns up, so that none can start another or leave meanwhile; then they
# all end, and CTest last.
stop_child() {
    trap '' INT QUIT TERM HUP
    [[ -n ${test_child:-} ]] || return 0
    kill -STOP "$test_child" 2>/dev/null || true

    local frozen=" $test_child " found pid
    while :; do
        found=()
        for pid in $(descendants "$test_child") $(programs_of_test_run); do
            [[ $frozen == *" $pid "* ]] || found+=("$pid")
        done
        ((${#found[@]})) || break
        kill -STOP "${found[@]}" 2>/dev/null || true
        frozen+="${found[*]} "
    done
    # shellcheck disable=SC2086 # one process id a word
    kill -KILL ${frozen/ $test_child / } 2>/dev/null || true

    kill -TERM "$test_child" 2>/dev/null || true
    kill -CONT "$test_child" 2>/dev/null || true
    wait "$test_child" 2>/dev/null || true
}

# programs_of_test_run prints the processes that have this run's mark in their environment.
programs_of_test_run() {
    grep -lsazFx -- "ORVANTA_TEST_RUN=$test_run" /proc/[0-9]*/environ | cut -d/ -f3 || true
}

# descendants PID prints the processes below that one, each parent before its children.
descendants() {
    ps -e -o pid= -o ppid= | awk -v root="$1" '
        { children[$2] = children[$2] " " $1 }
        END {
            queue[0] = root; length_ = 1
            for (at = 0; at < length_; at++) {
                count = split(children[queue[at]], below, " ")
                for (index_ = 1; index_ <= count; index_++) {
                    print below[index_]
                    queue[length_++] = below[index_]
                }
            }
        }'
}
