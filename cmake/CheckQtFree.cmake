# cmake -DTARGET=<name> -DFILES=<a;b;...> -DSTAMP=<file> -P CheckQtFree.cmake
# Fails when one of the files includes a Qt header (<QString>, <QtCore/...>,
# <qglobal.h>) or a header of the Qt side of the log.
set(qtInclude [[^[ 	]*#[ 	]*include[ 	]*[<"](Q[A-Z][A-Za-z0-9]*[>"]|Qt[A-Za-z0-9]*/|q[a-z0-9_]+\.h[>"]|log/q)]])
set(failures)
foreach(file IN LISTS FILES)
    file(STRINGS "${file}" lines REGEX "#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "${qtInclude}")
            list(APPEND failures "${file}: ${line}")
        endif()
    endforeach()
endforeach()
if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "${TARGET} must stay free of Qt, but:\n  ${text}")
endif()
file(TOUCH "${STAMP}")
