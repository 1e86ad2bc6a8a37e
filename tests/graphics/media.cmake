# The image, the stamp and the text object.
karvelo_add_test(tst_image SOURCES tst_image.cpp tst_image_util.h LIBS graphics_core)
karvelo_add_test(tst_sigil SOURCES tst_sigil.cpp tst_image_util.h LIBS graphics_core)
karvelo_add_test(tst_text SOURCES tst_text.cpp LIBS graphics_core)
karvelo_add_test(tst_image_replay SOURCES tst_image_replay.cpp tst_image_util.h LIBS graphics_core Qt6::Widgets)
karvelo_add_test(tst_image_sombrix SOURCES tst_image_sombrix.cpp LIBS graphics_core)
add_dependencies(tst_image_sombrix Sombrix)

# The stored form through the real document package, saved as a file and opened again.
if(TARGET Folvane)
    karvelo_add_test(tst_image_folvane SOURCES tst_image_folvane.cpp tst_image_util.h
        LIBS graphics_core Qt6::Xml TIMEOUT 120)
    add_dependencies(tst_image_folvane Folvane)
    if(TARGET Packrell)
        add_dependencies(tst_image_folvane Packrell)
    endif()
    karvelo_add_test(tst_text_folvane SOURCES tst_text_folvane.cpp LIBS graphics_core Qt6::Xml)
    add_dependencies(tst_text_folvane Folvane)
endif()
