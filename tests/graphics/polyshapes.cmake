# Tests of the drag-built shapes, the freehand polygon, the arc and the sector.
karvelo_add_test(tst_polyshapes SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_polyshapes.cpp LIBS graphics_core Qt6::Widgets)
karvelo_add_test(tst_polygon SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_polygon.cpp LIBS graphics_core Qt6::Widgets)
karvelo_add_test(tst_arc SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_arc.cpp LIBS graphics_core Qt6::Widgets)

# The stored form through the real document package, when it is part of the build.
if(TARGET Folvane)
    karvelo_add_test(tst_polyshapes_folvane SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_polyshapes_folvane.cpp
        LIBS graphics_core Qt6::Widgets Qt6::Xml)
    add_dependencies(tst_polyshapes_folvane Folvane)
endif()
