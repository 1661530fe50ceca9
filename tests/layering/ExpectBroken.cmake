# The check itself: over a small tree with every kind of wrong edge it must
# fail and name each one, and pass over none of the right ones.
execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${FIXTURE} -P "${CHECK}"
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the layering check passed a tree with upward includes:\n${out}${err}")
endif()
set(expected
    "engine/Upward.h includes <SDL.h>"
    "engine/Upward.h includes scenes/MainScene.h"
    "scenes/Upward.cpp includes <jni.h>"
    "scenes/Upward.cpp includes platform/sdl/GameWindow.h"
    "scenes/Upward.cpp includes engine/scene/SceneManager.h"
    "bridge/Upward.cpp includes app/GameApplication.h")
foreach(e IN LISTS expected)
  string(FIND "${err}" "${e}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the layering check did not name \"${e}\":\n${err}")
  endif()
endforeach()
foreach(fine "engine/core/Geometry.h" "<vector>" "bridge/Host.h" "engine/core/Log.h")
  string(FIND "${err}" "includes ${fine}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the layering check refused a downward include, ${fine}:\n${err}")
  endif()
endforeach()
