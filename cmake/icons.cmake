# The application icon is drawn once, as SVG (data/icons); its PNG sizes are rendered from it at build time.
find_program(TENSTACK_RSVG_CONVERT rsvg-convert)

# tenstack_render_icon(<svg> <size> <png>): a custom command making <png> at <size> x <size> pixels.
function(tenstack_render_icon svg size png)
  get_filename_component(folder ${png} DIRECTORY)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                     COMMAND ${TENSTACK_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
                     DEPENDS ${svg} VERBATIM)
endfunction()
