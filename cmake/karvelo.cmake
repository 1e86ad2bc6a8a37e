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
# X11 tests run under a virtual X server of their own (cmake/xvfb-test.sh); all others on the
# offscreen platform.
function(karvelo_add_test NAME)
    cmake_parse_arguments(ARG "X11" "TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${NAME} ${ARG_SOURCES})
    target_link_libraries(${NAME} PRIVATE karvelo_interfaces Qt6::Test karvelo_test_threadsgone ${ARG_LIBS})
    # The header-only helpers every test may use (answering dialogs, ...).
    target_include_directories(${NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    # The test programs themselves are compiled unoptimised with line tables only: that halves
    # their build, which is most of a cold build, while the code under test keeps its flags.
    target_compile_options(${NAME} PRIVATE -O0 -g1)
    # One build folder for QtTest in every test, so that tests of all folders can share the
    # precompiled Qt headers (karvelo_share_test_headers); the tests find their data through
    # KARVELO_TEST_DATA, not QFINDTESTDATA.
    set_target_properties(${NAME} PROPERTIES QT_TESTCASE_BUILDDIR ${CMAKE_BINARY_DIR}/tests)
    set_property(GLOBAL APPEND PROPERTY KARVELO_TEST_TARGETS ${NAME})
    target_compile_definitions(${NAME} PRIVATE
        KARVELO_BIN_DIR="${KARVELO_BIN_DIR}"
        KARVELO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    set(labels ${ARG_LABELS})
    if(ARG_X11)
        set(cmd bash ${PROJECT_SOURCE_DIR}/cmake/xvfb-test.sh $<TARGET_FILE:${NAME}>)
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

# QtTest names each test's source folder in a definition, which would give every test folder a
# different set of flags; with one folder for all, one precompiled header serves tests of any folder.
get_target_property(karvelo_qttest_defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
string(REPLACE "$<TARGET_PROPERTY:SOURCE_DIR>" "${PROJECT_SOURCE_DIR}/tests"
    karvelo_qttest_defs "${karvelo_qttest_defs}")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${karvelo_qttest_defs}")

# karvelo_usage_closure(TARGET OUT)
# The targets whose usage requirements (definitions, include folders) reach TARGET's compile.
function(karvelo_usage_closure TARGET OUT)
    set(seen)
    get_target_property(queue ${TARGET} LINK_LIBRARIES)
    while(queue)
        list(POP_FRONT queue item)
        # Link-only items, folder markers and other generator expressions carry no usage
        # requirement that matters here.
        if(item MATCHES "^\\$<|^::@" OR NOT TARGET "${item}")
            continue()
        endif()
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
            set(item ${aliased})
        endif()
        if(item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
        if(next)
            list(APPEND queue ${next})
        endif()
    endwhile()
    set(${OUT} ${seen} PARENT_SCOPE)
endfunction()

# karvelo_share_test_headers()
# Parsing the Qt headers is most of the cost of compiling a test program (at -O0 with sanitizers),
# so the tests share precompiled Qt headers. A precompiled header is valid only with the macros it
# was made with, and QtTest's headers look at QT_WIDGETS_LIB and QT_NETWORK_LIB: the tests are
# grouped by which of these two reach them, and each group reuses the header of one small target.
# Called once all tests are declared.
function(karvelo_share_test_headers)
    get_property(tests GLOBAL PROPERTY KARVELO_TEST_TARGETS)
    set(stub ${CMAKE_BINARY_DIR}/tests/karvelo_test_pch.cpp)
    file(CONFIGURE OUTPUT ${stub} CONTENT "// Only carries the precompiled headers of the tests.\n")
    # ccache keeps compiles that use a precompiled header only when told to.
    set(launcher)
    if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
        set(launcher env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
    endif()
    foreach(test IN LISTS tests)
        karvelo_usage_closure(${test} reached)
        set(group gui)
        set(libs Qt6::Test Qt6::Gui)
        if(Qt6::Widgets IN_LIST reached)
            string(APPEND group _widgets)
            list(APPEND libs Qt6::Widgets)
        endif()
        if(Qt6::Network IN_LIST reached)
            string(APPEND group _network)
            list(APPEND libs Qt6::Network)
        endif()
        set(donor karvelo_test_pch_${group})
        if(NOT TARGET ${donor})
            add_library(${donor} OBJECT ${stub})
            target_link_libraries(${donor} PRIVATE ${libs})
            target_compile_options(${donor} PRIVATE -O0 -g1)
            set_target_properties(${donor} PROPERTIES
                AUTOMOC OFF
                QT_TESTCASE_BUILDDIR ${CMAKE_BINARY_DIR}/tests)
            # QtTest's module header brings all of QtCore and, by the macros, QtTest's gui and
            # widget parts: more headers would make the header slower to load than they save.
            target_precompile_headers(${donor} PRIVATE <QtTest>)
            if(launcher)
                set_target_properties(${donor} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
            endif()
        endif()
        target_precompile_headers(${test} REUSE_FROM ${donor})
        if(launcher)
            set_target_properties(${test} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
        endif()
        # Loading the header costs more than the moc code of a test, mostly none at all.
        get_target_property(bindir ${test} BINARY_DIR)
        set_source_files_properties(${bindir}/${test}_autogen/mocs_compilation.cpp
            DIRECTORY ${bindir} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endforeach()
endfunction()
