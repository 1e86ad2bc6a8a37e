# Tests of the drag-built shapes, the freehand polygon, the arc and the sector.
karvelo_add_test(tst_polyshapes SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_polyshapes.cpp LIBS graphics_core Qt6::Widgets)
karvelo_add_test(tst_polygon SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_polygon.cpp LIBS graphics_core Qt6::Widgets)
karvelo_add_test(tst_arc SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_arc.cpp LIBS graphics_core Qt6::Widgets)
