# The flood fill and its scan-line search, the scratch-off cover and the group.
list(APPEND GRAPHICS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/qquickfill.h
    ${CMAKE_CURRENT_LIST_DIR}/qquickfill.cpp)
list(APPEND GRAPHICS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicfilling.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicfilling.cpp)
list(APPEND GRAPHICS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicscrape.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicscrape.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resources/fills.qrc)
list(APPEND GRAPHICS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicsgroup.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicsgroup.cpp)
