# The highlighter, the flat pen, the brush pen and the texture pen.
list(APPEND GRAPHICS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/qpenstrokes.h
    ${CMAKE_CURRENT_LIST_DIR}/qpenstrokes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphictranspen.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphictranspen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicflatpen.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicflatpen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicbrushpen.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicbrushpen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphictexturepen.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphictexturepen.cpp)
