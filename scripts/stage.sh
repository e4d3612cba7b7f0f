# Sourced by the CI and test scripts: `stage <name>` ends the stage before it, printing its time,
# and starts the next; `stage` alone ends the last one.
stage() {
  local now=$SECONDS
  if [ -n "${stage_name:-}" ]; then
    printf 'stage %-12s %5d s\n' "$stage_name" $((now - stage_start))
  fi
  stage_name=${1:-}
  stage_start=$now
}

# The compiler cache, when installed: keyed on paths below the checkout, so that another clone on
# the same machine hits the objects of an earlier one. The programs build the same without it.
# Sets cache_args to the CMake options that use it.
use_compiler_cache() {
  cache_args=()
  if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
    export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
    export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
    # The test programs' precompiled headers are cached only with these.
    export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
    cache_args=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
}
