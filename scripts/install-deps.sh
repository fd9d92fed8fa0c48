#!/usr/bin/env bash
# Installs the Debian packages Orvanel needs, and only those that are missing.
#
#   scripts/install-deps.sh [run|check|test|bench|web|windows|bare]...
#
# "run" is what building and starting the program needs (libpng for its
# screenshots and assimp for its model files among it); "check" adds what
# the unit and OpenGL suites need (make check): the virtual X server,
# GoogleTest, the X libraries the test support is built with, glslang's
# validator and assimp's sample models; "test" adds to "check"
# GoogleTest's mocks, clang with libFuzzer, apitrace for the call-budget
# check and valgrind, git and unzip for the release archives' test, and
# everything of "web" and "windows"; "bench" adds Google Benchmark and "web";
# "web" is CMake and emscripten, the system's Chromium (the page's tests
# drive it), Python for the file packager and the tests' server, the CA
# certificates npm's registry is reached with, and npm when no npm is there;
# "windows" is MinGW-w64 with its POSIX threads, its zlib, Wine to run the
# .exe files (make windows; make test runs them too), xz to unpack the
# libraries' source tarballs and libgtest-dev, whose version of GoogleTest
# the Windows unit suites are built with, and git, whose commit dates the
# release archives (make dist). "bare" is mmdebstrap, which makes
# the minimal Debian root of scripts/test-bare-debian.sh. With no argument,
# everything but "bare" is installed. apt-get update runs only when
# something has to be installed.
set -euo pipefail

run_pkgs=(make g++ cmake pkg-config
          libglfw3-dev libglew-dev libgl-dev libopengl-dev libglx-dev
          libgl1-mesa-dri libglx-mesa0 libimgui-dev libpng-dev)
check_pkgs=(xvfb xauth libgtest-dev libx11-dev libxtst-dev glslang-tools)
test_pkgs=(libgmock-dev clang libclang-rt-dev apitrace apitrace-tracers valgrind git unzip)
bench_pkgs=(libbenchmark-dev)
web_pkgs=(cmake emscripten chromium python3 ca-certificates)
windows_pkgs=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
              binutils-mingw-w64-x86-64 libz-mingw-w64-dev wine64 wine xz-utils ca-certificates
              libgtest-dev git)
bare_pkgs=(mmdebstrap)
# {fmt}'s headers: every build writes its numbers with them.
run_pkgs+=(libfmt-dev); web_pkgs+=(libfmt-dev); windows_pkgs+=(libfmt-dev)
# stb_easy_font's header: every build draws a comparison's labels with it.
run_pkgs+=(libstb-dev); web_pkgs+=(libstb-dev); windows_pkgs+=(libstb-dev)
# assimp reads the model files (the Linux build's model/ library); its
# package of sample models is what the loader's tests read.
run_pkgs+=(libassimp-dev); check_pkgs+=(assimp-testmodels)
# The Windows build makes its own assimp from the source package of the
# Linux one, with minizip likewise; both versions are read from the -dev
# packages, and utf8cpp comes in as headers alone.
windows_pkgs+=(libassimp-dev libminizip-dev libutfcpp-dev)
# npm comes with the image's node on some machines; Debian's is a package of its own.
command -v npm >/dev/null 2>&1 || web_pkgs+=(npm)

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(run test bench web windows)

wanted=()
for g in "${groups[@]}"; do
    case "$g" in
        run)   wanted+=("${run_pkgs[@]}") ;;
        check) wanted+=("${run_pkgs[@]}" "${check_pkgs[@]}") ;;
        test)  wanted+=("${run_pkgs[@]}" "${check_pkgs[@]}" "${test_pkgs[@]}" "${web_pkgs[@]}"
                       "${windows_pkgs[@]}") ;;
        bench) wanted+=("${run_pkgs[@]}" "${bench_pkgs[@]}" "${web_pkgs[@]}") ;;
        web)   wanted+=("${web_pkgs[@]}") ;;
        windows) wanted+=("${windows_pkgs[@]}") ;;
        bare)  wanted+=("${bare_pkgs[@]}") ;;
        *) echo "install-deps.sh: unknown group '$g' (use run, check, test, bench, web, windows or bare)" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${wanted[@]}"; do
    case " ${missing[*]-} " in *" $p "*) continue ;; esac
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done

[ ${#missing[@]} -gt 0 ] || exit 0

install_line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo=(sudo -n)
else
    echo "Orvanel needs these Debian packages: ${missing[*]}" >&2
    echo "Install them with:  sudo $install_line" >&2
    exit 1
fi

echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -q || ! "${sudo[@]}" $install_line -q; then
    echo "Could not install the packages. Install them with:  ${sudo[*]:+sudo }$install_line" >&2
    exit 1
fi
