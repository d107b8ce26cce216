#!/usr/bin/env bash
# Builds the release archives of the web page: the source archive
# mibr-VERSION.tar.gz (git archive of HEAD) and, built from exactly that
# archive, mibr-page-VERSION.tar.gz, the page folder to serve, with its
# Licences page, the GPL's text and a copy of the source archive it names.
# Both are written to OUT (default build-release/), with SHA256SUMS.  The
# archives' times are the commit's, so the same commit gives the same bytes.
#   scripts/release.sh [OUT]
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$repo/build-release}")"
git=(git -c safe.directory="$repo" -C "$repo")
version="$(sed -n 's/^project(mibr VERSION \([^ )]*\).*/\1/p' "$repo/CMakeLists.txt")"
[ -n "$version" ] || { echo "release: no project VERSION in CMakeLists.txt" >&2; exit 1; }
commit="$("${git[@]}" rev-parse HEAD)"
when="$("${git[@]}" log -1 --format=%ct HEAD)"
if [ -n "$("${git[@]}" status --porcelain --untracked-files=no)" ]; then
  echo "release: the work tree has changes that are not committed; the archives are of HEAD ($commit)" >&2
fi

work="$(mktemp -d /tmp/mibr-release.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

source_tar="mibr-$version.tar.gz"
echo "release: $source_tar from $commit" >&2
"${git[@]}" archive --format=tar --prefix="mibr-$version/" HEAD | gzip -n -9 >"$work/$source_tar"

# The page, built from the source archive alone.
tar -xzf "$work/$source_tar" -C "$work"
echo "release: building the page from $source_tar" >&2
site="$(MIBR_WEB_BUILD_DIR="$work/build-web" "$work/mibr-$version/web.sh" --build)"
for f in licences.html LICENSE.txt sw.js index.html mibr.wasm data/jisyo.dic data/elisa100.fnt; do
  [ -f "$site/$f" ] || { echo "release: the page has no $f" >&2; exit 1; }
done
page="$work/mibr-page-$version"
cp -a "$site" "$page"
cp "$work/$source_tar" "$page/"

page_tar="mibr-page-$version.tar.gz"
tar --sort=name --mtime="@$when" --owner=0 --group=0 --numeric-owner --mode='u+rwX,go+rX,go-w' \
  -C "$work" -cf - "mibr-page-$version" | gzip -n -9 >"$work/$page_tar"

mkdir -p "$out"
cp "$work/$source_tar" "$work/$page_tar" "$out/"
(cd "$out" && sha256sum "$source_tar" "$page_tar" >SHA256SUMS)
echo "release: wrote $out/$page_tar and $out/$source_tar beside it (SHA256SUMS)" >&2
