# The image, the stamp and the text object.
list(APPEND GRAPHICS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicpicture.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicpicture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicimage.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicimage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicsigil.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphicsigil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qgraphictext.h
    ${CMAKE_CURRENT_LIST_DIR}/qgraphictext.cpp)
