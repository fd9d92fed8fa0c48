#!/usr/bin/env bash
# Builds the libraries of the Windows program, statically, with MinGW-w64:
# GLFW, GLEW, Dear ImGui, libpng, assimp (with the minizip it needs) and
# GoogleTest for the unit suites that run under Wine, each from the upstream
# tarball (.orig.tar.*) of the Debian source package of the version the
# Linux build uses, so that both programs run the same library code. zlib is
# Debian's libz-mingw-w64-dev, utf8cpp Debian's header-only libutfcpp-dev.
#
#   scripts/build-windows-deps.sh BUILD_DIR
#
# Everything goes inside BUILD_DIR/deps: the fetched tarballs, the builds and
# the install prefix (BUILD_DIR/deps/prefix). The prefix is made once and
# reused until one of the versions changes. The tarballs come through apt
# itself, with a source list of its own made from the machine's binary one:
# the system's own lists and caches are left as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=$(realpath -m "${1:?usage: build-windows-deps.sh BUILD_DIR}")
deps=$build_dir/deps
prefix=$deps/prefix
jobs=$(nproc 2>/dev/null || echo 2)
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake

# The Debian source package of each library, found from the Linux build's
# -dev package, and its upstream version (no epoch, no Debian revision).
libraries=(glfw3:libglfw3-dev glew:libglew-dev imgui:libimgui-dev libpng1.6:libpng-dev
           googletest:libgtest-dev minizip:libminizip-dev assimp:libassimp-dev)
