#!/usr/bin/env bash
# Checks that every tracked C++ source and header is formatted as .clang-format says (clang-format 14: another
# version formats some constructs differently). Prints each file that is not and exits non-zero; fix them with
#   git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format-14}
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 -n 40 -P "${JOBS:-$(nproc)}" "$CLANG_FORMAT" --dry-run -Werror; then
  echo "check-format: the files above are not formatted; run: git ls-files '*.cpp' '*.h' | xargs $CLANG_FORMAT -i" >&2
  exit 1
fi
