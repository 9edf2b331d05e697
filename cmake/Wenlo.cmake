# Settings shared by every target of ours.
function(wenlo_target_defaults target)
    target_compile_definitions(${target} PRIVATE
        QT_NO_CAST_FROM_ASCII
        QT_NO_CAST_TO_ASCII
        QT_NO_URL_CAST_FROM_STRING
        QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
        QT_NO_KEYWORDS)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    endif()
    # Every symbol is visible, so a shared build needs no export macro; without
    # one, its objects compile as the static build's and share their cache.
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
endfunction()

# wenlo_add_test(<name> SOURCES <files> [LIBRARIES <libs>])
# Every test runs headless with a fixed English locale, and once more under a
# comma-decimal locale: nothing may depend on the process locale.
function(wenlo_add_test name)
    cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${arg_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestLogStart.cpp)
    target_link_libraries(${name} PRIVATE WenloTestSupport ${arg_LIBRARIES})
    wenlo_target_defaults(${name})
    foreach(variant IN ITEMS en nb)
        if(variant STREQUAL "en")
            set(lc "C.UTF-8")
            set(test_name ${name})
        else()
            set(lc "nb_NO.UTF-8")
            set(test_name ${name}_nb_NO)
        endif()
        add_test(NAME ${test_name} COMMAND ${name})
        set_tests_properties(${test_name} PROPERTIES
            TIMEOUT 120
            FIXTURES_REQUIRED test_logs
            ENVIRONMENT "WENLO_TEST_LOG_DIR=${WENLO_TEST_LOG_DIR};QT_QPA_PLATFORM=offscreen;LC_ALL=${lc};TZ=UTC;QT_LOGGING_RULES=wenlo.*.debug=true;ASAN_OPTIONS=detect_leaks=1:strict_init_order=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endforeach()
endfunction()