declare -A source_version upstream_version
wanted=""
for entry in "${libraries[@]}"; do
    name=${entry%%:*}
    dev=${entry#*:}
    version=$(dpkg-query -W -f='${source:Version}' "$dev" 2>/dev/null) || {
        echo "build-windows-deps.sh: $dev is not installed (scripts/install-deps.sh run)" >&2
        exit 1
    }
    source_version[$name]=$version
    upstream=${version#*:}
    upstream_version[$name]=${upstream%-*}
    wanted+="$name ${upstream_version[$name]}"$'\n'
done

# $(cat) drops the last line feed, which the list ends in.
if [ -f "$prefix/versions" ] && [ "$(cat "$prefix/versions")" = "${wanted%$'\n'}" ]; then
    exit 0  # built before, of the same versions
fi
echo "Building the Windows libraries into $prefix"
rm -rf "$prefix" "$deps/build"
mkdir -p "$deps/tarballs" "$deps/build" "$prefix"

# apt with a source list of its own: the machine's deb entries as deb-src.
apt_dir=$deps/apt
fetch_sources() {
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    local found=0
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        sed 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
        found=1
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list.d/system.list"
        found=1
    fi
    [ "$found" = 1 ] || { echo "build-windows-deps.sh: no apt sources on this machine" >&2; exit 1; }
    apt_options=(-o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" -o "Dir::Etc::SourceList=/dev/null"
                 -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -q)
    apt-get "${apt_options[@]}" update >"$apt_dir/update.log" 2>&1 || {
        cat "$apt_dir/update.log" >&2
        echo "build-windows-deps.sh: apt could not read the source lists" >&2
        exit 1
    }
}

# The upstream tarball of one source package, at the exact version when the
# archive still has it, else at any Debian revision of the same upstream version.
fetch_orig() {
    local name=$1 uris uri file
    for request in "$name=${source_version[$name]}" "$name"; do
        uris=$(apt-get "${apt_options[@]}" source --print-uris "$request" 2>/dev/null || true)
        # Lines of 'URI' FILE SIZE HASH; the URI has its "+" escaped, the file name not.
        uri=$(printf '%s\n' "$uris" | awk -v orig="${name}_${upstream_version[$name]}.orig.tar." \
              'index($2, orig) == 1 { gsub("\047", "", $1); print $1; exit }')
        file=$(printf '%s\n' "$uris" | awk -v orig="${name}_${upstream_version[$name]}.orig.tar." \
              'index($2, orig) == 1 { print $2; exit }')
        [ -n "$uri" ] && break
    done
    if [ -z "$uri" ]; then
        echo "build-windows-deps.sh: no upstream tarball of $name ${upstream_version[$name]}" >&2
        exit 1
    fi
    file=$deps/tarballs/$file
    if ! /usr/lib/apt/apt-helper download-file "$uri" "$file.part" >"$apt_dir/download.log" 2>&1; then
        cat "$apt_dir/download.log" >&2
        echo "build-windows-deps.sh: could not download $uri" >&2
        exit 1
    fi
    mv "$file.part" "$file"
    mkdir -p "$deps/build/$name"
    tar -xf "$file" -C "$deps/build/$name" --strip-components=1
}

apt_options=()
need_fetch=0
for entry in "${libraries[@]}"; do
    name=${entry%%:*}
    ls "$deps/tarballs/"*"_${upstream_version[$name]}.orig.tar."* >/dev/null 2>&1 || need_fetch=1
done
if [ "$need_fetch" = 1 ]; then
    fetch_sources
fi
for entry in "${libraries[@]}"; do
    name=${entry%%:*}
    tarball=$(ls "$deps/tarballs/"*"_${upstream_version[$name]}.orig.tar."* 2>/dev/null | head -n 1 || true)
    if [ -n "$tarball" ]; then
        mkdir -p "$deps/build/$name"
        tar -xf "$tarball" -C "$deps/build/$name" --strip-components=1
    else
        fetch_orig "$name"
    fi
done

cmake_static() {  # SOURCE BINARY [OPTIONS...]
    local src=$1 bin=$2
    shift 2
    cmake -S "$src" -B "$bin" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DORVANEL_WINDOWS_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
        >"$bin.log" 2>&1 &&
        cmake --build "$bin" -j"$jobs" >>"$bin.log" 2>&1 &&
        cmake --install "$bin" >>"$bin.log" 2>&1 || {
        tail -n 40 "$bin.log" >&2
        echo "build-windows-deps.sh: building $(basename "$bin") failed (log: $bin.log)" >&2
        exit 1
    }
}

b=$deps/build
cmake_static "$b/glfw3" "$b/glfw3-build" -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF \
    -DGLFW_BUILD_DOCS=OFF
cmake_static "$b/glew/build/cmake" "$b/glew-build" -DBUILD_UTILS=OFF
cmake_static "$b/googletest" "$b/googletest-build" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
cmake_static "$b/libpng1.6" "$b/libpng-build" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
    -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include

# Dear ImGui has no build of its own: the core and the two backends the
# panel uses, as one library laid out as Debian's libimgui-dev lays it out.
mkdir -p "$b/imgui-build"
cat >"$b/imgui-build/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.20)
project(imgui CXX)
find_package(glfw3 REQUIRED)
set(src "$b/imgui")
# Each path in quotes: the build folder may have a space in its name.
add_library(imgui STATIC "\${src}/imgui.cpp" "\${src}/imgui_draw.cpp" "\${src}/imgui_tables.cpp"
            "\${src}/imgui_widgets.cpp" "\${src}/imgui_demo.cpp"
            "\${src}/backends/imgui_impl_glfw.cpp" "\${src}/backends/imgui_impl_opengl3.cpp")
target_include_directories(imgui PRIVATE "\${src}")
target_link_libraries(imgui PRIVATE glfw)
install(TARGETS imgui ARCHIVE DESTINATION lib)
install(FILES "\${src}/imgui.h" "\${src}/imconfig.h" "\${src}/imgui_internal.h" "\${src}/imstb_rectpack.h"
        "\${src}/imstb_textedit.h" "\${src}/imstb_truetype.h" DESTINATION include/imgui)
install(FILES "\${src}/backends/imgui_impl_glfw.h" "\${src}/backends/imgui_impl_opengl3.h"
        "\${src}/backends/imgui_impl_opengl3_loader.h" DESTINATION include/imgui/backends)
EOF
cmake_static "$b/imgui-build" "$b/imgui-build/out"
mkdir -p "$prefix/lib/pkgconfig"
# pkg-config splits Cflags and Libs at spaces that no backslash escapes.
cat >"$prefix/lib/pkgconfig/imgui.pc" <<EOF
prefix=${prefix// /\\ }
Name: imgui
Description: Dear ImGui with its GLFW and OpenGL 3 backends, static, for Windows
Version: ${upstream_version[imgui]%%+*}
Libs: -L\${prefix}/lib -limgui
Cflags: -I\${prefix}/include/imgui
EOF

# minizip, which assimp's zip reader needs (Debian's repack of assimp drops
# the copy in its contrib/), has no build in its tarball either: the reading
# half, laid out as libminizip-dev lays it out, with a .pc file for assimp's
# pkg-config look-up.
mkdir -p "$b/minizip-build"
cat >"$b/minizip-build/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.20)
project(minizip C)
set(src "$b/minizip")
add_library(minizip STATIC "\${src}/ioapi.c" "\${src}/unzip.c")
install(TARGETS minizip ARCHIVE DESTINATION lib)
install(FILES "\${src}/ioapi.h" "\${src}/unzip.h" "\${src}/crypt.h" DESTINATION include/minizip)
EOF
cmake_static "$b/minizip-build" "$b/minizip-build/out"
cat >"$prefix/lib/pkgconfig/minizip.pc" <<EOF
prefix=${prefix// /\\ }
Name: minizip
Description: minizip's unzip, static, for Windows
Version: ${upstream_version[minizip]}
Libs: -L\${prefix}/lib -lminizip
Cflags: -I\${prefix}/include/minizip
EOF

# assimp with only the importers of the model files and nothing else of
# its own: no exporters, tools, tests or draco, and of its glTF importers
# the one of glTF 2.0 alone (one option builds both). Debian's repack drops
# contrib/utf8cpp and contrib/stb, which Debian's own build replaces with
# libutfcpp-dev and libstb-dev (its patches use-system-utf8cpp and
# use-system-stb_image): the same two changes here, by sed. stb_image is
# compiled in only for importers and exporters left out here.
sed -i 's|"\.\./contrib/utf8cpp/source/utf8\.h"|<utf8.h>|; s|<contrib/utf8cpp/source/utf8\.h>|<utf8.h>|' \
    "$b/assimp/code/Common/BaseImporter.cpp" "$b/assimp/code/AssetLib/STEPParser/STEPFileEncoding.cpp"
sed -i 's|^\( *\)\.\./contrib/stb/stb_image\.h$|\1# dropped, as Debian drops it|' "$b/assimp/code/CMakeLists.txt"
cmake_static "$b/assimp" "$b/assimp-build" -DASSIMP_BUILD_ALL_IMPORTERS_BY_DEFAULT=OFF \
    -DASSIMP_BUILD_OBJ_IMPORTER=ON -DASSIMP_BUILD_PLY_IMPORTER=ON -DASSIMP_BUILD_STL_IMPORTER=ON \
    -DASSIMP_BUILD_GLTF_IMPORTER=ON -DASSIMP_NO_EXPORT=ON -DASSIMP_BUILD_ALL_EXPORTERS_BY_DEFAULT=OFF \
    -DASSIMP_BUILD_ASSIMP_TOOLS=OFF -DASSIMP_BUILD_SAMPLES=OFF -DASSIMP_BUILD_TESTS=OFF \
    -DASSIMP_BUILD_DRACO=OFF -DASSIMP_BUILD_ZLIB=OFF -DASSIMP_BUILD_DOCS=OFF -DASSIMP_INSTALL_PDB=OFF \
    -DASSIMP_WARNINGS_AS_ERRORS=OFF -DASSIMP_INJECT_DEBUG_POSTFIX=OFF -DASSIMP_IGNORE_GIT_HASH=ON \
    -DCMAKE_CXX_FLAGS="-isystem /usr/include/utf8cpp -DASSIMP_BUILD_NO_GLTF1_IMPORTER" \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include

printf '%s' "$wanted" >"$prefix/versions"
echo "Windows libraries ready in $prefix"
