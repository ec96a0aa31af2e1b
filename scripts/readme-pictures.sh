#!/usr/bin/env bash
# Makes the README's pictures of the main window: the sample invoice
# (docs/sample-invoice.xml, written by tools/make-sample-invoice.py) loaded,
# one picture per tab page, grabbed offscreen into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 tools/make-sample-invoice.py docs/sample-invoice.xml
bash scripts/setup.sh
QT_QPA_PLATFORM=offscreen LANG=nl_NL.UTF-8 \
KESTRILA_GRAB_DIR="$PWD/docs" KESTRILA_GRAB_FILE="$PWD/docs/sample-invoice.xml" \
  build/tests/app/mainwindow_test grabPages
ls -l docs/hoofdscherm-page*.png
