# karvelo_icon_resources(TARGET NAME FOLDER THEME alias=path ...)
# Compiles the pictures of FOLDER into the resource bundle NAME (Q_INIT_RESOURCE(NAME)) of TARGET.
# Every committed *.svg of FOLDER is a picture of our own; each THEME entry names an icon of the
# Adwaita theme (relative to its scalable folder), copied from the installed theme at build time.
# Each picture is listed as "alias.png" (buttons name their pictures without a suffix and the image
# reader tries ".png", then reads the SVG by its content) and as "alias@2x.png" and "alias@2x",
# twice the size, which icons pick on screens of twice the pixel density.
set(KARVELO_ICON_WRAP ${CMAKE_CURRENT_LIST_DIR}/iconwrap.cmake)

find_path(KARVELO_ICON_THEME_DIR NAMES actions/document-new-symbolic.svg
    PATHS /usr/share/icons/Adwaita/scalable NO_DEFAULT_PATH)
if(NOT KARVELO_ICON_THEME_DIR)
    message(FATAL_ERROR "The Adwaita icon theme (package adwaita-icon-theme) is missing: run scripts/install-deps")
endif()

function(karvelo_icon_resources)
    cmake_parse_arguments(ARG "" "TARGET;NAME;FOLDER" "THEME" ${ARGN})
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_icons)
    file(GLOB own CONFIGURE_DEPENDS ${ARG_FOLDER}/*.svg)
    set(entries)
    foreach(file IN LISTS own)
        get_filename_component(alias ${file} NAME_WE)
        list(APPEND entries "${alias}|${file}|")
    endforeach()
    foreach(pair IN LISTS ARG_THEME)
        string(REPLACE "=" ";" parts ${pair})
        list(GET parts 0 alias)
        list(GET parts 1 path)
        if(EXISTS ${ARG_FOLDER}/${alias}.svg)
            message(FATAL_ERROR "${alias}: both a theme icon and our own picture")
        endif()
        if(NOT EXISTS ${KARVELO_ICON_THEME_DIR}/${path})
            message(FATAL_ERROR "${alias}: the icon theme has no ${path}")
        endif()
        list(APPEND entries "${alias}|${KARVELO_ICON_THEME_DIR}/${path}|-DBOX=24,-DPAD=2")
    endforeach()

    set(qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
    set(outputs)
    foreach(entry IN LISTS entries)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 alias)
        list(GET parts 1 source)
        list(GET parts 2 extra)
        string(REPLACE "," ";" extra "${extra}")
        foreach(scale 1 2)
            set(dst ${out}/${alias}_${scale}x.svg)
            add_custom_command(OUTPUT ${dst}
                COMMAND ${CMAKE_COMMAND} -DSRC=${source} -DDST=${dst} -DSCALE=${scale} ${extra}
                    -P ${KARVELO_ICON_WRAP}
                DEPENDS ${source} ${KARVELO_ICON_WRAP}
                VERBATIM)
            list(APPEND outputs ${dst})
        endforeach()
        string(APPEND qrc "    <file alias=\"${alias}.png\">${ARG_NAME}_icons/${alias}_1x.svg</file>\n"
            "    <file alias=\"${alias}@2x.png\">${ARG_NAME}_icons/${alias}_2x.svg</file>\n"
            "    <file alias=\"${alias}@2x\">${ARG_NAME}_icons/${alias}_2x.svg</file>\n")
    endforeach()
    string(APPEND qrc "</qresource>\n</RCC>\n")
    set(qrcfile ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.qrc)
    file(CONFIGURE OUTPUT ${qrcfile} CONTENT "${qrc}" @ONLY)

    set(cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${ARG_NAME}_icons.cpp)
    add_custom_command(OUTPUT ${cpp}
        COMMAND Qt6::rcc --name ${ARG_NAME} --output ${cpp} ${qrcfile}
        DEPENDS ${qrcfile} ${outputs}
        VERBATIM)
    # The target may live in another folder: the custom target orders the step before it.
    add_custom_target(${ARG_NAME}_icons DEPENDS ${cpp})
    add_dependencies(${ARG_TARGET} ${ARG_NAME}_icons)
    set_source_files_properties(${cpp} TARGET_DIRECTORY ${ARG_TARGET}
        PROPERTIES GENERATED ON SKIP_AUTOGEN ON SKIP_UNITY_BUILD_INCLUSION ON)
    target_sources(${ARG_TARGET} PRIVATE ${cpp})
endfunction()
