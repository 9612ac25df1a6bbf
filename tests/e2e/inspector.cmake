# End-to-end tests of TavrinoLinkCheck.exe (tests/e2e/inspector_*.py), run
# like the other end-to-end tests.
file(GLOB inspector_e2e_modules CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/inspector_*.py)
foreach(path IN LISTS inspector_e2e_modules)
  get_filename_component(module ${path} NAME_WE)
  tavrino_e2e_test(${module})
endforeach()
