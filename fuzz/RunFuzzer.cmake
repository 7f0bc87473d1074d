# Makes the seed corpus (the target writes it when given VW_FUZZ_SEED_DIR), then
# runs the fuzzer for a few seconds on it.
file(MAKE_DIRECTORY ${CORPUS})
execute_process(COMMAND ${CMAKE_COMMAND} -E env VW_FUZZ_SEED_DIR=${CORPUS} ${FUZZER} -runs=0 ${CORPUS}
    RESULT_VARIABLE seed_rc OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${FUZZER} -max_total_time=5 -timeout=10 -rss_limit_mb=2048 ${CORPUS}
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "fuzzer ${FUZZER} failed with ${rc}")
endif()
