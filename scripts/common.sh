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

# Runs a command on the user's display, or on a virtual one when there is none.
with_display() {
    if [[ -n ${DISPLAY:-} ]]; then
        "$@"
    else
        xvfb-run --auto-servernum --server-args="-screen 0 2800x1900x24 -noreset" "$@"
    fi
}
