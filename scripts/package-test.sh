#!/usr/bin/env bash
# Tests the Debian package as a user meets it: builds the source and binary
# packages from a clean copy of the sources (dpkg-buildpackage -us -uc, the
# checkout is left as it is, the unit tests run as dh_auto_test runs them),
# checks both with lintian --pedantic (no errors, warnings or pedantic
# tags), the desktop entry with desktop-file-validate and the
# metainfo with appstreamcli, installs it with dpkg -i, runs the
# installed /usr/bin/mibr end to end as an ordinary user with a fresh home
# (type, convert with learning on, save, open again), removes it with
# dpkg -r and checks that nothing of it is left outside that user's data
# folder; then runs the package's autopkgtest (debian/tests) against the
# built .deb with the null runner, and removes the package again.  Needs
# root (or sudo), since it installs; mibr must not be installed before.
# Usage: scripts/package-test.sh   (MIBR_PACKAGE_KEEP=1 keeps the work folder)
set -euo pipefail
export LC_ALL=C

repo="$(cd "$(dirname "$0")/.." && pwd)"
fail() { echo "package-test: FAIL: $*" >&2; exit 1; }
step() { echo "package-test: $*"; }

# It installs and removes the package: as root, or through sudo.
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || fail "needs root (it installs and removes the package)"
  exec sudo MIBR_PACKAGE_KEEP="${MIBR_PACKAGE_KEEP:-}" bash "$0" "$@"
fi
if dpkg-query -W -f='${Status}' mibr 2>/dev/null | grep -q 'ok installed'; then
  fail "mibr is installed already; remove it first (dpkg -r mibr)"
fi

work="$(mktemp -d /tmp/mibr-package.XXXXXX)"
chmod 755 "$work"
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then dpkg_locked -r mibr >/dev/null 2>&1 || true; fi
  if [ "${MIBR_PACKAGE_KEEP:-}" = 1 ]; then echo "package-test: kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# dpkg, waiting while another dpkg or apt-get holds its lock.
dpkg_locked() {
  local try out
  for try in $(seq 1 120); do
    if out="$(dpkg "$@" 2>&1)"; then printf '%s\n' "$out"; return 0; fi
    if ! grep -q 'lock' <<<"$out"; then printf '%s\n' "$out" >&2; return 1; fi
    sleep 5
  done
  printf '%s\n' "$out" >&2
  return 1
}

# ---- build from a clean copy of the sources --------------------------------
step "copying the sources to $work/src"
mkdir "$work/src"
# (root may run git in a checkout of another user's)
git=(git -c safe.directory="$repo" -C "$repo")
if "${git[@]}" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # What is checked in and what is new, as it is now; nothing ignored.
  (cd "$repo" && "${git[@]}" ls-files -z -c -o --exclude-standard |
     while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
     tar --null -T - -cf -) | tar -xf - -C "$work/src"
else
  (cd "$repo" && tar --exclude=./.git --exclude='./build*' --exclude='./obj-*' -cf - .) | tar -xf - -C "$work/src"
fi

step "building the source and binary packages (dpkg-buildpackage -us -uc)"
jobs="$(nproc)"; [ "$jobs" -gt 6 ] && jobs=6
if ! (cd "$work/src" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc) \
     >"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log" >&2
  fail "dpkg-buildpackage failed (log above)"
fi
arch="$(dpkg --print-architecture)"
deb="$(ls "$work"/mibr_*_"$arch".deb)"
changes="$(ls "$work"/mibr_*_"$arch".changes)"

grep -q -- '--label-regex unit' "$work/build.log" || fail "dh_auto_test did not run the unit tests"

step "lintian"
status=0; tags="$(lintian --pedantic --fail-on error,warning,pedantic "$changes" 2>&1)" || status=$?
grep -v 'running with root privileges' <<<"$tags" || true
[ "$status" = 0 ] || fail "lintian reports errors, warnings or pedantic tags (above)"
ls "$work"/mibr_*.dsc >/dev/null || fail "no source package was built"

step "desktop entry and metainfo"
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/"*.desktop || fail "desktop-file-validate (above)"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/"*.metainfo.xml >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli validate (above)"; }

# ---- one version everywhere -------------------------------------------------
cmake_version="$(sed -n 's/^project(mibr VERSION \([^ )]*\).*/\1/p' "$repo/CMakeLists.txt")"
changelog_version="$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)"
deb_version="$(dpkg-deb -f "$deb" Version)"
[ -n "$cmake_version" ] || fail "no project VERSION in CMakeLists.txt"
[ "$changelog_version" = "$cmake_version" ] ||
  fail "debian/changelog has $changelog_version, CMakeLists.txt $cmake_version"
