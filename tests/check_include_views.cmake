# Builds the include-view probes of tests/CMakeLists.txt one by one and checks each outcome:
# a probe of a window, the grid or <QWidget> must fail for want of exactly that header (and
# the header must exist, so the failure is the view's refusal and not a typo); a probe of the
# library's own header must build. Any other outcome fails the test with the compiler's words.
set(failures 0)
foreach(probe_case ${PROBES})
    string(REPLACE "|" ";" parts ${probe_case})
    list(GET parts 0 probe)
    list(GET parts 1 kind)
    list(GET parts 2 header)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${probe}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(kind STREQUAL "own")
        if(result EQUAL 0)
            message(STATUS "${probe}: builds, as it must")
        else()
            message(SEND_ERROR "${probe}: the library's own header ${header} does not build:\n"
                    "${output}")
            math(EXPR failures "${failures} + 1")
        endif()
        continue()
    endif()
    if(NOT kind STREQUAL "widget" AND NOT EXISTS ${SOURCE_DIR}/src/${header})
        message(SEND_ERROR "${probe}: src/${header} does not exist; the probe proves nothing")
        math(EXPR failures "${failures} + 1")
        continue()
    endif()
    string(REPLACE "." "\\." header_pattern ${header})
    # GCC: "x.h: No such file or directory"; clang: "'x.h' file not found".
    if(NOT result EQUAL 0
       AND output MATCHES "${header_pattern}'?:? (No such file or directory|file not found)")
        message(STATUS "${probe}: refused, ${header} is out of its view")
    else()
        message(SEND_ERROR "${probe}: ${header} was not refused:\n${output}")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
# A path into Qt's module folders gets past any view: no widget-free file may name one.
foreach(folder ${FOLDERS})
    file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file ${files})
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Qt(Widgets|Gui|PrintSupport)/")
        if(lines)
            message(SEND_ERROR "${file} is widget-free and includes ${lines}")
            math(EXPR failures "${failures} + 1")
        endif()
    endforeach()
endforeach()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} include-view probe(s) went wrong")
endif()
