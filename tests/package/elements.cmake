# Tests of the stored elements of a package: exact attribute texts, and page and record files
# written, released and read back through new objects.
karvelo_add_test(tst_elementencoding SOURCES tst_elementencoding.cpp LIBS package_core)
karvelo_add_test(tst_elementstorage SOURCES tst_elementstorage.cpp LIBS package_core)
