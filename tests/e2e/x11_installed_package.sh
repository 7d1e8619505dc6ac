#!/usr/bin/env bash
# The Debian package as a user gets it: CPack builds it from the build
# folder (CARMANUAL_BUILD_DIR), its dependencies come from the libraries the
# program links, and unpacked into an empty root it holds the program, its
# media module, dattool, launchers, icon, AppStream file and manual pages.
# Started from there without arguments, as the desktop's menu starts it, the
# program finds the demo manual installed beside it and shows its window.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
need cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli
build=${CARMANUAL_BUILD_DIR:-}
[ -f "$build/CPackConfig.cmake" ] || skip "no CPack configuration in '$build'"
prepare_manual

cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -20 "$work/cpack.log")"
deb=$(find "$work/pkg" -maxdepth 1 -name 'carmanual_*.deb' | head -n1)
[ -n "$deb" ] || fail "cpack wrote no carmanual_*.deb: $(ls "$work/pkg")"
note "package $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/carmanual usr/bin/dattool usr/lib/carmanual/libcarmanual-media.so \
  usr/share/carmanual/demo/interface.dat \
  usr/share/applications/org.korrinel.carmanual.desktop \
  usr/share/applications/org.korrinel.carmanual.demo.desktop \
  usr/share/metainfo/org.korrinel.carmanual.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/carmanual.svg \
  usr/share/icons/hicolor/48x48/apps/carmanual.png \
  usr/share/man/man1/carmanual.1.gz usr/share/man/man1/dattool.1.gz; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done
[ -x "$root/usr/share/carmanual/demo/files/torque.sh" ] ||
  fail "the demo's program file lost its executable bit"
desktop-file-validate "$root"/usr/share/applications/*.desktop ||
  fail "desktop-file-validate found errors"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.korrinel.carmanual.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || fail "appstreamcli: $(cat "$work/appstream.log")"
zcat "$root/usr/share/man/man1/carmanual.1.gz" | grep -qF -- '\-\-manual' ||
  fail "carmanual(1) does not describe --manual"

"$root/usr/bin/carmanual" --version | grep -qx 'carmanual [0-9.]*' ||
  fail "carmanual --version: $("$root/usr/bin/carmanual" --version 2>&1)"
"$root/usr/bin/dattool" list "$root/usr/share/carmanual/demo/interface.dat" | grep -qi 'struct.txt' ||
  fail "the installed dattool does not list the installed demo manual"

start_xvfb
program=$root/usr/bin/carmanual
start_program installed
window=$(wait_window "$program_pid" "installed program") || exit 1
window_geometry "$window"
((win_width > 200 && win_height > 200)) ||
  fail "the installed program's window is ${win_width}x${win_height}"
grep -q "carmanual: " "$work/installed.err" && fail "$(cat "$work/installed.err")"
note "installed program shows the demo manual in a ${win_width}x${win_height} window"

# The demo launcher's command on the same manual finds the running window.
"$root/usr/bin/carmanual" --demo >"$work/second.out" 2>&1 &
second=$!
started_pids+=("$second")
wait_exit "$second" 20 "the demo launcher beside a running window"
[ "$exit_code" = 0 ] || fail "the second start ended with status $exit_code"

kill -TERM "$program_pid"
wait_exit "$program_pid" 20 "after SIGTERM"
[ "$exit_code" = 0 ] || fail "the installed program ended with status $exit_code"
echo "PASS"