[ "$deb_version" = "$cmake_version" ] || fail "the package has version $deb_version, not $cmake_version"

# ---- install ------------------------------------------------------------------
# What exists outside the places dpkg, apt and man-db keep their own records.
snapshot() {
  { find /etc /opt /srv /usr /var -xdev \
      \( -path /var/lib/dpkg -o -path /var/log -o -path /var/cache/man -o -path /var/cache/apt \
         -o -path /var/lib/apt -o -path /var/cache/debconf -o -path /var/tmp -o -path /var/lib/man-db \) \
      -prune -o -print 2>/dev/null || true; } | sort
}
snapshot >"$work/before.txt"

step "installing $(basename "$deb")"
dpkg_locked -i "$deb" >"$work/install.log" || { cat "$work/install.log" >&2; fail "dpkg -i failed"; }
installed=1
dpkg-query -L mibr | sort >"$work/files.txt"
for f in /usr/bin/mibr /usr/bin/fontcut /usr/bin/mibr-mkfont /usr/bin/mibr-mkdict \
         /usr/share/mibr/font/elisa100.fnt /usr/share/mibr/dic/jisyo.idx /usr/share/mibr/dic/jisyo.dic; do
  [ -f "$f" ] || fail "$f is not installed"
done
for page in mibr fontcut mibr-mkfont mibr-mkdict; do
  man -w "$page" >/dev/null 2>&1 || [ -f "/usr/share/man/man1/$page.1.gz" ] || fail "no manual page $page(1)"
done
/usr/bin/mibr-mkdict --check /usr/share/mibr/dic/jisyo.idx /usr/share/mibr/dic/jisyo.dic >/dev/null ||
  fail "the installed dictionary does not pass mibr-mkdict --check"

# ---- an ordinary user with a fresh home -------------------------------------
# A user id nobody else on this machine has, so that every file it leaves
# can be found.
uid=$((40000 + $$ % 20000))
while getent passwd "$uid" >/dev/null || getent group "$uid" >/dev/null; do uid=$((uid + 1)); done
home="$work/home"; docs="$work/docs"
mkdir "$home" "$docs"
chown "$uid:$uid" "$home" "$docs"
# Under LANG=C a new document is Shift-JIS with CR LF, the dictionary's
# own bytes, which the checks below compare with.
as_user() {
  (cd "$docs" && setpriv --reuid="$uid" --regid="$uid" --clear-groups \
     env -i HOME="$home" PATH=/usr/bin:/bin LANG=C "$@")
}

[ "$(as_user /usr/bin/mibr --version)" = "mibr $cmake_version" ] || fail "mibr --version does not say mibr $cmake_version"
as_user /usr/bin/mibr --help | grep -q 'man mibr' || fail "mibr --help does not point to the manual"
as_user /usr/bin/mibr --help | grep -q -x '  d:  /usr/share/mibr (the default font and dictionary, read only)' ||
  fail "mibr --help does not name /usr/share/mibr as drive d:"

# A reading with two candidates or more in the default dictionary, the
# romaji that types it, and its first two candidates (Shift-JIS bytes).
kanji_line() { grep -a "^$reading /" "$1" | head -n 1; }
romaji=""
for pair in kanji:$'\x82\xa9\x82\xf1\x82\xb6' henkan:$'\x82\xd6\x82\xf1\x82\xa9\x82\xf1' \
            nihonn:$'\x82\xc9\x82\xd9\x82\xf1' kisha:$'\x82\xab\x82\xb5\x82\xe1'; do
  reading="${pair#*:}"
  line="$(kanji_line /usr/share/mibr/dic/jisyo.dic || true)"
  first="$(cut -d/ -f2 <<<"$line")"; second="$(cut -d/ -f3 <<<"$line")"
  if [ -n "$line" ] && [ -n "$second" ]; then romaji="${pair%%:*}"; break; fi
done
[ -n "$romaji" ] || fail "the default dictionary has no reading the test can type with two candidates"

user_dic="$home/.local/share/mibr/c/dic/jisyo.dic"
keys1="$work/keys1"; keys2="$work/keys2"
# Learning on, the second candidate chosen, saved, quit.
printf '%s\n' "F4 \"$romaji\" Space Space Enter F2 \"y\" F3" >"$keys1"
# Opened again: learning off, the first candidate is now the learned one.
printf '%s\n' "Ctrl+E Enter \"$romaji\" Space Enter F2 \"y\" F3" >"$keys2"
chmod 644 "$keys1" "$keys2"

