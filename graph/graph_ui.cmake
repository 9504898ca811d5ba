# The graph controls drawn on the skin framework. Included from the GUI part of the top-level
# build, since the rest of this folder is the Qt-free response math of oberin_core.
add_library(oberin_graph_ui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/label_text_style.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plot_painting.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui_equalizer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui_equalizer_ac.cpp
    ${CMAKE_CURRENT_LIST_DIR}/circle_progress_ui.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sbutton_ui.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui_equalizer_view.cpp)
target_link_libraries(oberin_graph_ui PUBLIC oberin_ui)
oberin_target_defaults(oberin_graph_ui)
