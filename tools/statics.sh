#!/usr/bin/env bash
# Lists the process-wide mutable statics of the game and engine sources (tests, benchmarks and fuzzers left out)
# and counts them: class statics in headers, then function and file statics in .cpp files. Constants
# (constexpr, const) and static functions are not state and are not listed. Run from anywhere:
#   tools/statics.sh [--count]
set -euo pipefail
cd "$(dirname "$0")/.."
skip='^\./(tests|bench|fuzz|build|tools)/'
class_statics() {
  grep -rnE '^\s*static inline ' --include=*.h . | grep -vE "$skip" |
    grep -vE 'static inline (constexpr|const )' | grep -vE 'static inline [^=;]*\) *(const)? *\{'
}
function_statics() {
  # Statics and thread_locals inside functions, and non-const variables at file scope.
  { grep -rnE '^\s+(static |thread_local )' --include=*.cpp . |
      grep -vE 'static (constexpr|const )|static_assert|static_cast' | grep -vE '\) *(const *)?\{'
    grep -rnE '^(static )?(std::|bool |int |float |double |uint|unsigned |[A-Z][A-Za-z:<>]+ )[^(]*(=.*|\{.*\})?;$' --include=*.cpp . |
      grep -vE 'const|^\S+:(using|return|namespace|typedef)'; } | grep -vE "$skip"
}
if [[ ${1:-} == --count ]]; then
  c=$(class_statics | wc -l); f=$(function_statics | wc -l)
  echo "class statics: $c in $(class_statics | cut -d: -f1 | sort -u | wc -l) headers; function/file statics: $f; total $((c + f))"
else
  echo "## class statics"; class_statics
  echo "## function and file statics"; function_statics
fi
