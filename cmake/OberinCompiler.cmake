# Warnings, sanitizers and fuzzing instrumentation shared by every target of the project.

set(OBERIN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(OBERIN_WERROR)
    list(APPEND OBERIN_WARNINGS -Werror)
endif()

if(OBERIN_SANITIZE)
    string(REPLACE "," ";" _san_list "${OBERIN_SANITIZE}")
    set(_san_flags -fsanitize=${OBERIN_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_compile_options(${_san_flags})
    add_link_options(${_san_flags})
endif()

if(OBERIN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "OBERIN_FUZZ needs clang (libFuzzer)")
    endif()
    # Coverage instrumentation for everything; the fuzzer's main is linked only into fuzz targets.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

function(oberin_target_defaults target)
    target_compile_options(${target} PRIVATE ${OBERIN_WARNINGS})
    # Most of a file's compile time goes to the headers it shares with its neighbours (Qt's above
    # all); a batch reads them once. The tests are left out: each test file keeps its fixtures
    # file-local under short names that neighbours share.
    get_target_property(_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH _dir ${PROJECT_SOURCE_DIR} ${_dir})
    if(OBERIN_UNITY_BUILD AND NOT _dir MATCHES "^tests(/|$)")
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    endif()
endfunction()
