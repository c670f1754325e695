#!/usr/bin/env bash
# Installs everything the build, the programs and the tests need. Safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev libqt6opengl6-dev      # Qt Widgets; Qt Charts will not configure without the OpenGL module
  qt6-charts-dev qt6-serialport-dev
  qt6-multimedia-dev                  # the camera of the photo dialog (goods and member pictures)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good   # Qt Multimedia finds and reads a camera through these
  libgl-dev
  libsqlite3-dev
  libpq-dev                           # the client library of the PostgreSQL engine, for a shop's books on a server
  postgresql postgresql-contrib       # the server the tests of that engine start a throwaway cluster of (initdb,
                                      # pg_ctl); contrib holds citext, the case-insensitive text of key columns
  libxlsxwriter-dev                   # writes .xlsx exports
  liborcus-dev libixion-dev libboost-dev   # reads .xlsx imports (orcus needs ixion and boost named)
  libfreexl-dev                       # reads old .xls imports
  libzint-dev                         # barcodes on labels and documents
  libcurl4-openssl-dev                # HTTP, SMTP and FTP peers
  libsodium-dev                       # password hashes and sealed secrets
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth                          # windows under a virtual display for screenshots
  fonts-wqy-microhei                  # without a CJK font every Chinese character is a box
  poppler-utils                       # pdftotext/pdftoppm check printed documents in tests
  oxygen-icon-theme                   # the pictures of the main window's and document windows' buttons (PNG, no SVG plugin needed)
  qt6-translations-l10n               # Qt's own dialogs (file, print, the edit menu of text boxes) in Chinese
  python3-xlwt                        # test only: writes the .xls fixtures of the import tests (FreeXL reads
                                      # them back, Chinese included; a whole number written 12.0 reads as 12)
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
