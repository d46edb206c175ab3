# Run by ctest as a script: cmake -DBUILD=<build folder> -DCONFIG=<configuration> -DDESTINO=<work folder>
#   -DDOCUMENTOS=<the package's documents, under the prefix> -P
# Installs the build under DESTINO/prefixo, checks the operator's guide among the documents, runs every
# installed program with --help, then the installed launcher with --verificar in an empty data folder,
# each under a time limit.
file(REMOVE_RECURSE "${DESTINO}")
set(Prefixo "${DESTINO}/prefixo")

function(Executa Descricao)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE Status OUTPUT_VARIABLE Saida ERROR_VARIABLE Erros
                  TIMEOUT 30)
  if(NOT Status STREQUAL "0")
    message(FATAL_ERROR "${Descricao}: ${Status}\n${Saida}${Erros}")
  endif()
  set(Saida "${Saida}" PARENT_SCOPE)
endfunction()

Executa("cmake --install" "${CMAKE_COMMAND}" --install "${BUILD}" --config "${CONFIG}" --prefix "${Prefixo}")

# The operator's guide, with every picture it shows beside it.
set(Guia "${Prefixo}/${DOCUMENTOS}/guia")
if(NOT EXISTS "${Guia}/guia.html")
  message(FATAL_ERROR "The operator's guide was not installed in ${Guia}")
endif()
file(READ "${Guia}/guia.html" Texto)
string(REGEX MATCHALL "src=\"[^\"]+\"" Figuras "${Texto}")
if(NOT Figuras)
  message(FATAL_ERROR "The installed guide shows no picture: ${Guia}/guia.html")
endif()
foreach(Figura IN LISTS Figuras)
  string(REGEX REPLACE "src=\"([^\"]+)\"" "\\1" Arquivo "${Figura}")
  if(NOT EXISTS "${Guia}/${Arquivo}")
    message(FATAL_ERROR "The installed guide shows ${Arquivo}, not installed beside it in ${Guia}")
  endif()
endforeach()

# No program may show a window or touch the user's data folder.
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{VORTIM_DADOS} "${DESTINO}/ajuda")
file(GLOB Programas "${Prefixo}/bin/*")
list(LENGTH Programas Quantos)
if(Quantos LESS 2)
  message(FATAL_ERROR "Too few programs installed in ${Prefixo}/bin: ${Programas}")
endif()
foreach(Programa IN LISTS Programas)
  Executa("${Programa} --help" "${Programa}" --help)
  if(NOT Saida MATCHES "--help")
    message(FATAL_ERROR "${Programa} --help printed no help:\n${Saida}")
  endif()
endforeach()

set(Dados "${DESTINO}/dados")
file(MAKE_DIRECTORY "${Dados}")
set(ENV{VORTIM_DADOS} "${Dados}")
Executa("vortimbalanca --verificar" "${Prefixo}/bin/vortimbalanca" --verificar)
foreach(Feito IN ITEMS Base/LOCAL.DB Log)
  if(NOT EXISTS "${Dados}/${Feito}")
    message(FATAL_ERROR "The program started by its launcher made no ${Dados}/${Feito}")
  endif()
endforeach()
file(REMOVE_RECURSE "${DESTINO}")
message(STATUS "Installed and started: ${Programas}")
