# SPDX-License-Identifier: MIT
# The window: TForm1 as a library, so that the window test links the same
# code, and the program pellsche-gleichung around it.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_library(form1 TForm1.cpp TForm1.h)
set_target_properties(form1 PROPERTIES AUTOMOC ON)
target_link_libraries(form1 PUBLIC calculation Qt6::Widgets PRIVATE project_options)

add_executable(pellsche-gleichung main.cpp)
target_link_libraries(pellsche-gleichung PRIVATE form1 project_options)
