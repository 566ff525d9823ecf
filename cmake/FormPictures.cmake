# The main form's interface pictures: SVG sources in Resources/ui, rendered to PNG
# beside them at build time (the program reads Resources/ from beside itself, and the
# build folder's Resources/ links to the source tree's). Their PNGs are build products,
# ignored by Resources/ui/.gitignore.
add_executable(favels_render_svg ${CMAKE_SOURCE_DIR}/buildtools/RenderSvg.cpp)
target_link_libraries(favels_render_svg PRIVATE Qt5::Svg Qt5::Gui)

set(FAVELS_FORM_PICTURES
  arrow arrow_down_sm arrow_up_sm brush_over brush_press cam_normal cam_over cam_press
  checkbox_checked checkbox_checked_disabled checkbox_pressed checkbox_unchecked
  checkbox_unchecked_disabled erase_normal erase_over erase_press favel_normal favel_over
  favel_press favelgrid_normal favelgrid_over favelgrid_press freetransform_normal
  freetransform_over freetransform_press glow_normal glow_over glow_press handle
  layertransform_normal layertransform_over layertransform_press line_normal line_over
  line_press outline_over outline_press pan_over pan_press pixelgrid_normal pixelgrid_over
  pixelgrid_press radiobutton_checked radiobutton_unchecked radiobutton_unchecked_pressed
  selectFavels_normal selectFavels_over selectFavels_press selectPixels_normal
  selectPixels_over selectPixels_press select_normal select_over select_press
  sidearrow_normal swap_normal swap_press zoom_over zoom_press
  FV settings_small_over url_normal url_over
  splashscreen-credits
  layertransformarrows_480
  blank
)

# The canvas cursors, 32 x 32, under Resources/ui/cursors.
set(FAVELS_CURSOR_PICTURES
  alt_cross alt_half_cross colorDrop colorDrop_half cross cross+ cross- Cursor_FT_CopyAxis
  Cursor_FT_MoveAxis Cursor_FT_Rotate Cursor_FT_Scale Cursor_FT_Scale_Copy erase fill
  gradient_cursor move move_copy noise_cursor pan wand wand_minus wand_plus zoomIn zoomOut
)
list(TRANSFORM FAVELS_CURSOR_PICTURES PREPEND cursors/)

# The tool options strip's pictures: its forms' buttons and the tool groups' entries.
set(FAVELS_TOOL_OPTION_PICTURES
  circle_iso_normal circle_iso_over circle_iso_press circle_normal circle_over circle_press
  gradient_normal gradient_over gradient_press gradientlinear_normal gradientlinear_over
  gradientlinear_press gradientradial_normal gradientradial_over gradientradial_press
  lasso_normal lasso_over lasso_press marquee_over marquee_press noise_normal noise_over
  noise_press outline_draw_normal outline_draw_over outline_draw_press outline_erase_normal
  outline_erase_over outline_erase_press outline_fill_normal outline_fill_over
  outline_fill_press outline_fillerase_normal outline_fillerase_over outline_fillerase_press
  polyLasso_normal polyLasso_over polyLasso_press selectFavels_disabled selectPixels_disabled
  wand_normal wand_over wand_press zoom_in_normal zoom_in_over zoom_in_press zoom_out_normal
  zoom_out_over zoom_out_press
)
list(APPEND FAVELS_FORM_PICTURES ${FAVELS_TOOL_OPTION_PICTURES})

# The layer tree's row pictures, 20 pixels high, and the property rows' key button.
set(FAVELS_LAYER_TREE_PICTURES
  Folder_normal folder pixelLayer vectorLayer instance adjustment_normal
  eye_closed eye_open eye_pressed onion onion_outline locked locked_down clipmaskindicate
  key_normal key_over key_press settings_select
)
list(APPEND FAVELS_FORM_PICTURES ${FAVELS_LAYER_TREE_PICTURES})