step "first start as user $uid: typing, converting with learning on, saving"
status=0; as_user env MIBR_KEYS="$keys1" /usr/bin/mibr MEMO.TXT >"$work/run1.out" 2>&1 || status=$?
[ "$status" = 0 ] || { cat "$work/run1.out" >&2; fail "the first run ended with status $status"; }
[ "$(cat "$docs/MEMO.TXT")" = "$second" ] || fail "MEMO.TXT does not hold the second candidate of $romaji"
[ -f "$user_dic" ] && [ -f "${user_dic%.dic}.idx" ] || fail "the user's own dictionary was not made"
[[ "$(kanji_line "$user_dic")" == "$reading /$second/$first/"* ]] ||
  fail "learning did not move the chosen candidate to the front of the user's copy"
[ "$(kanji_line /usr/share/mibr/dic/jisyo.dic)" = "$line" ] || fail "the default dictionary changed"
dpkg --verify mibr || fail "files of the package changed (dpkg --verify above)"
cp "$user_dic" "$work/learned.dic"

step "second start: opening the document again, by a Linux path from the home folder"
status=0
as_user env MIBR_KEYS="$keys2" /bin/sh -c 'cd && exec /usr/bin/mibr ~/../docs/memo.txt' >"$work/run2.out" 2>&1 ||
  status=$?
[ "$status" = 0 ] || { cat "$work/run2.out" >&2; fail "the second run ended with status $status"; }
[ "$(cat "$docs/MEMO.TXT")" = "$second"$'\r\n'"$second" ] ||
  fail "the document opened again does not hold both conversions (the learned candidate first)"
cmp -s "$user_dic" "$work/learned.dic" || fail "the second start changed the user's dictionary"

step "a name that is no DOS name: edited under its short name, saved under its own"
keys3="$work/keys3"
printf '%s\n' 'F10 "list" F2 "y" F3' >"$keys3"
chmod 644 "$keys3"
status=0; as_user env MIBR_KEYS="$keys3" /usr/bin/mibr shopping-list.txt >"$work/run3.out" 2>&1 || status=$?
[ "$status" = 0 ] || { cat "$work/run3.out" >&2; fail "mibr shopping-list.txt ended with status $status"; }
[ "$(cat "$docs/shopping-list.txt")" = "list" ] || fail "shopping-list.txt does not hold what was typed"
[ "$(cd "$docs" && ls -A | sort | tr '\n' ' ')" = "MEMO.TXT shopping-list.txt " ] ||
  fail "the documents' folder holds more than MEMO.TXT and shopping-list.txt: $(ls -A "$docs")"

# Only the data folder in the home, nothing of the user's anywhere else.
stray="$(cd "$home" && find . -mindepth 1 | grep -v -x -e ./.local -e ./.local/share -e './.local/share/mibr' \
           -e './.local/share/mibr/.*' || true)"
[ -z "$stray" ] || fail "files in the home outside .local/share/mibr: $stray"
stray="$(find / -xdev -user "$uid" 2>/dev/null | grep -v -e "^$work/" || true)"
[ -z "$stray" ] || fail "files of the user outside its home and documents: $stray"

# ---- remove ---------------------------------------------------------------------
step "removing the package"
dpkg_locked -r mibr >"$work/remove.log" || { cat "$work/remove.log" >&2; fail "dpkg -r failed"; }
installed=0
state="$(dpkg-query -W -f='${db:Status-Status}' mibr 2>/dev/null || echo not-installed)"
[ "$state" = not-installed ] || fail "mibr is $state after dpkg -r"
while IFS= read -r f; do
  [ -d "$f" ] && continue
  [ ! -e "$f" ] && [ ! -L "$f" ] || fail "$f is left after dpkg -r"
done <"$work/files.txt"
[ ! -e /usr/share/mibr ] || fail "/usr/share/mibr is left after dpkg -r"
snapshot >"$work/after.txt"
left="$(comm -13 "$work/before.txt" "$work/after.txt")"
[ -z "$left" ] || fail "left after dpkg -r: $left"
[ -f "$user_dic" ] || fail "the user's data folder went with the package"

# ---- the autopkgtest -------------------------------------------------------------
step "autopkgtest against $(basename "$deb") (null runner)"
installed=1
status=0
autopkgtest --output-dir "$work/autopkgtest" "$deb" "$work/src/" -- null >"$work/autopkgtest.log" 2>&1 ||
  status=$?
if [ "$status" != 0 ]; then
  tail -n 40 "$work/autopkgtest.log" >&2
  fail "autopkgtest failed with status $status (log above)"
fi
grep -E '^(command|new-user-session)[0-9]* ' "$work/autopkgtest/summary" || true
dpkg_locked -r mibr >"$work/remove.log" || { cat "$work/remove.log" >&2; fail "dpkg -r after autopkgtest failed"; }
installed=0

step "passed: built with its unit tests, lintian clean, installed, run by a new user, removed, autopkgtest passed"
