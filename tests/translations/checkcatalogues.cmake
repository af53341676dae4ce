# Fails when an interface text has no finished translation: runs lupdate over
# copies of the catalogues (the sources stay untouched) and lists every
# message that comes out unfinished, with its context.
#
# cmake -DLUPDATE=<lupdate> -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch> -P checkcatalogues.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

set(options -silent -locations none -extensions cpp,h,qml,js -source-language en)
set(scanned "${SOURCE_DIR}/src" "${SOURCE_DIR}/ui")

# Prints the unfinished messages of one catalogue; returns their number.
function(report_unfinished catalogue result)
    file(READ "${catalogue}" text)
    # Semicolons would split the list below; no catalogue text uses this byte.
    string(ASCII 1 placeholder)
    string(REPLACE ";" "${placeholder}" text "${text}")
    string(REPLACE "</message>" "</message>;" chunks "${text}")
    set(context "")
    set(count 0)
    foreach(chunk IN LISTS chunks)
        if(chunk MATCHES ".*<name>([^<]*)</name>")
            set(context "${CMAKE_MATCH_1}")
        endif()
        if(chunk MATCHES "<message" AND chunk MATCHES "type=\"unfinished\"")
            string(REGEX MATCH "<source>([^<]*)</source>" source "${chunk}")
            string(REPLACE "${placeholder}" ";" source "${CMAKE_MATCH_1}")
            message("  ${context}: ${source}")
            math(EXPR count "${count} + 1")
        endif()
    endforeach()
    set(${result} ${count} PARENT_SCOPE)
endfunction()

set(missing 0)
foreach(language IN ITEMS ru en)
    set(copy "${WORK_DIR}/tarvik_${language}.ts")
    file(COPY_FILE "${SOURCE_DIR}/translations/tarvik_${language}.ts" "${copy}")
    set(extra)
    if(language STREQUAL "en")
        set(extra -pluralonly)
    endif()
    execute_process(
        COMMAND "${LUPDATE}" ${options} -target-language ${language} ${extra} ${scanned} -ts "${copy}"
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "lupdate failed on tarvik_${language}.ts")
    endif()
    message("tarvik_${language}.ts:")
    report_unfinished("${copy}" count)
    math(EXPR missing "${missing} + ${count}")
endforeach()

if(missing GREATER 0)
    message(FATAL_ERROR "${missing} text(s) without a finished translation. Run the target "
                        "update_translations, translate the unfinished messages in translations/ "
                        "and drop their type=\"unfinished\".")
endif()

# A number and its unit stay on one line: a placeholder followed by a unit
# takes a no-break space, in the English sources as in Russian ("185 с"
# broke as "185" / "с" in a narrow window).
file(READ "${SOURCE_DIR}/translations/tarvik_ru.ts" russian)
string(REGEX MATCHALL "%[0-9]+ (с|мс|Гц|дБ|s|ms|Hz|dB)[ .,;:)<]" broken "${russian}")
if(broken)
    message(FATAL_ERROR "tarvik_ru.ts: a number and its unit split by an ordinary space "
                        "(use a no-break space): ${broken}")
endif()