# The display modes' pictures: the Shape panel's mode icons, the Shards pane's
# aspect-ratio presets, shape brushes and mode icon, and the Squares brush buttons.
set(FAVELS_MODE_PICTURES
  Standard_over Shards_over Voronoi_over Custom_over Pixel_over Zuravo_over
  ZuravoWidth_Equilateral ZuravoWidth_2_1 ZuravoWidth_3_1 ZuravoWidth_Exel ZuravoWidth_Custom
  ShardsZuravoButtonUp ShardsZuravoButtonDown ShardsHalfTri120ButtonUp ShardsHalfTri120ButtonDown
  ShardsHalfTri60ButtonUp ShardsHalfTri60ButtonDown ShardsHalfTriFlatButtonUp ShardsHalfTriFlatButtonDown
  ShardsButtonUp ShardsButtonDown ShardsHorizontalUp ShardsHorizontalDown ShardshexUp ShardshexDown
  ShardsSmallhexUp ShardsSmallhexDown X-el_over X-el_checked ShardsModeIcon
  circle_brush circle_brush_selected square_brush square_brush_selected
)
# The brush options bar's mode buttons and polygon shape icons.
set(FAVELS_BRUSH_BAR_PICTURES
  paintbrush_normal paintbrush_over paintbrush_press pencil_normal pencil_over pencil_press
  airbrush_normal airbrush_over airbrush_press polyboxCircle polyboxTriangle polyboxSquare polyboxPoly
)
list(APPEND FAVELS_FORM_PICTURES ${FAVELS_BRUSH_BAR_PICTURES})
# The Brush page's pictures: the disabled mode buttons and preset options button, and the
# texture grid's "Add Custom" and "Browse Add-Ons" entries (64 x 64).
set(FAVELS_BRUSH_EDITOR_PICTURES
  paintbrush_disabled pencil_disabled airbrush_disabled settings_disabled addfile browsefiles
)
list(APPEND FAVELS_FORM_PICTURES ${FAVELS_BRUSH_EDITOR_PICTURES})
list(APPEND FAVELS_FORM_PICTURES ${FAVELS_MODE_PICTURES})
# The timeline panel's pictures: its buttons (20 x 20), thumbnail-size mountains,
# frame dots, looping markers, playhead and the tween buttons (64 x 64) with their
# small pictures (16 x 16).
set(FAVELS_TIMELINE_PICTURES
  add_normal add_over add_press add_next_normal add_next_over add_next_press
  add_next_disabled mask_normal mask_over mask_press mask_disabled clipmask_normal
  clipmask_over clipmask_press clipmask_disabled adjustment_over adjustment_press
  duplicate_normal duplicate_over duplicate_press duplicate_disabled addpixel_normal
  addpixel_over addpixel_press addpixel_disabled loop_normal loop_over loop_press
  firstframe_normal firstframe_over firstframe_press prevframe_normal prevframe_over
  prevframe_press play_normal play_over play_press pause_normal pause_over pause_press
  nextframe_normal nextframe_over nextframe_press lastframe_normal lastframe_over
  lastframe_press loop_hover folder_over folder_press mountain_small mountain_big CelFilled
  CelEmpty loop_rewind loop_approach playhead tween_linear_normal tween_linear_over
  tween_linear_press tween_linear_small tween_easeIn_normal tween_easeIn_over
  tween_easeIn_press tween_easeIn_small tween_easeOut_normal tween_easeOut_over
  tween_easeOut_press tween_easeOut_small tween_S_normal tween_S_over tween_S_press
  tween_S_small tween_step_normal tween_step_over tween_step_press tween_step_small
  tween_step_now_normal tween_step_now_over tween_step_now_press tween_step_now_small
  tween_reverse_S_normal tween_reverse_S_over tween_reverse_S_press tween_reverse_S_small
)
list(APPEND FAVELS_FORM_PICTURES ${FAVELS_TIMELINE_PICTURES})
# The sub-loop rows' bounce button (20 x 20): plain and bouncing, up, pressed and hovered.
set(FAVELS_LOOPLET_PICTURES
  looplet_normal_up looplet_normal_down looplet_normal_hover
  looplet_pingpong_up looplet_pingpong_down looplet_pingpong_hover
)
list(APPEND FAVELS_FORM_PICTURES ${FAVELS_LOOPLET_PICTURES})

# The brush tips under Resources/BrushTextures, whose names list "_circle" and "_square" first.
set(FAVELS_BRUSH_TIP_PICTURES _circle _square Grain)

set(pictures)
# Renders Resources/<folder>/<name>.svg to the PNG beside it for each name.
function(favels_render_pictures folder)
  foreach(name ${ARGN})
    set(svg ${CMAKE_SOURCE_DIR}/Resources/${folder}/${name}.svg)
    set(png ${CMAKE_SOURCE_DIR}/Resources/${folder}/${name}.png)
    # Qt keeps a few allocations to its exit, which a sanitizer build must not fail on.
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:favels_render_svg> ${svg} ${png}
      DEPENDS favels_render_svg ${svg} VERBATIM)
    list(APPEND pictures ${png})
  endforeach()
  set(pictures ${pictures} PARENT_SCOPE)
endfunction()
favels_render_pictures(ui ${FAVELS_FORM_PICTURES} ${FAVELS_CURSOR_PICTURES})
favels_render_pictures(BrushTextures ${FAVELS_BRUSH_TIP_PICTURES})
add_custom_target(favels_form_pictures ALL DEPENDS ${pictures})
add_dependencies(Favels favels_form_pictures)
