# The page as an installable app, beside the page's own build: the web app manifest and the
# icons (drawn by tools/zemmat-icon into dist/icons), copied into the page's folder, and the
# service worker, stamped with the hashes of everything in that folder once all of it is there.
set(web_app_icons zemmat-16.png zemmat-32.png zemmat-192.png zemmat-512.png zemmat-full-180.png
                  zemmat-full-512.png)
set(web_app_outputs "${ZEMMAT_WEB_DIR}/manifest.webmanifest")
add_custom_command(OUTPUT "${ZEMMAT_WEB_DIR}/manifest.webmanifest"
  COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/web/manifest.webmanifest"
          "${ZEMMAT_WEB_DIR}/"
  DEPENDS "${PROJECT_SOURCE_DIR}/web/manifest.webmanifest"
  COMMENT "Copying the web app manifest")
foreach(icon ${web_app_icons})
  add_custom_command(OUTPUT "${ZEMMAT_WEB_DIR}/icons/${icon}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ZEMMAT_WEB_DIR}/icons"
    COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/dist/icons/${icon}"
            "${ZEMMAT_WEB_DIR}/icons/"
    DEPENDS "${PROJECT_SOURCE_DIR}/dist/icons/${icon}")
  list(APPEND web_app_outputs "${ZEMMAT_WEB_DIR}/icons/${icon}")
endforeach()
add_custom_target(zemmat_app_files ALL DEPENDS ${web_app_outputs})

# Runs on every build (it rewrites sw.js only when a file changed), after every other target
# of the page's folder, including those defined after this file was read.
add_custom_target(zemmat_worker ALL
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${ZEMMAT_WEB_DIR} -DWORKER=${PROJECT_SOURCE_DIR}/web/sw.js
          -P ${PROJECT_SOURCE_DIR}/cmake/stamp_worker.cmake
  COMMENT "Stamping the service worker with the page's files"
  VERBATIM)
function(zemmat_worker_after_page)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  list(REMOVE_ITEM targets zemmat_worker)
  add_dependencies(zemmat_worker ${targets})
endfunction()
cmake_language(DEFER CALL zemmat_worker_after_page)
