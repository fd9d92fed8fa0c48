# The suites that need neither OpenGL nor an X server, declared once for
# both systems. tests/CMakeLists.txt runs them in the Linux build (label
# unit) and, when a Windows build is given, runs that build's .exe of each
# under Wine (label windows); tests/windows/CMakeLists.txt builds them for
# Windows. Each side defines orvanel_unit_suite(NAME SOURCES... LIBS...
# [WINDOWS_ONLY]) before it includes this file; sources are relative to tests/.

# What the cases must know of the system: its C runtime, its temporary
# folder and what it has beside regular files.
if(WIN32)
  set(system _win32)
else()
  set(system _posix)
endif()
set(support ${CMAKE_CURRENT_LIST_DIR}/support)
add_library(unitsupport STATIC ${support}/PlatformRuntime.h ${support}/PlatformRuntime.cpp
            ${support}/PlatformRuntime${system}.cpp ${support}/TempFolder.h ${support}/TempFolder.cpp
            ${support}/PipesAndDevices.h ${support}/PipesAndDevices${system}.cpp)
target_link_libraries(unitsupport PUBLIC orvanel_options PRIVATE platform)
# A fresh block table and a folder for the shader files of a case.
add_library(shaderfiles STATIC ${CMAKE_CURRENT_LIST_DIR}/shaders/ShaderFileFixture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/shaders/ShaderFileFixture.h)
target_link_libraries(shaderfiles PUBLIC orvanel_options shaders unitsupport GTest::gtest)

orvanel_unit_suite(messages_tests SOURCES messages/MessagesTest.cpp LIBS messages platform unitsupport)
orvanel_unit_suite(math_tests SOURCES math/LinearR4Test.cpp math/ViewMatricesTest.cpp LIBS math unitsupport)
orvanel_unit_suite(app_tests SOURCES app/WindowTest.cpp LIBS app)
orvanel_unit_suite(geometry_tests SOURCES geometry/GlGeomSphereTest.cpp geometry/ShapesTest.cpp geometry/MeshRayTest.cpp LIBS geometry unitsupport)
orvanel_unit_suite(lighting_tests SOURCES lighting/DurEdoduTest.cpp lighting/LightingSpaceTest.cpp LIBS lighting)
orvanel_unit_suite(app_viewport_tests SOURCES app/ViewportTest.cpp app/KeyCommandsTest.cpp app/PointerGesturesTest.cpp LIBS app)
orvanel_unit_suite(frame_pacer_tests SOURCES app/FramePacerTest.cpp LIBS app)
orvanel_unit_suite(reload_wait_tests SOURCES app/ReloadWaitTest.cpp LIBS app)
orvanel_unit_suite(scene_tests SOURCES scene/SceneTest.cpp scene/ProbeTest.cpp scene/CompareTest.cpp scene/CameraTest.cpp LIBS scene
                   unitsupport)
orvanel_unit_suite(plot_tests SOURCES plot/LightingPlotsTest.cpp plot/PlotWritersTest.cpp plot/XmlReader.cpp plot/CsvReader.cpp plot/CsvReader.h
                   plot/XmlReader.h LIBS plot messages unitsupport)
orvanel_unit_suite(lab_tests SOURCES lab/SettingsTest.cpp lab/PresetsTest.cpp lab/NumberTextTest.cpp lab/ProbePlotsTest.cpp LIBS lab
                   unitsupport)
orvanel_unit_suite(command_line_parse_tests SOURCES app/CommandLineParseTest.cpp LIBS app unitsupport)
orvanel_unit_suite(platform_tests SOURCES platform/FilesTest.cpp support/TempFolderTest.cpp LIBS platform unitsupport)
orvanel_unit_suite(file_watch_notices_tests SOURCES platform/FileWatchNoticesTest.cpp LIBS platform unitsupport)
orvanel_unit_suite(shaders_tests SOURCES shaders/GlShaderMgrTest.cpp shaders/ShaderLogLinesTest.cpp
                   shaders/ProgramErrorLinesTest.cpp shaders/ShaderLogLinesLargeTest.cpp LIBS shaderfiles)
# Small model files the cases write, for the loader's suite and the
# program's.
add_library(modelfiles STATIC ${support}/ModelFiles.cpp ${support}/ModelFiles.h)
target_link_libraries(modelfiles PUBLIC orvanel_options unitsupport)
# The model loader; the sample models of assimp-testmodels are read where
# Debian's package put them, and their cases are skipped without it, as on
# Windows, which has no such package.
orvanel_unit_suite(model_tests SOURCES model/ModelFileTest.cpp LIBS model messages unitsupport modelfiles)
set(models "")
if(NOT WIN32)
  find_path(ORVANEL_ASSIMP_MODELS OBJ/box.obj PATHS /usr/share/assimp/models /usr/share/assimp-testmodels
            NO_DEFAULT_PATH)
  if(ORVANEL_ASSIMP_MODELS)
    set(models ${ORVANEL_ASSIMP_MODELS})
  endif()
endif()
target_compile_definitions(model_tests PRIVATE ORVANEL_ASSIMP_MODELS="${models}")
orvanel_unit_suite(wide_path_tests WINDOWS_ONLY SOURCES platform/WidePathTest.cpp LIBS platform)
# Orvanel.exe's icon and version information, as Explorer reads them.
orvanel_unit_suite(exe_resources_tests WINDOWS_ONLY SOURCES app/ExeResourcesTest.cpp LIBS platform version)
if(TARGET exe_resources_tests)
  target_compile_definitions(exe_resources_tests PRIVATE ORVANEL_VERSION="${PROJECT_VERSION}")
  add_dependencies(exe_resources_tests Orvanel)
endif()
