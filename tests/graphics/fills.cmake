# The flood fill, the scratch-off cover and the group.
karvelo_add_test(tst_quickfill SOURCES tst_quickfill.cpp LIBS graphics_core TIMEOUT 60)
karvelo_add_test(tst_flood SOURCES tst_flood.cpp LIBS graphics_core Qt6::Widgets TIMEOUT 60)
karvelo_add_test(tst_scrape SOURCES tst_scrape.cpp LIBS graphics_core Qt6::Widgets)
karvelo_add_test(tst_group SOURCES tst_group.cpp tst_shapes_util.h LIBS graphics_core)

# Through the loaded plug-ins and the real document package, when it is part of the build.
if(TARGET Folvane)
    karvelo_add_test(tst_group_folvane SOURCES tst_group_folvane.cpp LIBS graphics_core Qt6::Xml)
    add_dependencies(tst_group_folvane Folvane Sombrix)
    # Hostile pages: each must read quickly and leave nothing from outside in a later package.
    karvelo_add_test(tst_flood_hostile SOURCES tst_flood_hostile.cpp LIBS graphics_core Qt6::Xml TIMEOUT 120)
    add_dependencies(tst_flood_hostile Folvane Sombrix)
endif()
