#!/usr/bin/env bash
# The layer check on a copy of the host's tree: it passes the tree as it stands, and fails,
# naming the include or link, on an upward include, a folder in no layer, two folders of
# one layer that include each other, and an upward link.
set -euo pipefail
source_root="$(cd "$(dirname "$0")/../.." && pwd)"
check="$source_root/scripts/check_layers"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fresh_copy() {
  rm -rf "$work/root"
  mkdir -p "$work/root/scripts/layers"
  cp -r "$source_root/host" "$work/root/host"
  cp "$source_root/scripts/layers/host.txt" "$work/root/scripts/layers/host.txt"
}

# expect NAME STATUS LINE: the check on the copy ends with STATUS and prints LINE.
expect() {
  local name="$1" status="$2" line="$3" out got=0
  out="$("$check" --root "$work/root" host 2>&1)" || got=$?
  if [ "$got" -ne "$status" ]; then
    echo "FAIL $name: exit $got, expected $status"; echo "$out"; failures=$((failures + 1)); return
  fi
  if [ -n "$line" ] && ! grep -qxF -- "$line" <<<"$out"; then
    echo "FAIL $name: no line '$line' in:"; echo "$out"; failures=$((failures + 1)); return
  fi
  echo "ok $name"
}

fresh_copy
expect "the tree as it stands" 0 ""

fresh_copy
printf '#include "host/app/host.h"\n' >>"$work/root/host/model/text.h"
line=$(wc -l <"$work/root/host/model/text.h")
expect "an upward include" 1 "host/model/text.h:$line: includes host/app/host.h (layer app above layer model)"

fresh_copy
printf '#include "../services/service_util.h"\n' >>"$work/root/host/parts/frame_script.h"
line=$(wc -l <"$work/root/host/parts/frame_script.h")
expect "an upward include relative to its file" 1 \
  "host/parts/frame_script.h:$line: includes ../services/service_util.h (layer services above layer parts)"

fresh_copy
mkdir "$work/root/host/extra"
printf '// A file in a folder of no layer.\n' >"$work/root/host/extra/stray.cpp"
expect "a folder in no layer" 1 "host/extra/stray.cpp: folder host/extra is in no layer of scripts/layers/host.txt"

fresh_copy
sed -i 's/^model: model$/model: model parts/; /^parts: parts$/d' "$work/root/scripts/layers/host.txt"
printf '#include "host/parts/frame_script.h"\n' >>"$work/root/host/model/text.h"
expect "a cycle within one layer" 1 "host/: folders of layer model include each other: model -> parts -> model"

fresh_copy
printf 'target_link_libraries(tw_host_model PUBLIC tw_host_services)\n' >>"$work/root/host/CMakeLists.txt"
line=$(wc -l <"$work/root/host/CMakeLists.txt")
expect "an upward link" 1 "host/CMakeLists.txt:$line: tw_host_model links tw_host_services (layer services above layer model)"

[ "$failures" -eq 0 ]
