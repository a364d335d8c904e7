# The help window's topic switch over the shipped package (run under a display by hand).
add_executable(help_topics ${CMAKE_CURRENT_SOURCE_DIR}/help_topics.cpp)
target_link_libraries(help_topics PRIVATE bloop_frontend)
# The real package's key, as the game has it.
if(TARGET bloop_bpk_key)
  target_link_libraries(help_topics PRIVATE bloop_bpk_key)
endif()
add_dependencies(help_topics bloop_resources)
