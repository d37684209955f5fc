#!/bin/sh
# What the install tree and the Debian package hold, checked the way the
# desktop tools see them.
# Usage: tests/packaging/package_check.sh install BUILD_DIR   (cmake --install into a scratch prefix)
#        tests/packaging/package_check.sh deb BUILD_DIR       (cpack -G DEB, then its fields and files)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
mode=$1
build=$(cd "$2" && pwd)
id=org.voltmere.Voltmere
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

check() { # WHAT COMMAND...
    what=$1
    shift
    if "$@" >"$scratch/out" 2>&1; then
        echo "ok      $what"
    else
        echo "FAILED  $what"
        sed 's/^/        /' "$scratch/out"
        failed=1
    fi
}

# The type a desktop gives a battery file, from the MIME package under
# PREFIX alone: by its suffix, and without one by its content.
battery_type_is_ours() { # PREFIX
    data="$scratch/data"
    rm -rf "$data" && mkdir -p "$data/mime/packages"
    cp "$1/share/mime/packages/$id.xml" "$data/mime/packages/" || return 1
    update-mime-database "$data/mime" 2>/dev/null || return 1
    printf '{\n  "format": "voltmere-battery",\n  "version": 1\n}\n' >"$data/bank.voltmere"
    cp "$data/bank.voltmere" "$data/attachment"
    for file in bank.voltmere attachment; do
        type=$(XDG_DATA_HOME="$data" XDG_DATA_DIRS="$data:/usr/share" gio info -a standard::content-type "$data/$file" |
            sed -n 's/^ *standard::content-type: //p')
        echo "$file: $type"
        [ "$type" = application/x-voltmere-battery ] || return 1
    done
}

# The files every install of Voltmere holds, under PREFIX.
check_tree() { # PREFIX
    root=$1
    for file in bin/voltmere bin/peukert \
        share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml \
        share/icons/hicolor/32x32/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg \
        share/man/man1/peukert.1.gz share/doc/voltmere/copyright \
        share/voltmere/docs/guide/index.md share/voltmere/docs/guide/day.md \
        share/voltmere/docs/reference/options.md share/voltmere/docs/screenshot-day.png; do
        check "installs $file" test -s "$root/$file"
    done
    check "the copyright file says the package as built is GPL-3 and the sources MIT" sh -c \
        "grep -q 'distributed under the GNU General Public License' '$1/share/doc/voltmere/copyright' &&
         grep -qx 'License: GPL-3' '$1/share/doc/voltmere/copyright' &&
         grep -qx 'License: MIT' '$1/share/doc/voltmere/copyright'"
    check "the programs are executable" test -x "$root/bin/voltmere" -a -x "$root/bin/peukert"
    check "desktop-file-validate passes the desktop entry" \
        desktop-file-validate "$root/share/applications/$id.desktop"
    check "the desktop entry starts voltmere with a file, opens battery files, with the icon $id" sh -c \
        "grep -qx 'Exec=voltmere %f' '$1/share/applications/$id.desktop' &&
         grep -qx 'MimeType=application/x-voltmere-battery;' '$1/share/applications/$id.desktop' &&
         grep -qx 'Icon=$id' '$1/share/applications/$id.desktop' &&
         grep -qx 'Categories=Utility;Science;' '$1/share/applications/$id.desktop'"
    check "a battery file is application/x-voltmere-battery, by its suffix and by its content" \
        battery_type_is_ours "$root"
    check "appstreamcli validates the metainfo" \
        appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml"
    check "the metainfo names the desktop entry and a screenshot" sh -c \
        "grep -q '<launchable type=\"desktop-id\">$id.desktop</launchable>' '$1/share/metainfo/$id.metainfo.xml' &&
         grep -q '<image type=\"source\"[^>]*>https://[^<]*screenshot-window.png</image>' '$1/share/metainfo/$id.metainfo.xml'"
    check "the PNG icon is 32 x 32" sh -c \
        "file '$1/share/icons/hicolor/32x32/apps/$id.png' | grep -q 'PNG image data, 32 x 32'"
    check "the SVG icon is an SVG" sh -c \
        "file '$1/share/icons/hicolor/scalable/apps/$id.svg' | grep -q 'SVG Scalable Vector Graphics'"
    # One picture: the PNG (which the window wears too) is the SVG rendered,
    # not a drawing that has drifted from it.
    check "the PNG icon is the SVG icon rendered at 32 x 32" sh -c \
        "rsvg-convert --width 32 --height 32 '$1/share/icons/hicolor/scalable/apps/$id.svg' >'$scratch/rendered.png' &&
         test \"\$(compare -metric AE -fuzz 3% '$scratch/rendered.png' '$1/share/icons/hicolor/32x32/apps/$id.png' null: 2>&1)\" = 0"
    check "man peukert shows the page without warnings" sh -c \
        "MANPATH='$1/share/man' MANWIDTH=80 man --warnings -P cat peukert 2>&1 >'$scratch/man' | grep . && exit 1;
         grep -q '^NAME' '$scratch/man' && grep -q 'peukert - Peukert' '$scratch/man' && grep -q '^EXIT STATUS' '$scratch/man'"
    check "the installed peukert works out the worked example" sh -c \
        "test \"\$('$1/bin/peukert' 5 100 20 120)\" = 1.15"
    # A script may start it thousands of times: no Qt to load.
    check "the installed peukert links no Qt library" sh -c \
        "! readelf -d '$1/bin/peukert' | grep NEEDED | grep -q Qt"
}

case $mode in
install)
    cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
    check_tree "$scratch/prefix"
    check "the installed voltmere starts from the desktop entry's Exec line" \
        "$here/launch.sh" "$scratch/prefix/share/applications/$id.desktop" "$scratch/prefix/bin"
    ;;
deb)
    check "cpack -G DEB builds the package" \
        cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out-deb"
    deb=$(ls "$scratch"/out-deb/voltmere_*.deb)
    version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
    echo "        $(basename "$deb"), $(dpkg-deb -f "$deb" Depends)"
    check "Package is voltmere, Version $version" sh -c \
        "test \"\$(dpkg-deb -f '$deb' Package)\" = voltmere && test \"\$(dpkg-deb -f '$deb' Version)\" = '$version'"
    check "Architecture is this machine's" sh -c \
        "test \"\$(dpkg-deb -f '$deb' Architecture)\" = \"\$(dpkg --print-architecture)\""
    check "Maintainer, Section, Homepage and a description are set" sh -c \
        "for field in Maintainer Section Homepage Description; do test -n \"\$(dpkg-deb -f '$deb' \$field)\" || exit 1; done"
    # From dpkg-shlibdeps: the libraries the programs link; by hand: Qt's
    # display plugins, which no linked library names.
    for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 libqt6svg6 qt6-qpa-plugins; do
        check "Depends names $package" sh -c \
            "dpkg-deb -f '$deb' Depends | tr ',' '\n' | grep -q '^ *$package\\( (\\|\$\\)'"
    done
    dpkg-deb -c "$deb" >"$scratch/files"
    check "every file lies under /usr" sh -c "! awk '{print \$6}' '$scratch/files' | grep -v '^\\./usr/'"
    dpkg-deb -x "$deb" "$scratch/root"
    check_tree "$scratch/root/usr"
    check "the programs are stripped" sh -c "file -L '$scratch/root/usr/bin/voltmere' | grep -q ', stripped'"
    ;;
*)
    echo "usage: $0 install|deb BUILD_DIR" >&2
    exit 2
    ;;
esac
exit $failed
