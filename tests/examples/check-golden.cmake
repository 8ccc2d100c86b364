# Runs an example that saves its picture (PROGRAM --save OUTPUT, windows in memory) and compares
# the file byte for byte with the committed GOLDEN one. A deliberate change to the picture:
# run it with VESK_UPDATE_GOLDEN=1 in the environment, look at GOLDEN, and commit it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env VESK_BACKEND=headless ${PROGRAM} --save ${OUTPUT}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --save ${OUTPUT} failed: ${status}")
endif()
if("$ENV{VESK_UPDATE_GOLDEN}" STREQUAL "1")
  file(COPY_FILE ${OUTPUT} ${GOLDEN})
  message(STATUS "rewrote ${GOLDEN}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${GOLDEN}
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${OUTPUT} differs from ${GOLDEN}. If the change to the picture is "
                      "deliberate, run this test with VESK_UPDATE_GOLDEN=1 and commit the file.")
endif()
