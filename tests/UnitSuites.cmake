# The suites that need neither OpenGL nor an X server, declared once for
# both systems. tests/CMakeLists.txt runs them in the Linux build (label
# unit) and, when a Windows build is given, runs that build's .exe of each
# under Wine (label windows); tests/windows/CMakeLists.txt builds them for
# Windows. Each side defines orvanel_unit_suite(NAME SOURCES... LIBS...
# [WINDOWS_ONLY]) before it includes this file; sources are relative to tests/.

# What the cases must know of the system's C runtime.
if(WIN32)
  set(runtime_source support/PlatformRuntime_win32.cpp)
else()
  set(runtime_source support/PlatformRuntime_posix.cpp)
endif()
add_library(unitsupport STATIC ${CMAKE_CURRENT_LIST_DIR}/support/PlatformRuntime.h
            ${CMAKE_CURRENT_LIST_DIR}/support/PlatformRuntime.cpp ${CMAKE_CURRENT_LIST_DIR}/${runtime_source})
target_include_directories(unitsupport PUBLIC ${CMAKE_CURRENT_LIST_DIR}/support)
target_link_libraries(unitsupport PUBLIC orvanel_options)

orvanel_unit_suite(math_tests SOURCES math/LinearR4Test.cpp LIBS math unitsupport)
orvanel_unit_suite(app_tests SOURCES app/WindowTest.cpp LIBS app)
orvanel_unit_suite(geometry_tests SOURCES geometry/GlGeomSphereTest.cpp LIBS geometry unitsupport)
orvanel_unit_suite(lighting_tests SOURCES lighting/DurEdoduTest.cpp LIBS lighting)
orvanel_unit_suite(app_viewport_tests SOURCES app/ViewportTest.cpp app/KeyCommandsTest.cpp LIBS app)
orvanel_unit_suite(frame_pacer_tests SOURCES app/FramePacerTest.cpp LIBS app)
orvanel_unit_suite(scene_tests SOURCES scene/SceneTest.cpp scene/ProbeTest.cpp LIBS scene unitsupport)
orvanel_unit_suite(lab_tests SOURCES lab/SettingsTest.cpp lab/PresetsTest.cpp LIBS lab unitsupport)
orvanel_unit_suite(command_line_parse_tests SOURCES app/CommandLineParseTest.cpp LIBS app)
orvanel_unit_suite(platform_tests SOURCES platform/FilesTest.cpp LIBS platform)
orvanel_unit_suite(wide_path_tests WINDOWS_ONLY SOURCES platform/WidePathTest.cpp LIBS platform)
# On Linux the log lines' cases run in shaders_tests, beside the loader's
# cases that make named pipes and links; on Windows they run alone.
orvanel_unit_suite(shader_log_lines_tests WINDOWS_ONLY SOURCES shaders/ShaderLogLinesTest.cpp LIBS shaders)
