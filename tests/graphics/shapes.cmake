# The shape base, the straight line, rectangle, ellipse and circle, and the selection frames.
karvelo_add_test(tst_shapes SOURCES tst_shapes.cpp tst_shapes_util.h LIBS graphics_core)
karvelo_add_test(tst_shapes_paint SOURCES tst_shapes_paint.cpp tst_shapes_util.h LIBS graphics_core Qt6::Widgets)
karvelo_add_test(tst_beeline SOURCES tst_beeline.cpp tst_shapes_util.h LIBS graphics_core)
karvelo_add_test(tst_focuscap SOURCES tst_focuscap.cpp tst_shapes_util.h LIBS graphics_core)
karvelo_add_test(tst_shapes_sombrix SOURCES tst_shapes_sombrix.cpp tst_shapes_util.h LIBS graphics_core)
add_dependencies(tst_shapes_sombrix Sombrix)

# The stored form through the real document package, when it is part of the build.
if(TARGET Folvane)
    karvelo_add_test(tst_shapes_folvane SOURCES tst_shapes_folvane.cpp tst_shapes_util.h
        LIBS graphics_core Qt6::Xml)
    add_dependencies(tst_shapes_folvane Folvane)
endif()
