# Tests of the highlighter, the flat pen, the brush pen and the texture pen.
karvelo_add_test(tst_transpen SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_transpen.cpp LIBS graphics_core Qt6::Widgets)
karvelo_add_test(tst_flatpen SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_flatpen.cpp LIBS graphics_core Qt6::Widgets)
karvelo_add_test(tst_brushpen SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_brushpen.cpp LIBS graphics_core Qt6::Widgets)
karvelo_add_test(tst_texturepen SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_texturepen.cpp LIBS graphics_core Qt6::Widgets)
karvelo_add_test(tst_pens_replay SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pens_replay.cpp LIBS graphics_core Qt6::Widgets)
karvelo_add_test(tst_pens_sombrix SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pens_sombrix.cpp LIBS graphics_core)
add_dependencies(tst_pens_sombrix Sombrix)

# The stored form through the real document package, zipped and opened again.
if(TARGET Folvane AND TARGET Packrell)
    karvelo_add_test(tst_pens_folvane SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pens_folvane.cpp
        LIBS graphics_core Qt6::Xml TIMEOUT 60)
    add_dependencies(tst_pens_folvane Folvane Packrell)
endif()
# A pen drawn over part of the page paints that part as a drawing of the whole pen.
karvelo_add_test(tst_pen_partialdraw SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pen_partialdraw.cpp
    LIBS graphics_core Qt6::Widgets)
