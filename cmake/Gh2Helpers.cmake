# gh2_library(<name> [DEPS <targets>...])
# One static library from every .cpp of the calling folder (not its subfolders), except main.cpp,
# which holds a program's entry point.
function(gh2_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  list(APPEND srcs ${ARG_SOURCES})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# gh2_test(<name> [DEPS <targets>...] [SOURCES <files>...] [ONE_PROCESS_A_TEST <suites>...])
# One test program from every .cpp of the calling folder; each of its test suites is one CTest
# test (found after the program is linked), run headless, each test in its own temporary home
# folder. A suite's tests share one process: the sanitized start-up is paid once a suite. The
# suites named after ONE_PROCESS_A_TEST run each test alone, for tests that end the process's game.
set(GH2_SUITE_TIMEOUT 900 CACHE STRING "Seconds one test suite may run")
# The test programs' own sources are mostly GoogleTest macros, whose optimisation costs the most
# compile time of the sanitized build and buys little run time: the code under test lives in the
# libraries, which keep the build's flags. scripts/test sets -O0 and line tables only (-g1) here.
set(GH2_TEST_COMPILE_OPTIONS "" CACHE STRING "Extra compile options of the test programs' own sources")
option(GH2_TEST_PRECOMPILED_HEADER "Precompile GoogleTest's headers for each test program" ON)
# Unity test programs: a program's own sources are compiled a few at a time, each batch one
# translation unit, so the project's headers are parsed once a batch rather than once a source.
# The batch sources include the test sources by paths relative to the build folder, so a clone at
# another path still hits the compiler cache. A source with compile definitions of its own, or
# marked SKIP_UNITY_BUILD_INCLUSION (say why beside it), is compiled alone.
option(GH2_UNITY_TESTS "Compile the test programs' sources in batches" ON)
set(GH2_UNITY_TEST_BATCH 8 CACHE STRING "Most test sources in one batch")
function(gh2_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES;ONE_PROCESS_A_TEST" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND srcs ${ARG_SOURCES})
  string(REPLACE ";" "|" isolated "${ARG_ONE_PROCESS_A_TEST}")
  if(NOT srcs)
    message(STATUS "${name}: no test sources yet")
    return()
  endif()
  add_executable(${name} ${srcs})
  if(GH2_UNITY_TESTS)
    # After the folder's list, which may still give sources definitions of their own.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL gh2_unity_batches [[${name}]])")
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} gh2_testsupport GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE ${GH2_TEST_COMPILE_OPTIONS})
  # GoogleTest's headers are half of a test source's compile time: a program of several sources
  # parses them once, into a precompiled header of its own flags.
  list(LENGTH srcs count)
  if(count GREATER 5 AND GH2_TEST_PRECOMPILED_HEADER)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <filesystem> <functional> <memory> <string> <vector>)
  endif()
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  add_custom_command(
    TARGET ${name} POST_BUILD
    BYPRODUCTS ${suites}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${name}> -DNAME=${name} -DOUT=${suites}
            -DTIMEOUT=${GH2_SUITE_TIMEOUT} "-DISOLATED=${isolated}" -P ${PROJECT_SOURCE_DIR}/cmake/Gh2TestSuites.cmake
    VERBATIM)
  file(WRITE ${include}
       "if(EXISTS [==[${suites}]==])\n  include([==[${suites}]==])\nelse()\n"
       "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# gh2_unity_batches(<test program>)
# Replaces the program's sources of the calling folder by batch sources that include them, at most
# GH2_UNITY_TEST_BATCH a batch, the batches as even as can be.
function(gh2_unity_batches name)
  get_target_property(srcs ${name} SOURCES)
  set(batched "")
  foreach(src IN LISTS srcs)
    get_filename_component(path ${src} ABSOLUTE)
    get_filename_component(dir ${path} DIRECTORY)
    get_source_file_property(skip ${src} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(defs ${src} COMPILE_DEFINITIONS)
    get_source_file_property(opts ${src} COMPILE_OPTIONS)
    if(dir STREQUAL CMAKE_CURRENT_SOURCE_DIR AND path MATCHES "\\.cpp$" AND NOT skip AND NOT defs AND NOT opts)
      list(APPEND batched ${path})
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  math(EXPR batches "(${count} + ${GH2_UNITY_TEST_BATCH} - 1) / ${GH2_UNITY_TEST_BATCH}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_unity)
  set(batch 0)
  set(content "")
  set(index 0)
  foreach(path IN LISTS batched)
    file(RELATIVE_PATH rel ${out} ${path})
    string(APPEND content "#include \"${rel}\"\n")
    math(EXPR index "${index} + 1")
    # The batch ends where an even share of the sources so far would end it.
    math(EXPR end "(${batch} + 1) * ${count} / ${batches}")
    if(index EQUAL end)
      file(CONFIGURE OUTPUT ${out}/batch_${batch}.cpp CONTENT "${content}" @ONLY)
      target_sources(${name} PRIVATE ${out}/batch_${batch}.cpp)
      math(EXPR batch "${batch} + 1")
      set(content "")
    endif()
  endforeach()
  set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  # GCC takes an included source for a header and warns of its fixtures in anonymous namespaces.
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# gh2_test_path(<source> <macro> <path>)
# Compiles <source> of the calling folder's test program with <macro> set to <path> (a file, folder
# or $<TARGET_FILE:...>) relative to the program's folder; gh2test::beside_program makes it whole.
# No absolute path of the checkout reaches the compiler, so a clone at another path hits the cache.
function(gh2_test_path source macro path)
  set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS
               "${macro}=\"$<PATH:RELATIVE_PATH,${path},${CMAKE_CURRENT_BINARY_DIR}>\"")
endfunction()

# gh2_bench(<name> [DEPS <targets>...]) : one Google Benchmark program from the folder's <name>.cpp.
function(gh2_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# gh2_embed_resources(<target> TYPE <type> FILES <file>...)
# Compiles files into <target> as built-in resources of the given type; each is found at run time
# by plat::find_resource(type, name) where name is the file name without regard to case.
# Use it once per type on a target; several calls add several tables.
function(gh2_embed_resources target)
  cmake_parse_arguments(ARG "" "TYPE" "FILES" ${ARGN})
  string(MAKE_C_IDENTIFIER "${target}_${ARG_TYPE}" tag)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${tag}_resources.cpp)
  set(abs_files "")
  foreach(f ${ARG_FILES})
    get_filename_component(af ${f} ABSOLUTE)
    list(APPEND abs_files ${af})
  endforeach()
  # The list travels as one argument with '|' between the files.
  string(REPLACE ";" "|" file_arg "${abs_files}")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DTAG=${tag} -DTYPE=${ARG_TYPE} "-DFILES=${file_arg}"
            -P ${PROJECT_SOURCE_DIR}/cmake/Gh2EmbedResources.cmake
    DEPENDS ${abs_files} ${PROJECT_SOURCE_DIR}/cmake/Gh2EmbedResources.cmake
    COMMENT "Embedding ${ARG_TYPE} resources into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# The game program's light bitmaps ("BITMAP" resources by number), drawn by tools/lightgen.
set(GH2_LIGHT_BITMAP_DIR ${CMAKE_BINARY_DIR}/light_bitmaps)
function(gh2_light_bitmap_files out)
  set(files "")
  foreach(n 121 122 124 138 139 140 141 142 143 144 145 146 147 148 149 150 151 154 204 218 221 222 241)
    list(APPEND files ${GH2_LIGHT_BITMAP_DIR}/${n})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
# gh2_embed_light_bitmaps(<target>) : compiles the light bitmaps into the program.
function(gh2_embed_light_bitmaps target)
  gh2_light_bitmap_files(files)
  gh2_embed_resources(${target} TYPE BITMAP FILES ${files})
  add_dependencies(${target} gh2_light_bitmaps)
endfunction()

# The deployment map's marker masks ("MY" resources by number), drawn by tools/demodata's gh2_maskgen.
set(GH2_MARKER_MASK_DIR ${CMAKE_BINARY_DIR}/marker_masks)
function(gh2_marker_mask_files out)
  set(files "")
  foreach(n 184 185 186 187 188 189 190 191 193 194 195 197 263 265 267)
    list(APPEND files ${GH2_MARKER_MASK_DIR}/${n})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
