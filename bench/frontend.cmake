# The help window's topic switch over the shipped package (run under a display by hand).
add_executable(help_topics ${CMAKE_CURRENT_SOURCE_DIR}/help_topics.cpp)
# The real package's key, as the game has it.
target_link_libraries(help_topics PRIVATE bloop_frontend bloop_shell bloop_bpk_key)
add_dependencies(help_topics bloop_resources)
