#!/usr/bin/env bash
# Builds the C libraries the browser build links (libsodium, aubio, giflib, SQLite) with emcc,
# from Debian's own source packages, into a cache folder outside the repository:
#   ${QB_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/quillbop-web}/prefix/{include,lib}
# Idempotent: a library whose archive is already in the prefix is skipped. The sources come
# through a private apt source list (deb-src), so the system's apt configuration is untouched.
set -euo pipefail

ROOT="${QB_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/quillbop-web}"
PREFIX="$ROOT/prefix"
SRC="$ROOT/src"
APT="$ROOT/apt"
JOBS="${JOBS:-$(nproc)}"
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$SRC" "$APT/lists/partial" "$APT/sources"

have() { [ -f "$PREFIX/lib/$1" ]; }
if have libsodium.a && have libaubio.a && have libgif.a && have libsqlite3.a; then
  exit 0
fi

command -v emcc >/dev/null || { echo "build-web-deps: emcc not found (install emscripten)" >&2; exit 1; }

apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$APT/sources"
          -o "Dir::State::Lists=$APT/lists" -o Debug::NoLocking=1)
if [ ! -f "$APT/sources/debian-src.sources" ]; then
  cat > "$APT/sources/debian-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
fi

# Fetches the upstream tarball of a Debian source package and unpacks it once.
fetch() {
  local pkg="$1" dir="$2"
  if [ -d "$SRC/$dir" ]; then return; fi
  if ! ls "$SRC/${pkg}_"*.orig.tar.* >/dev/null 2>&1; then
    [ -n "$(ls -A "$APT/lists" 2>/dev/null | grep -v partial)" ] || apt-get "${apt_opts[@]}" update -q
    # Only the upstream tarball is needed; a missing Debian patch file is not an error here.
    (cd "$SRC" && apt-get "${apt_opts[@]}" source --download-only "$pkg" >/dev/null 2>&1) || true
  fi
  local tarball
  tarball="$(ls "$SRC/${pkg}_"*.orig.tar.* | grep -v -- '-www' | grep -v '\.asc$' | head -1)"
  [ -n "$tarball" ] || { echo "build-web-deps: no source for $pkg" >&2; exit 1; }
  (cd "$SRC" && tar xf "$tarball")
  [ -d "$SRC/$dir" ] || { echo "build-web-deps: $tarball did not unpack to $dir" >&2; exit 1; }
}

# Compiles every listed C file with emcc and archives them.
compile_archive() {
  local name="$1" objdir="$2"; shift 2
  local flags=() files=() seen_sep=0 a
  for a in "$@"; do
    if [ "$a" = "--" ]; then seen_sep=1; continue; fi
    if [ $seen_sep -eq 0 ]; then flags+=("$a"); else files+=("$a"); fi
  done
  rm -rf "$objdir" && mkdir -p "$objdir"
  printf '%s\n' "${files[@]}" | xargs -P "$JOBS" -I{} sh -c \
    'emcc -O2 -w '"${flags[*]}"' -c "$1" -o "$2/$(echo "$1" | tr / _).o"' _ {} "$objdir"
  emar rcs "$PREFIX/lib/$name" "$objdir"/*.o
}

if ! have libsodium.a; then
  fetch libsodium libsodium-1.0.18
  n="$SRC/libsodium-1.0.18/src/libsodium"
  # The release tarball's configure is not in Debian's upstream snapshot; the library builds
  # as plain portable C (no assembly, no threads) once its version header is filled in.
  sed -e 's/@VERSION@/1.0.18/' -e 's/@SODIUM_LIBRARY_VERSION_MAJOR@/10/' \
      -e 's/@SODIUM_LIBRARY_VERSION_MINOR@/3/' -e 's/@SODIUM_LIBRARY_MINIMAL_DEF@//' \
      "$n/include/sodium/version.h.in" > "$n/include/sodium/version.h"
  mapfile -t files < <(find "$n" -name '*.c' | sort)
  compile_archive libsodium.a "$ROOT/obj-sodium" -I"$n/include" -I"$n/include/sodium" \
    -DCONFIGURED=1 -DNATIVE_LITTLE_ENDIAN=1 -DSODIUM_STATIC=1 -DHAVE_INLINE_ASM=0 -- "${files[@]}"
  rm -rf "$PREFIX/include/sodium" && cp -r "$n/include/sodium" "$n/include/sodium.h" "$PREFIX/include/"
fi

if ! have libaubio.a; then
  fetch aubio aubio-0.4.9
  a="$SRC/aubio-0.4.9/src"
  # The analysis core only: no file or device I/O, its own FFT.
  mapfile -t files < <(find "$a" -name '*.c' ! -path '*/io/*' | sort)
  compile_archive libaubio.a "$ROOT/obj-aubio" -I"$a" -DHAVE_STDLIB_H -DHAVE_STDIO_H \
    -DHAVE_MATH_H -DHAVE_STRING_H -DHAVE_LIMITS_H -DHAVE_STDARG_H -DHAVE_ERRNO_H \
    -DHAVE_C99_VARARGS_MACROS -- "${files[@]}"
  rm -rf "$PREFIX/include/aubio" && mkdir -p "$PREFIX/include/aubio"
  (cd "$a" && find . -name '*.h' ! -name 'aubio_priv.h' -exec cp --parents {} "$PREFIX/include/aubio/" \;)
fi

if ! have libgif.a; then
  fetch giflib giflib-5.2.1
  g="$SRC/giflib-5.2.1"
  compile_archive libgif.a "$ROOT/obj-gif" -I"$g" -- \
    "$g/dgif_lib.c" "$g/egif_lib.c" "$g/gifalloc.c" "$g/gif_err.c" "$g/gif_font.c" \
    "$g/gif_hash.c" "$g/openbsd-reallocarray.c" "$g/quantize.c"
  cp "$g/gif_lib.h" "$PREFIX/include/"
fi

if ! have libsqlite3.a; then
  fetch sqlite3 sqlite3-3.40.1
  s="$SRC/sqlite3-3.40.1"
  # The single-file form is generated from the source tree with the host compiler and tclsh.
  if [ ! -f "$s/build-host/sqlite3.c" ]; then
    mkdir -p "$s/build-host"
    (cd "$s/build-host" && ../configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  fi
  compile_archive libsqlite3.a "$ROOT/obj-sqlite" -I"$s/build-host" -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL -- "$s/build-host/sqlite3.c"
  cp "$s/build-host/sqlite3.h" "$PREFIX/include/"
fi

echo "build-web-deps: libraries in $PREFIX"
