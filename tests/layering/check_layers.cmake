# Keeps the core free of Qt and of the GUI layers, and test doubles out of the product.
#
#   cmake -DSOURCE_DIR=<tree> -DCORE_SOURCES_FILE=<file> -P check_layers.cmake
#
# The core is every file of the Qt-free folders, every source of oberin_core (listed in
# CORE_SOURCES_FILE, one path a line: that is how the Qt-free half of upgrade/ is
# told from its windows) and every header of the tree these reach. None of
# them may include a Qt header or a header of ui/, app/ or dialogs/. Apart from that, no header
# outside tests/ may declare a class whose name starts with Fake or Scripted, and no folder may
# include a header of a folder above it in `folder_order`, so no two folders depend on each other.
# Prints each fault and the number of faults; fails when there is any.

cmake_minimum_required(VERSION 3.25)

set(qt_free_folders common device sim model response formats transfer manager cli)
set(gui_folders ui app dialogs)
set(product_folders ${qt_free_folders} graph upgrade ${gui_folders})
# The folders from the bottom up: each may use those before it. The command-line tool comes
# before the editors, so it is built from the core alone.
set(folder_order common device model response formats upgrade sim transfer cli manager ui graph
    dialogs app)

set(include_line "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]+[>\"])")
# <QString>, <QtCore/QObject>, <qglobal.h>
set(qt_header "^<(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9]*/.*|q[a-z0-9_]*\\.h)>$")
list(JOIN gui_folders "|" gui_alternatives)
set(gui_header "^\"(${gui_alternatives})/")
set(test_double "(class|struct)[ \t]+((Fake|Scripted)[A-Za-z0-9_]*)")

set(faults "")
set(fault_count 0)
macro(add_fault text)
    string(APPEND faults "${text}\n")
    math(EXPR fault_count "${fault_count} + 1")
endmacro()

# The core, relative to SOURCE_DIR.
set(pending "")
foreach(folder IN LISTS qt_free_folders)
    file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h
         ${SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND pending ${found})
endforeach()
file(STRINGS ${CORE_SOURCES_FILE} core_sources)
foreach(source IN LISTS core_sources)
    if(IS_ABSOLUTE "${source}")
        file(RELATIVE_PATH source ${SOURCE_DIR} ${source})
    endif()
    list(APPEND pending ${source})
endforeach()

# Walks the includes of the core; a project header a core file includes is core as well.
set(seen "")
while(pending)
    list(POP_FRONT pending file)
    if(file IN_LIST seen OR NOT EXISTS ${SOURCE_DIR}/${file})
        continue()
    endif()
    list(APPEND seen ${file})
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "${include_line}")
    foreach(line IN LISTS lines)
        string(REGEX MATCH "${include_line}" _ "${line}")
        set(header "${CMAKE_MATCH_1}")
        if(header MATCHES "${qt_header}")
            add_fault("${file}: a Qt-free file includes the Qt header ${header}")
        elseif(header MATCHES "${gui_header}")
            add_fault("${file}: a Qt-free file includes the GUI header ${header}")
        elseif(header MATCHES "^\"(.*)\"$" AND EXISTS ${SOURCE_DIR}/${CMAKE_MATCH_1})
            list(APPEND pending ${CMAKE_MATCH_1})
        endif()
    endforeach()
endwhile()

foreach(folder IN LISTS product_folders)
    file(GLOB_RECURSE headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
        file(STRINGS ${SOURCE_DIR}/${header} lines REGEX "${test_double}")
        foreach(line IN LISTS lines)
            string(REGEX MATCH "${test_double}" _ "${line}")
            add_fault("${header}: a product header declares the test double ${CMAKE_MATCH_2}")
        endforeach()
    endforeach()
endforeach()

foreach(folder IN LISTS product_folders)
    list(FIND folder_order ${folder} own_rank)
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h
         ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "${include_line}")
        foreach(line IN LISTS lines)
            string(REGEX MATCH "${include_line}" _ "${line}")
            if(NOT CMAKE_MATCH_1 MATCHES "^\"([a-z_]+)/")
                continue()
            endif()
            list(FIND folder_order ${CMAKE_MATCH_1} used_rank)
            if(used_rank GREATER own_rank)
                add_fault("${file}: ${folder}/ uses ${CMAKE_MATCH_1}/, a folder above it")
            endif()
        endforeach()
    endforeach()
endforeach()

message("${faults}layering faults: ${fault_count}")
if(fault_count GREATER 0)
    message(FATAL_ERROR "the core includes GUI or Qt headers, a product header declares a test double, or a folder uses one above it")
endif()
