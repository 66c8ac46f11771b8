# Installs the build into an empty folder, compares the installed files with the expected
# list, and runs the installed batch trainer on an installed example.
#   -DBUILD=<build folder> -DSTAGE=<folder to install into>
#   -DEXPECTED=<installed files relative to STAGE, separated by |>
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${STAGE}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status}):\n${err}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT installed)
string(REPLACE "|" ";" expected "${EXPECTED}")
list(SORT expected)
if(NOT installed STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${installed})
    set(extra ${installed})
    list(REMOVE_ITEM extra ${expected})
    message(FATAL_ERROR "installed layout differs\nmissing: ${missing}\nunexpected: ${extra}")
endif()

execute_process(COMMAND "${STAGE}/bin/talverwick-batch"
                        "${STAGE}/share/talverwick-lite/examples/and.net" --order file --seed 1
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "final epoch [0-9]+ sse 0 hits 4 misses 0\n$")
    message(FATAL_ERROR "the installed batch trainer failed (${status}):\n${out}${err}")
endif()
foreach(page talverwick-lite talverwick-batch)
    execute_process(COMMAND gzip -t "${STAGE}/share/man/man1/${page}.1.gz" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${page}.1.gz is not a gzip file")
    endif()
endforeach()
