# End-to-end tests of TavrinoLink.exe itself (tests/e2e/test_link_*.py). The
# test_*.py pattern above already adds them; here they also get the label
# "link", so that `ctest -L link` runs only them, and a time limit that fits
# their several program starts per module.
file(GLOB link_e2e_modules CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_link_*.py)
foreach(path IN LISTS link_e2e_modules)
  get_filename_component(module ${path} NAME_WE)
  set_tests_properties(e2e.${module} PROPERTIES LABELS "e2e;link" TIMEOUT 600)
endforeach()
