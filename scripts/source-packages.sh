# Shared by scripts/web-libraries and scripts/native-libraries, which source it: builds a library
# from Debian's source package of the very version the desktop's -dev package has, unpacked with
# `apt-get source`, into a folder of its own in a cache outside the tree. The caller sets
#   cache  the cache folder,
#   built  the name of the file that marks a folder as built by this toolchain,
#   what   how the build is named in messages ("for WebAssembly", "for this machine").

# The cache folder of a source package, named by the version of the -dev package it serves.
library_dir() {
    local source="$1" dev="$2"
    echo "$cache/$source-$(dpkg-query -W -f='${source:Version}' "$dev")"
}

# Unpacks the source package into a fresh work folder under the cache (removed when done) and
# runs `recipe SOURCE_TREE WORK_FOLDER PREFIX` on it, unless the cache already has it. The
# recipe runs in a subshell of its own with -e, its output kept in a log that is shown when it
# fails.
build_library() {
    local source="$1" dev="$2" recipe="$3" dir version work tree status
    dir="$(library_dir "$source" "$dev")"
    version="$(dpkg-query -W -f='${source:Version}' "$dev")"
    [ -f "$dir/$built" ] && return 0
    echo "$(basename "$0"): building $source $version $what into $dir"
    mkdir -p "$cache"
    work="$(mktemp -d "$cache/.work-$source.XXXXXX")"
    set +e
    (
        set -e
        cd "$work"
        # The download needs no root; as root, apt would otherwise warn that its sandbox user
        # cannot write here.
        apt-get source -q -o APT::Sandbox::User="$(id -un)" "$source=$version"
        tree="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$source-*" | head -n 1)"
        rm -rf "$dir"
        "$recipe" "$tree" "$work/build" "$dir"
        touch "$dir/$built"
    ) >"$work/log" 2>&1
    status=$?
    set -e
    if [ $status -ne 0 ]; then
        tail -n 40 "$work/log" >&2
        echo "$(basename "$0"): building $source $version failed (the full log: $work/log)" >&2
        exit 1
    fi
    rm -rf "$work"
}
