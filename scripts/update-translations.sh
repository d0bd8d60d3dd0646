#!/usr/bin/env bash
# Brings the translation catalogues in i18n/ up to date with the texts of every part in src/
# (lupdate): new texts appear unfinished, for a translator to fill in with Qt Linguist or by hand.
# The English catalogue holds only the texts with plural forms.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
lupdate=/usr/lib/qt6/bin/lupdate
"$lupdate" -no-obsolete -locations none src -ts i18n/eqmap_ja.ts
"$lupdate" -no-obsolete -locations none -pluralonly src -ts i18n/eqmap_en.ts
