# Runs a checking tool and fails unless it ends with status 0 and reports neither an error nor
# a warning (hints and notes are fine).
#   -DTOOL=<program> -DARGS=<arguments separated by |>
string(REPLACE "|" ";" arguments "${ARGS}")
execute_process(COMMAND "${TOOL}" ${arguments}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} ended with status ${status}")
endif()
# desktop-file-validate writes "error:" and "warning:", appstreamcli "E:" and "W:" lines.
if("${out}${err}" MATCHES "(error|warning):|(^|\n)[EW]: ")
    message(FATAL_ERROR "${TOOL} reported an error or a warning")
endif()
