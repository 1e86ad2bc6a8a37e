# One function per kind of target, so that flags, visibility and output folders are set in one place.

# karvelo_unity(TARGET)
# With KARVELO_UNITY the target's sources are compiled in batches of KARVELO_UNITY_BATCH files, one
# translation unit per batch: the Qt headers are parsed once per batch instead of once per file.
# Files that cannot share a unit (system headers whose macros leak) set SKIP_UNITY_BUILD_INCLUSION.
function(karvelo_unity TARGET)
    if(KARVELO_UNITY)
        set_target_properties(${TARGET} PROPERTIES
            UNITY_BUILD ON
            UNITY_BUILD_MODE BATCH
            UNITY_BUILD_BATCH_SIZE ${KARVELO_UNITY_BATCH})
    endif()
endfunction()

# karvelo_add_library(NAME SOURCES ... [LIBS ...])
# A static core: position independent, hidden symbols, linked into one deliverable and into its tests.
function(karvelo_add_library NAME)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${NAME} STATIC ${ARG_SOURCES})
    target_link_libraries(${NAME} PUBLIC karvelo_interfaces ${ARG_LIBS})
    target_include_directories(${NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    set_target_properties(${NAME} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    karvelo_unity(${NAME})
endfunction()

# karvelo_add_plugin(NAME SOURCES ... [LIBS ...])
# A plug-in module named exactly as it is loaded (NAME.so, no "lib"), written to build/bin.
# Only get_interface is exported: static archives are hidden too (--exclude-libs).
function(karvelo_add_plugin NAME)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${NAME} MODULE ${ARG_SOURCES})
    target_link_libraries(${NAME} PRIVATE karvelo_interfaces ${ARG_LIBS})
    set_target_properties(${NAME} PROPERTIES
        PREFIX ""
        OUTPUT_NAME ${NAME}
        LIBRARY_OUTPUT_DIRECTORY ${KARVELO_BIN_DIR}
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_link_options(${NAME} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
endfunction()

# karvelo_add_test(NAME SOURCES ... [LIBS ...] [X11] [LABELS ...] [TIMEOUT s] [SHARDS n])
# A QtTest program in build/bin. Each run gets a fresh HOME and XDG folders under the build tree.
# With SHARDS the program runs as n tests, NAME_1 .. NAME_n, side by side: each takes every n-th
# row of the program's tables (KARVELO_ROW_SHARD, read by tests/support/rowshard.h).
# X11 tests run under xvfb-run; all others on the offscreen platform.
function(karvelo_add_test NAME)
    cmake_parse_arguments(ARG "X11" "TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${NAME} ${ARG_SOURCES})
    target_link_libraries(${NAME} PRIVATE karvelo_interfaces Qt6::Test ${ARG_LIBS})
    # The header-only helpers every test may use (answering dialogs, ...).
    target_include_directories(${NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    # The test programs themselves are compiled unoptimised with line tables only: that halves
    # their build, which is most of a cold build, while the code under test keeps its flags.
    target_compile_options(${NAME} PRIVATE -O0 -g1)
    target_compile_definitions(${NAME} PRIVATE
        KARVELO_BIN_DIR="${KARVELO_BIN_DIR}"
        KARVELO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    set(labels ${ARG_LABELS})
    if(ARG_X11)
        set(cmd xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${NAME}>)
        list(APPEND labels x11)
        set(platform xcb)
    else()
        set(cmd $<TARGET_FILE:${NAME}>)
        set(platform offscreen)
    endif()
    set(timeout 300)
    if(ARG_TIMEOUT)
        set(timeout ${ARG_TIMEOUT})
    endif()
    set(runs ${NAME})
    if(ARG_SHARDS)
        set(runs)
        foreach(i RANGE 1 ${ARG_SHARDS})
            list(APPEND runs ${NAME}_${i})
        endforeach()
    endif()
    set(shard 0)
    foreach(run IN LISTS runs)
        set(home ${CMAKE_BINARY_DIR}/testhome/${run})
        add_test(NAME ${run}
            COMMAND ${CMAKE_COMMAND} -E env bash ${PROJECT_SOURCE_DIR}/cmake/fresh-home.sh ${home} ${cmd})
        set(env "QT_QPA_PLATFORM=${platform};HOME=${home};XDG_CACHE_HOME=${home}/cache;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_RUNTIME_DIR=${home}/runtime;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1")
        if(ARG_SHARDS)
            list(APPEND env "KARVELO_ROW_SHARD=${shard}/${ARG_SHARDS}")
            math(EXPR shard "${shard} + 1")
        endif()
        set_tests_properties(${run} PROPERTIES
            TIMEOUT ${timeout}
            WORKING_DIRECTORY ${KARVELO_BIN_DIR}
            ENVIRONMENT "${env}")
        if(labels)
            set_tests_properties(${run} PROPERTIES LABELS "${labels}")
        endif()
    endforeach()
endfunction()
