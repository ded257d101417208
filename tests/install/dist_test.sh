#!/usr/bin/env bash
# What other systems build from dist/, checked by their own tools: the RPM build file by
# rpmlint, the Flatpak manifest by flatpak-builder; the metainfo (appstreamcli, pedantic), the desktop entry
# and the manual page, all named by one app ID in lower case, the icon too.
#   dist_test.sh SOURCE_DIR BUILD_DIR VERSION
set -u
src=$1 build=$2 version=$3
source "$(dirname "$0")/../support/script.sh"
require rpmlint rpmlint flatpak-builder flatpak-builder appstreamcli appstream \
  desktop-file-validate desktop-file-utils man man-db
temp_dir tmp
app=io.github.zemmat.zemmat

out=$(rpmlint -c "$src/dist/rpmlint.toml" "$src/dist/zemmat.spec" 2>&1)
grep -q ' 0 errors, 0 warnings' <<<"$out" || fail "rpmlint: $out"
rpm_version=$(sed -n 's/^Version: *//p' "$src/dist/zemmat.spec")
[ "$rpm_version" = "$version" ] || fail "the RPM build file's version is $rpm_version, not $version"
grep -q '^desktop-file-validate .*/applications/'"$app"'\.desktop$' "$src/dist/zemmat.spec" &&
  grep -q '^appstreamcli validate .*/'"$app"'\.metainfo\.xml$' "$src/dist/zemmat.spec" ||
  fail "the RPM build file's %check does not validate the desktop entry and the metainfo"

manifest=$src/dist/$app.yml
# flatpak-builder makes its state folder where it runs.
out=$(cd "$tmp" && flatpak-builder --show-manifest "$manifest" 2>&1) || fail "flatpak-builder: $out"
grep -q "\"id\" : \"$app\"" <<<"$out" || fail "the Flatpak manifest's app ID: $out"
grep -q '"runtime" : "org.freedesktop.Platform"' <<<"$out" || fail "the Flatpak's runtime: $out"

# Pedantic: not even a note.
metainfo=$build/dist/$app.metainfo.xml
out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli: $out"
grep -E '^[EWIP]: ' <<<"$out" && fail "appstreamcli has remarks: $out"
for pattern in "<id>$app</id>" "<icon type=\"stock\">$app</icon>" \
  "<launchable type=\"desktop-id\">$app.desktop</launchable>" '<url type="homepage">https://' \
  '<screenshot type="default">' "<release version=\"$version\""; do
  grep -qF -- "$pattern" "$metainfo" || fail "the metainfo has no $pattern"
done

desktop=$tmp/$app.desktop
sed 's/@ZEMMAT_EXEC@/zemmat/' "$src/dist/$app.desktop.in" >"$desktop"
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx "Icon=$app" "$desktop" || fail "the desktop entry's icon: $(grep ^Icon= "$desktop")"

page=$build/dist/zemmat.6
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns: $warnings"
# Each option a paragraph of its own: its name first at the tag's indent (a short one has its
# text on the same line); one run into the paragraph before starts deeper in.
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
for tag in '--continue' '--fullscreen' '--mute' '--level beginner|original|strong' '--lang lang' \
  '--palette original|clear' '--stats' '--reset-stats' '--review' '--help' '--version'; do
  grep -qE -- "^ {7}${tag//|/\\|}( |\$)" <<<"$text" ||
    fail "the manual page has no paragraph for $tag"
done

[ "$failures" = 0 ] && echo "rpmlint, flatpak-builder, appstreamcli --pedantic," \
  "desktop-file-validate and man have nothing to say"
exit "$failures"
