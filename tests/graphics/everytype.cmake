# A page of every kind through the real document package, saved as a file and opened again.
if(TARGET Folvane AND TARGET Packrell)
    karvelo_add_test(tst_everytype_folvane SOURCES tst_everytype_folvane.cpp
        LIBS graphics_core Qt6::Widgets Qt6::Xml TIMEOUT 120)
    add_dependencies(tst_everytype_folvane Folvane Packrell Sombrix)
endif()
