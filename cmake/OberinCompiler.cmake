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
endfunction()
