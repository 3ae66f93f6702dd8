# Plays the example game headless through the title, the story and back to the title, and
# checks the exit status, that nothing was warned about, and the engine's state at a few
# moments of the play. Called by CTest with -D PLAYER=… GAME=… INPUT=… WORK=….

cmake_minimum_required(VERSION 3.25)

# Each check: time in ms | path into the state dump | expected value.
set(checks
    "700|TaskCode|7340290"                                      # the title menu waits
    "1900|MsgLines 0|駅前の広場には、朝の光があふれていた。"     # narration: no name
    "1900|MsgName|"                                             # (null reads as empty)
    "2900|MsgName|ハナ"                                         # a speaker
    "2900|MsgLines 1|　きたいな。どこへ行こうか？」"             # continuation indented
    "3450|ChoiceCount|2"
    "3700|ScVar 1|1"                                            # the first option
    "8300|SysVar 101|1"                                         # scene 101 unlocked
    "8300|LayerPic 0|201"                                       # the event picture shown
    "9500|TaskCode|7340290"                                     # `end`: the title again
    "9500|CurScript|1")

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${GAME}/GRP.IFP ${GAME}/SCR.IFP DESTINATION ${WORK})

set(args --headless --seed 1 --run-ms 10000 --input ${INPUT})
set(times)
foreach(check IN LISTS checks)
    string(REPLACE "|" ";" parts "${check}")
    list(GET parts 0 time)
    list(APPEND times ${time})
endforeach()
list(REMOVE_DUPLICATES times)
foreach(time IN LISTS times)
    list(APPEND args --state ${time}:${WORK}/state-${time}.json)
endforeach()

execute_process(COMMAND ${PLAYER} ${args} ${WORK}
    RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "kelvane exited with ${status}: ${errors}")
endif()
if(NOT errors STREQUAL "")
    message(FATAL_ERROR "kelvane wrote to stderr:\n${errors}")
endif()

foreach(check IN LISTS checks)
    string(REPLACE "|" ";" parts "${check}")
    list(GET parts 0 time)
    list(GET parts 1 path)
    list(GET parts 2 expected)
    file(READ ${WORK}/state-${time}.json json)
    string(REPLACE " " ";" keys "${path}")
    string(JSON actual ERROR_VARIABLE error GET "${json}" ${keys})
    if(error)
        message(SEND_ERROR "at ${time} ms, ${path}: ${error}")
    elseif(NOT actual STREQUAL expected)
        message(SEND_ERROR "at ${time} ms, ${path}: expected '${expected}', got '${actual}'")
    endif()
endforeach()
