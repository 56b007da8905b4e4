# corvane_library(USES <our libraries> WRAPS <outside libraries> [PACKAGES <pkg-config names>]
#                 [TEST_USES <more libraries for the folder's tests, benchmarks and fuzz targets>]
#                 [TEST_PACKAGES <pkg-config names that those programs call themselves>])
#
# Makes the library of the calling folder, named after its path: src/engine/scene gives engine_scene. The folders of
# the same path under tests/ and bench/ give the programs test_engine_scene and bench_engine_scene.
function(corvane_library)
    cmake_parse_arguments(arg "" "" "USES;WRAPS;PACKAGES;TEST_USES;TEST_PACKAGES" ${ARGN})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "^src/" "" folder ${folder})
    string(REPLACE "/" "_" name ${folder})

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} ${CORVANE_LIBRARY_KIND} ${sources})
    target_precompile_headers(${name} REUSE_FROM pch)
    target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_WRAPS})
    corvane_link_packages(${name} ${arg_PACKAGES})

    set_target_properties(${name} PROPERTIES CORVANE_FOLDER ${folder} CORVANE_TEST_USES "${arg_TEST_USES}"
                                             CORVANE_TEST_PACKAGES "${arg_TEST_PACKAGES}")
    set_property(GLOBAL APPEND PROPERTY CORVANE_LIBRARIES ${name})
endfunction()

# Links pkg-config packages privately. Their macro definitions are left out, since they would invalidate the shared
# precompiled header; the folder that wraps a library defines what it needs in its private header.
function(corvane_link_packages target)
    foreach(package IN LISTS ARGN)
        pkg_check_modules(PKG_${package} REQUIRED QUIET ${package})
        target_include_directories(${target} SYSTEM PRIVATE ${PKG_${package}_INCLUDE_DIRS})
        target_link_libraries(${target} PRIVATE ${PKG_${package}_LINK_LIBRARIES})
    endforeach()
endfunction()

# For every library with sources in the matching folder below the caller, makes the program <prefix>_<library> and
# appends its name to <result>.
function(corvane_programs_per_library prefix support header result)
    get_property(libraries GLOBAL PROPERTY CORVANE_LIBRARIES)
    foreach(library IN LISTS libraries)
        get_target_property(folder ${library} CORVANE_FOLDER)
        get_target_property(uses ${library} CORVANE_TEST_USES)
        get_target_property(packages ${library} CORVANE_TEST_PACKAGES)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
        if(sources)
            add_executable(${prefix}_${library} ${sources})
            target_precompile_headers(${prefix}_${library} REUSE_FROM ${header})
            target_link_libraries(${prefix}_${library} PRIVATE ${library} ${support} ${uses})
            corvane_link_packages(${prefix}_${library} ${packages})
            set_target_properties(${prefix}_${library} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
            list(APPEND programs ${prefix}_${library})
        endif()
    endforeach()
    set(${result} ${programs} PARENT_SCOPE)
endfunction()

# Compiles every file below <folder> into <target>, as the table that BuiltinFiles reads.
function(corvane_embed target folder)
    file(GLOB_RECURSE paths CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*)
    list(SORT paths)
    set(index 0)
    foreach(path IN LISTS paths)
        # The assembler reads the file, so the compiler cache cannot see it: its hash in the source tells a change.
        # The hash stands in a string, which preprocessing keeps, not in a comment, which it drops.
        file(SHA256 ${folder}/${path} hash)
        string(APPEND data "EMBED(${index}, \"${folder}/${path}\", \"${hash}\")\n")
        string(APPEND table "    {\"${path}\", kBegin${index}, kEnd${index}},\n")
        list(APPEND files ${folder}/${path})
        math(EXPR index "${index} + 1")
    endforeach()
    set(source ${CMAKE_CURRENT_BINARY_DIR}/EmbeddedFiles.cpp)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/EmbeddedFiles.cpp.in ${source} @ONLY)
    target_sources(${target} PRIVATE ${source})
    set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS "${files}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
endfunction()

# Lists the programs defined in a folder and the folders below it.
function(corvane_collect_programs folder result)
    set(programs)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            list(APPEND programs ${target})
        endif()
    endforeach()
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(subfolder IN LISTS subfolders)
        corvane_collect_programs(${subfolder} found)
        list(APPEND programs ${found})
    endforeach()
    set(${result} ${programs} PARENT_SCOPE)
endfunction()

# Gives every program the sanitizers' defaults of cmake/SanitizerOptions.cpp. Call it once every folder is added.
function(corvane_add_sanitizer_options)
    if(NOT CORVANE_SANITIZERS MATCHES "address|thread")
        return()
    endif()
    add_library(sanitizer_options OBJECT ${PROJECT_SOURCE_DIR}/cmake/SanitizerOptions.cpp)
    corvane_collect_programs(${PROJECT_SOURCE_DIR} programs)
    foreach(program IN LISTS programs)
        target_sources(${program} PRIVATE $<TARGET_OBJECTS:sanitizer_options>)
    endforeach()
endfunction()
