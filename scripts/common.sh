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

# start_test_displays COUNT starts COUNT virtual displays that CTest hands out, one to each window test, and one more
# for the other tests, which DISPLAY then names: the user's own screen stays free. The file of CTest's resources
# that $test_displays names lists the COUNT. They stop when the script ends.
start_test_displays() {
    local count=$1 index numbers=()
    test_display_folder=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-displays.XXXXXX")
    test_display_servers=()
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
        numbers+=("$(display_started "$test_display_folder/$index" "${test_display_servers[index]}")")
    done

    export DISPLAY=":${numbers[0]}"
    test_displays=$test_display_folder/displays.json
    local list=
    ((count == 0)) || list=$(printf '{ "id": "%s" }, ' "${numbers[@]:1}")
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
        kill -0 "$server" 2>/dev/null || { problem="ended before it started a display" && break; }
        sleep 0.05
    done
    echo "Xvfb $problem:" >&2
    cat "$file.log" >&2
    return 1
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

# wait_for_child PID waits for a program that runs in the background, and returns its exit status. Should this script
# be interrupted or ended meanwhile, that program and the programs it started end too.
wait_for_child() {
    test_child=$1
    local status=0
    wait "$test_child" || status=$?
    test_child=
    return "$status"
}

stop_child() {
    [[ -n ${test_child:-} ]] || return 0
    pkill -TERM -P "$test_child" 2>/dev/null || true
    kill -TERM "$test_child" 2>/dev/null || true
    wait "$test_child" 2>/dev/null || true
}
