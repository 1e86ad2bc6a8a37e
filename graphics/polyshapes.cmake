# The closed drag-built shapes, the freehand polygon, the arc and the sector.
list(APPEND GRAPHICS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicpolyshape.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicpolyshape.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapetriangle.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapetriangle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapetrapezia.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapetrapezia.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapediamond.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapediamond.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapeparallelogram.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapeparallelogram.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapehexagon.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapehexagon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapepolygon.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapepolygon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapearc.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapearc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapesetsquare.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicshapesetsquare.cpp)
