# What every page of the trainer shares: the application object, the page registry, the seams,
# the file browser and the helpers pages build their controls with. The setup pages and the
# analysis pages are libraries of their own that link this one; they reach each other only
# through the registry's page ids.
add_library(talverwick_pages STATIC
    ${CMAKE_CURRENT_LIST_DIR}/control_help.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_seams.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_browser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_information.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_lists.cpp
    ${CMAKE_CURRENT_LIST_DIR}/guide_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/installed_examples.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_boxes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/network_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_parts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_placement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_seams.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_folder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/trainer_app.cpp
    ${CMAKE_CURRENT_LIST_DIR}/up_down_spinner.cpp
)
target_include_directories(talverwick_pages PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# The built-in guide (F1), bundled so that it reads offline.
qt_add_resources(talverwick_pages guide
    PREFIX /guide
    BASE ${CMAKE_CURRENT_LIST_DIR}/guide
    FILES ${CMAKE_CURRENT_LIST_DIR}/guide/guide.html
)
target_link_libraries(talverwick_pages PUBLIC
    talverwick_engine talverwick_number_forms talverwick_report talverwick_frame
    Qt6::Widgets Qt6::Charts Qt6::PrintSupport)
target_link_libraries(talverwick_pages PRIVATE talverwick_version)
target_compile_definitions(talverwick_pages PRIVATE
    TALVERWICK_EXAMPLES_FROM_PROGRAMS="${TALVERWICK_EXAMPLES_FROM_PROGRAMS}")
talverwick_warnings(talverwick_pages)
