# The shape base, the straight line, rectangle, ellipse and circle, and the selection frames.
list(APPEND GRAPHICS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshape.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshape.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapebeeline.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapebeeline.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicboxshape.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicboxshape.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshaperectangle.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshaperectangle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapeellipse.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapeellipse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapecircle.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapecircle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qbasefocuscap.h
    ${CMAKE_CURRENT_LIST_DIR}/qbasefocuscap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qshapefocuscap.h
    ${CMAKE_CURRENT_LIST_DIR}/qshapefocuscap.cpp)
