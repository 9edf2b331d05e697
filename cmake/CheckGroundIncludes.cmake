# Fails when a source of the application's ground (FOLDERS, separated by ";")
# includes one of the screens: the ground may include only itself, the core
# libraries and same-folder headers.
foreach(folder IN LISTS FOLDERS)
    file(GLOB sources ${folder}/*.h ${folder}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} includes REGEX "^#include \"[^\"]+/")
        foreach(line IN LISTS includes)
            if(NOT line MATCHES "^#include \"(Common|Platform|WenloKit|WenloAPI|WenloUpdates)/")
                message(SEND_ERROR "${source}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()
