# The layers of the program, lowest first. A file belongs to a layer by its
# folder alone: a file under a ui/ folder (coupon/ui/, shell/ui/, ...) is a
# window and belongs to mirovex_ui; any other file belongs to the layer that
# names its folder, the longest name winning (platform/signing/ before platform/).
# A layer may use the layers listed before it, never one after it; only
# mirovex_ui links the widget and printing modules, so a widget header included
# below it does not compile.
set(MIROVEX_LAYERS core database fiscal services ui)
set(MIROVEX_LAYER_core platform shell)
set(MIROVEX_LAYER_database database)
set(MIROVEX_LAYER_fiscal platform/fiscalprinter platform/signing fiscalfiles)
set(MIROVEX_LAYER_services ecf coupon documents registration ecfconfig)
# The header that every widget or printing header includes first, made to fail
# below the windows, for a widget header reached by its module path (<QtWidgets/...>).
set(MIROVEX_NO_WIDGETS ${CMAKE_SOURCE_DIR}/cmake/no-widgets)

foreach(layer IN LISTS MIROVEX_LAYERS)
    set(MIROVEX_SOURCES_${layer})
endforeach()
foreach(folder IN LISTS MIROVEX_SOURCE_FOLDERS)
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
        ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    foreach(source IN LISTS folder_sources)
        set(source_layer)
        if(source MATCHES "(^|/)ui/")
            set(source_layer ui)
        else()
            set(longest 0)
            foreach(layer IN LISTS MIROVEX_LAYERS)
                foreach(layer_folder IN LISTS MIROVEX_LAYER_${layer})
                    string(LENGTH "${layer_folder}/" length)
                    string(SUBSTRING "${source}" 0 ${length} prefix)
                    if(prefix STREQUAL "${layer_folder}/" AND length GREATER longest)
                        set(source_layer ${layer})
                        set(longest ${length})
                    endif()
                endforeach()
            endforeach()
        endif()
        if(NOT source_layer)
            message(FATAL_ERROR "${source}: its folder belongs to no layer (cmake/Layers.cmake)")
        endif()
        list(APPEND MIROVEX_SOURCES_${source_layer} ${CMAKE_SOURCE_DIR}/${source})
    endforeach()
endforeach()

foreach(layer IN LISTS MIROVEX_LAYERS)
    add_library(mirovex_${layer} STATIC ${MIROVEX_SOURCES_${layer}})
    target_compile_options(mirovex_${layer} PUBLIC -Wall -Wextra $<$<BOOL:${MIROVEX_WARNINGS_AS_ERRORS}>:-Werror>)
    if(NOT layer STREQUAL "ui")
        # Headers that every widget or printing header includes first, made to
        # fail, for a widget header reached by its module path (<QtWidgets/...>).
        target_include_directories(mirovex_${layer} BEFORE PRIVATE ${MIROVEX_NO_WIDGETS})
    endif()
endforeach()

target_include_directories(mirovex_core PUBLIC ${CMAKE_SOURCE_DIR} ${FIREBIRD_INCLUDE_DIR})
target_compile_definitions(mirovex_core PUBLIC QT_NO_KEYWORDS)
target_link_libraries(mirovex_core PUBLIC Qt6::Core Qt6::Gui Qt6::Network OpenSSL::Crypto ${CMAKE_DL_LIBS})
target_link_libraries(mirovex_database PUBLIC mirovex_core)
qt_add_resources(mirovex_database "database_schema" PREFIX "/" BASE ${CMAKE_SOURCE_DIR} FILES database/schema.sql)
target_link_libraries(mirovex_fiscal PUBLIC mirovex_database Qt6::SerialPort)
target_link_libraries(mirovex_services PUBLIC mirovex_fiscal)
target_link_libraries(mirovex_ui PUBLIC mirovex_services Qt6::Widgets Qt6::PrintSupport)

add_library(mirovex INTERFACE)
target_link_libraries(mirovex INTERFACE mirovex_ui mirovex_services mirovex_fiscal mirovex_database mirovex_core)
