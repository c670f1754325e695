#!/usr/bin/env bash
# Fills a home folder: the shipped report templates, import templates, skins and help pages with their style sheet, and a new
# database data/jxc.mdb and account-set registry data/codeinfo.dll when there are none.
# Files already there are kept.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
home="$1"
mkdir -p "$home"
for folder in report skinfiles 模板文件; do
  if [ -d "$top/resources/$folder" ]; then
    mkdir -p "$home/$folder"
    cp -rn "$top/resources/$folder/." "$home/$folder/" 2>/dev/null || true
  fi
done
for page in readme.htm readme2.htm readme3.htm readme.css; do
  [ -f "$top/resources/$page" ] && cp -n "$top/resources/$page" "$home/" 2>/dev/null || true
done
"$top/build/bin/storlane-initdb" "$home"
