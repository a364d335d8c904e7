# The program entry builds the screens of the front end, the editor and the
# game, whose folders come after this one; link them once every folder is in.
function(bloop_link_program_entry)
  if(TARGET bloopland)
    foreach(dep IN ITEMS bloop_frontend bloop_editor bloop_gameview)
      if(TARGET ${dep})
        target_link_libraries(bloopland PRIVATE ${dep})
      endif()
    endforeach()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL bloop_link_program_entry)
