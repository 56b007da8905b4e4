# Compiler flags, the compiler cache and the precompiled headers that every target shares.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

set(CORVANE_SANITIZERS "" CACHE STRING "Value of -fsanitize=, or empty")
option(CORVANE_FUZZ "Link the fuzz targets with libFuzzer" OFF)
# Sanitized programs are large, and forty of them linking the same static libraries would fill a small disk.
option(CORVANE_SHARED_LIBRARIES "Make our libraries shared, so that each program does not carry a copy" OFF)
if(CORVANE_SHARED_LIBRARIES)
    set(CORVANE_LIBRARY_KIND SHARED)
    # One code model for libraries and programs alike, so that every target can share the precompiled headers.
    add_compile_options(-fPIC)
else()
    set(CORVANE_LIBRARY_KIND STATIC)
endif()

# Truncations of float32 products carry meaning, so products are never fused.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -ffp-contract=off)
add_compile_definitions(GLM_FORCE_CTOR_INIT)
include_directories(${PROJECT_SOURCE_DIR}/src)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises these falsely inside the standard library.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow
                        -Wno-stringop-overread -fpch-preprocess)
else()
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

if(CORVANE_SANITIZERS)
    add_compile_options(-fsanitize=${CORVANE_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    if(CORVANE_SANITIZERS MATCHES "undefined" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # Clang 14's check of indirect calls puts data before each function that it cannot always reach from there,
        # and then refuses to compile the file.
        add_compile_options(-fno-sanitize=function)
    endif()
    add_link_options(-fsanitize=${CORVANE_SANITIZERS})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let several checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
link_libraries(glm::glm fmt::fmt Threads::Threads)

# Defines a target that only holds a precompiled header, for others to reuse.
function(corvane_precompiled_header name header)
    set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "")
    add_library(${name} STATIC ${source})
    file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/${header} includes REGEX "^#include <")
    list(TRANSFORM includes REPLACE "^#include " "")
    target_precompile_headers(${name} PRIVATE ${includes} ${ARGN})
endfunction()

corvane_precompiled_header(pch Precompiled.h)
corvane_precompiled_header(pch_tests Precompiled.h <gtest/gtest.h> <gmock/gmock.h>)
