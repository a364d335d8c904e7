# The program entry builds the screens of the front end, the editor and the
# game, whose folders come after this one; link them once every folder is in.
# The game screen is wired in only when it is part of the build; the flag
# also makes main.cpp compile again when it arrives.
function(bloop_link_program_entry)
  if(TARGET bloopland)
    foreach(dep IN ITEMS bloop_frontend bloop_editor bloop_gameview)
      if(TARGET ${dep})
        target_link_libraries(bloopland PRIVATE ${dep})
      endif()
    endforeach()
    if(TARGET bloop_gameview AND EXISTS ${CMAKE_SOURCE_DIR}/gameview/GameplayState.cpp)
      target_compile_definitions(bloopland PRIVATE BLOOPLAND_GAME_SCREEN=1)
    endif()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL bloop_link_program_entry)
