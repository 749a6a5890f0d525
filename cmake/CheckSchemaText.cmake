# cmake -DPYTHON=<python3> -DSOURCE=<app/database> -DWORK=<scratch folder> -P CheckSchemaText.cmake
# Regenerates schema/Schema.sql from a copy of tools/ and fails when the
# committed file differs.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/schema)
file(GLOB tools ${SOURCE}/tools/*.py)
file(COPY ${tools} DESTINATION ${WORK}/tools)
execute_process(COMMAND ${PYTHON} ${WORK}/tools/make_schema.py
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "make_schema.py failed (${result}):\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/schema/Schema.sql
                        ${SOURCE}/schema/Schema.sql
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    execute_process(COMMAND diff -u ${SOURCE}/schema/Schema.sql ${WORK}/schema/Schema.sql
                    OUTPUT_VARIABLE diff)
    string(SUBSTRING "${diff}" 0 4000 diff)
    message(FATAL_ERROR "app/database/schema/Schema.sql differs from what tools/make_schema.py "
                        "writes; run the generator and commit its output.\n${diff}")
endif()
message(STATUS "Schema.sql matches its generator")
