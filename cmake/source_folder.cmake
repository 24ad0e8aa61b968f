# ostrel_source_folder(TARGET FOLDER): TARGET, and whatever links it, sees the
# headers of FOLDER (relative to the project root, e.g. router or app/window)
# as "FOLDER/x.h", and no other folder of the source tree. The include folder
# is one of its own in the build tree that holds only a link to FOLDER, so a
# source that includes a folder its library does not link fails to build.
include_guard(GLOBAL)

function(ostrel_source_folder target folder)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  set(link ${root}/${folder})
  set(source ${PROJECT_SOURCE_DIR}/${folder})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} linked)
  endif()
  # Made anew when the build folder is reused for a source tree moved elsewhere.
  if(NOT linked STREQUAL source)
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(REMOVE ${link})
    file(CREATE_LINK ${source} ${link} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
