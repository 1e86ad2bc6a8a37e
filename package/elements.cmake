# The stored elements of a package: attribute conversions, object and command elements, page and
# record files. Included by this folder's CMakeLists.txt into the static core.
set(PACKAGE_ELEMENT_SOURCES
    attributelists.h attributelists.cpp
    qpropertytransfer.h qpropertytransfer.cpp
    qwbobject.h qwbobject.cpp
    qwbcmd.h qwbcmd.cpp
    xmlfileopener.h xmlfileopener.cpp
    qpagesource.h qpagesource.cpp
    qwbrecordpage.h qwbrecordpage.cpp
    qwbfrontpage.h qwbfrontpage.cpp)
