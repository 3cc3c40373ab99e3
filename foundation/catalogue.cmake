# The message catalogue's constant table is generated from the reviewable
# table foundation/catalogue.tbl.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUON_CATALOGUE_INC ${CMAKE_CURRENT_BINARY_DIR}/generated/catalogue_table.inc)
add_custom_command(
  OUTPUT ${QUON_CATALOGUE_INC}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/foundation/catalogue_gen.py
          ${CMAKE_CURRENT_SOURCE_DIR}/foundation/catalogue.tbl ${QUON_CATALOGUE_INC}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/foundation/catalogue_gen.py
          ${CMAKE_CURRENT_SOURCE_DIR}/foundation/catalogue.tbl
  COMMENT "Generating the message catalogue table"
  VERBATIM)
target_sources(quoncore PRIVATE ${QUON_CATALOGUE_INC})
target_include_directories(quoncore PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
