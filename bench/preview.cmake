# The benchmarks of the attachment preview and of loading an invoice into the
# main window; included from this folder's CMakeLists.txt.
if(NOT KESTRILA_GUI)
  return()
endif()

add_executable(kestrila_bench_preview ${CMAKE_CURRENT_LIST_DIR}/bench_preview.cpp)
target_link_libraries(kestrila_bench_preview PRIVATE kestrila_benchsupport kestrila_ui kestrila_shrinkpicture
                                                     presentation_testsupport benchmark::benchmark)

# Both run the preview through the helper program, found beside them.
kestrila_helper_beside(${CMAKE_CURRENT_BINARY_DIR})

add_executable(kestrila_bench_open ${CMAKE_CURRENT_LIST_DIR}/bench_open.cpp)
target_link_libraries(kestrila_bench_open PRIVATE kestrila_benchsupport kestrila_ui kestrila_invoicegen
                                                  benchmark::benchmark)

# Prove they still build, run and check their pictures and views; a small
# document and small invoices and a minimal time, so no figure means anything.
foreach(bench kestrila_bench_preview kestrila_bench_open)
  add_test(NAME bench.smoke.${bench} COMMAND ${bench} --benchmark_min_time=0.01)
  set_tests_properties(bench.smoke.${bench} PROPERTIES
    ENVIRONMENT "KESTRILA_BENCH_SMALL=1;QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endforeach()
