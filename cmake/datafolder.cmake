# Lays out the program's data folder beside the program (run with -DDATA_DIR=<folder>): the public
# gallery with an empty index, which the gallery needs before anything can be added to it. An index
# that is already there holds the administrator's gallery and is never written over.
if(NOT DATA_DIR)
    message(FATAL_ERROR "datafolder.cmake: DATA_DIR is not set")
endif()
file(MAKE_DIRECTORY "${DATA_DIR}/Gallerys")
if(NOT EXISTS "${DATA_DIR}/Gallerys/GalleryIndex.xml")
    file(WRITE "${DATA_DIR}/Gallerys/GalleryIndex.xml" "<?xml version='1.0'?>\n<content/>\n")
endif()
